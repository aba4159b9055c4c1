// Test helper: stands in for the file system calls that saves make, so that a
// test can take away what some file systems lack (unnamed temporary files;
// locks through a descriptor opened for reading only, as on network file
// systems that build flock on byte-range locks) and act at exact moments of
// a save (just before its temporary is linked in, renamed or removed). A
// test binary that links this gets these calls in place of the C library's;
// unless a test asks otherwise they pass straight through.
#pragma once

#include <functional>

namespace brinvel::testing {

// Unnamed files (O_TMPFILE) are refused with EOPNOTSUPP while set.
void RefuseUnnamedFiles(bool refuse);
// flock through a descriptor opened for reading only fails with EBADF while set.
void RefuseReadOnlyLocks(bool refuse);

// Each runs once, on the calling thread, just before the next call of its
// kind that names a save's temporary (a name ending in ".saving").
void BeforeTemporaryLocked(std::function<void()> hook);
void BeforeTemporaryLinked(std::function<void()> hook);
void BeforeTemporaryRenamed(std::function<void()> hook);
void BeforeTemporaryRemoved(std::function<void()> hook);

// Back to the C library's behaviour, with no hook left.
void ResetFileSystemShim();

// While it lives, the shim refuses what the arguments say; then it is reset.
class FileSystemShimScope {
 public:
  FileSystemShimScope(bool refuseUnnamedFiles, bool refuseReadOnlyLocks) {
    RefuseUnnamedFiles(refuseUnnamedFiles);
    RefuseReadOnlyLocks(refuseReadOnlyLocks);
  }
  ~FileSystemShimScope() { ResetFileSystemShim(); }
  FileSystemShimScope(const FileSystemShimScope&) = delete;
  FileSystemShimScope& operator=(const FileSystemShimScope&) = delete;
};

}  // namespace brinvel::testing
