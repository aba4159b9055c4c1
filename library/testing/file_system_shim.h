// Test helper: stands in for the file system calls that saves make, so that a
// test can take away what some file systems lack (unnamed temporary files;
// locks that hold across processes, which a network mount may keep to one
// machine or not have at all) and act at exact moments of a save (just after
// its temporary is made, just before it is linked in or renamed). A
// test binary that links this gets these calls in place of the C library's;
// unless a test asks otherwise they pass straight through.
#pragma once

#include <functional>

namespace brinvel::testing {

// Unnamed files (O_TMPFILE) are refused with EOPNOTSUPP while set.
void RefuseUnnamedFiles(bool refuse);

// What flock does.
enum class Locks {
  kLocal,        // locks as the kernel gives them
  kLockNothing,  // succeeds and locks nothing, as a mount keeping locks to one machine
  kNone,         // fails with ENOLCK: a mount without locks
};
void SetLocks(Locks locks);

// Each runs once, on the calling thread, at the next moment of its kind of a
// save's temporary (a name ending in ".saving").
void AfterTemporaryCreated(std::function<void()> hook);
void BeforeTemporaryLinked(std::function<void()> hook);
void BeforeTemporaryRenamed(std::function<void()> hook);

// Back to the C library's behaviour, with no hook left.
void ResetFileSystemShim();

// While it lives, the shim refuses what the arguments say; then it is reset.
class FileSystemShimScope {
 public:
  FileSystemShimScope(bool refuseUnnamedFiles, Locks locks) {
    RefuseUnnamedFiles(refuseUnnamedFiles);
    SetLocks(locks);
  }
  ~FileSystemShimScope() { ResetFileSystemShim(); }
  FileSystemShimScope(const FileSystemShimScope&) = delete;
  FileSystemShimScope& operator=(const FileSystemShimScope&) = delete;
};

}  // namespace brinvel::testing
