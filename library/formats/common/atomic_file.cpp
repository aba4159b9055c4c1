// Writing a file through a temporary beside it and an atomic rename.
#include "formats/common/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brinvel {
namespace {

// Large enough that stream blocks go out in few system calls.
constexpr size_t kBufferSize = size_t(1) << 20;
// The longest file name that common file systems take.
constexpr size_t kMaxFileName = 255;
// Ends the temporary's name: "." + the target's name + this.
constexpr char kTemporarySuffix[] = ".saving";
// Hex digits of the hash that stands for the end of a name too long to keep.
constexpr size_t kHashDigits = 16;

// The target's folder with its trailing '/', or "" for the working folder.
std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// 64-bit FNV-1a.
uint64_t NameHash(const std::string& name) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

// True while path still names the file open at fd.
bool StillNamed(int fd, const std::string& path) {
  struct stat opened;
  struct stat named;
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Locks fd's file for the time of a save; false only when another save holds
// it. A file system without locks cannot tell, and does not stop the save.
bool Lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

// Removes what lies at a temporary's name, unless it is the locked file of a
// save in progress: a file found unlocked was left by a save that was
// killed. Links, FIFOs and the like are removed as names, never opened.
bool RemoveStaleTemporary(const std::string& path) {
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0) return errno == ENOENT;
  if (S_ISREG(named.st_mode)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      // Removed under the lock, and only while the name leads to the locked file.
      const bool stale = Lock(fd) && StillNamed(fd, path);
      const bool removed = stale && (::unlink(path.c_str()) == 0 || errno == ENOENT);
      ::close(fd);
      return removed;
    }
    // Unreadable to the caller (it took the mode of a write-only target):
    // no save can be told from it, and it goes like a stale one.
  }
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Creates the temporary afresh and locks it. O_EXCL and O_NOFOLLOW: the
// bytes never go through a link or into a FIFO found at the name. Refused
// as busy when another save holds the name, else when the folder refuses.
Status CreateTemporary(const std::string& path, int& fd) {
  fd = -1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // 0666 less the umask, the permissions a plain new file gets.
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made >= 0) {
      // In the moment before the lock another save may have taken the new
      // file for a stale one; it then removes it, and this save gives way.
      if (Lock(made) && StillNamed(made, path)) {
        fd = made;
        return {};
      }
      ::close(made);
      return Refused(Refusal::kTargetBusy);
    }
    if (errno != EEXIST) return Refused(Refusal::kCannotCreateTarget);
    // A temporary still locked by a save in progress stays where it is.
    if (!RemoveStaleTemporary(path)) return Refused(Refusal::kTargetBusy);
  }
  return Refused(Refusal::kTargetBusy);
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { Discard(); }

std::string AtomicFile::TemporaryPathFor(const std::string& target) {
  const std::string folder = FolderPrefix(target);
  const std::string name = target.substr(folder.size());
  std::string temporary = "." + name + kTemporarySuffix;
  if (temporary.size() > kMaxFileName) {
    // The start of the name, and a hash of all of it in place of the rest.
    char hash[kHashDigits + 1];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(name)));
    const size_t keep = kMaxFileName - 2 - kHashDigits - (sizeof kTemporarySuffix - 1);
    temporary = "." + name.substr(0, keep) + "-" + hash + kTemporarySuffix;
  }
  return folder + temporary;
}

Status AtomicFile::Create() {
  if (target_.empty()) return Refused(Refusal::kEmptyPath);
  if (fd_ >= 0) return Refused(Refusal::kCannotCreateTarget);
  // Saving to a link updates the file it leads to, as writing through it
  // would, and leaves the link in place.
  struct stat link;
  if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(target_.c_str(), nullptr);
    if (resolved != nullptr) {
      target_ = resolved;
      std::free(resolved);
    }
  }
  // The rename replaces whatever the name holds, and needs only a writable
  // folder: it may replace only what the caller could rewrite in place, a
  // regular file that it may write.
  struct stat existing;
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return Refused(Refusal::kCannotCreateTarget);
  if (exists && (!S_ISREG(existing.st_mode) ||
                 ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)) {
    return Refused(Refusal::kTargetNotReplaceable);
  }
  const std::string temporary = TemporaryPathFor(target_);
  if (Status made = CreateTemporary(temporary, fd_); !made) return made;
  temporary_ = temporary;
  // A replaced file keeps its permissions, as when it is rewritten in place.
  if (exists) (void)::fchmod(fd_, existing.st_mode & 07777);
  buffer_.reset(new unsigned char[kBufferSize]);
  used_ = 0;
  failed_ = false;
  return {};
}

bool AtomicFile::WriteAll(const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool AtomicFile::Flush() {
  if (failed_ || fd_ < 0) return false;
  if (used_ > 0 && !WriteAll(buffer_.get(), used_)) failed_ = true;
  used_ = 0;
  return !failed_;
}

void AtomicFile::Write(const void* data, size_t size) {
  if (failed_ || fd_ < 0 || size == 0) return;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size >= kBufferSize) {
    // Large blocks go straight to the file after what is buffered.
    if (Flush() && !WriteAll(bytes, size)) failed_ = true;
    return;
  }
  if (kBufferSize - used_ < size && !Flush()) return;
  std::memcpy(buffer_.get() + used_, bytes, size);
  used_ += size;
}

unsigned char* AtomicFile::Reserve(size_t size) {
  // On failure the bytes still land in the buffer and are dropped later.
  if (kBufferSize - used_ < size) {
    if (!Flush()) used_ = 0;
  }
  return buffer_.get() + used_;
}

Status AtomicFile::Commit() {
  if (fd_ < 0) return Refused(Refusal::kWriteFailed);
  bool written = Flush() && ::fsync(fd_) == 0;
  // A duplicate keeps the lock while the file is closed and renamed.
  const int held = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  written = written && held >= 0;
  written = (::close(fd_) == 0) && written;
  fd_ = held;
  if (!written) {
    Discard();
    return Refused(Refusal::kWriteFailed);
  }
  // Only this save's own file goes in place, never one that replaced it.
  if (!StillNamed(fd_, temporary_) || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Discard();
    return Refused(Refusal::kCannotReplaceTarget);
  }
  temporary_.clear();
  ::close(fd_);
  fd_ = -1;
  // The rename itself lasts once the folder is synced; a folder that cannot
  // be synced does not undo a complete save.
  const std::string prefix = FolderPrefix(target_);
  const int folder =
      ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
  return {};
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    // Removed while this save still holds it locked, and only while the
    // name leads to this save's file.
    if (!temporary_.empty() && StillNamed(fd_, temporary_)) ::unlink(temporary_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
  temporary_.clear();
}

}  // namespace brinvel
