// Writing a file through a temporary beside it and an atomic rename.
#include "formats/common/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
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
// Links followed from a target before the chain counts as a loop: as many as
// the kernel follows in one path.
constexpr int kMaxLinkHops = 40;
// Permissions that the temporary's own user always has while it is written.
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;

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

// Opens the file at a temporary's name to test its lock: for reading, else
// for writing, which a write-only file allows and which changes nothing in
// it. -1 when the caller may do neither.
int OpenToTest(const std::string& path) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(path.c_str(), O_WRONLY | kFlags);
}

// Removes a link, FIFO or the like found at a temporary's name; it is never
// opened. It has no lock of its own, so the folder's lock stands in: no other
// save removes an entry at the name meanwhile, and so none can put its own
// temporary there between the look and the removal. False when the folder
// cannot be locked or a file has taken the name.
bool RemoveOtherEntry(const std::string& path) {
  const std::string prefix = FolderPrefix(path);
  const int folder =
      ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  bool removed = false;
  struct stat named;
  if (Lock(folder)) {
    if (::lstat(path.c_str(), &named) != 0) {
      removed = errno == ENOENT;
    } else if (!S_ISREG(named.st_mode)) {
      removed = ::unlink(path.c_str()) == 0 || errno == ENOENT;
    }
  }
  ::close(folder);
  return removed;
}

// Removes what lies at a temporary's name, unless it may be the file of a
// save in progress. A save holds its temporary locked from its creation to
// its rename, and no save removes a file that it has not locked itself:
// so while a save holds the lock its name stays its own file, and its
// rename moves only what it wrote. A file found unlocked was left by a save
// that was killed; one that the caller cannot open cannot be told from a
// save in progress and is kept.
bool RemoveStaleTemporary(const std::string& path) {
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0) return errno == ENOENT;
  if (!S_ISREG(named.st_mode)) return RemoveOtherEntry(path);
  const int fd = OpenToTest(path);
  if (fd < 0) return errno == ENOENT;
  // Removed under the lock, and only while the name leads to the locked
  // file; something else that took the name meanwhile is left.
  struct stat opened;
  const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && Lock(fd) &&
                     StillNamed(fd, path);
  const bool removed = stale && (::unlink(path.c_str()) == 0 || errno == ENOENT);
  ::close(fd);
  return removed;
}

// Creates the temporary afresh with the given permissions (less the umask)
// and locks it. O_EXCL and O_NOFOLLOW: the bytes never go through a link or
// into a FIFO found at the name. Refused as busy when another save holds
// the name, else when the folder refuses.
Status CreateTemporary(const std::string& path, mode_t mode, int& fd) {
  fd = -1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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

// What a link holds; false when it cannot be read.
bool ReadLink(const std::string& path, std::string& contents) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (size_t(n) < buffer.size()) {
      contents.assign(buffer.data(), size_t(n));
      return !contents.empty();
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Follows the links at the end of path to the name they lead to, which need
// not exist: saving writes the file that a link names, as writing through
// the link would, and leaves the link in place whether that file exists or
// not. A relative link counts from the folder that holds it.
Status FollowLinks(std::string& path) {
  for (int hops = 0;; ++hops) {
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return {};
    std::string contents;
    if (hops == kMaxLinkHops || !ReadLink(path, contents)) {
      return Refused(Refusal::kCannotCreateTarget);
    }
    path = contents[0] == '/' ? contents : FolderPrefix(path) + contents;
  }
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
  if (Status followed = FollowLinks(target_); !followed) return followed;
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
  // A replaced file keeps its permissions, as when it is rewritten in place;
  // its temporary starts as its user's alone. A new file gets those of a
  // plain new file, 0666 less the umask.
  const std::string temporary = TemporaryPathFor(target_);
  if (Status made = CreateTemporary(temporary, exists ? kOwnerReadWrite : 0666, fd_); !made) {
    return made;
  }
  temporary_ = temporary;
  struct stat created;
  if (::fstat(fd_, &created) != 0) {
    Discard();
    return Refused(Refusal::kCannotCreateTarget);
  }
  // A replaced file keeps its owner and group where the caller may give
  // them, as when it is rewritten in place: its users keep their access,
  // and those who may save it can open its temporary too.
  if (exists && (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
      ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
    (void)::fchown(fd_, uid_t(-1), existing.st_gid);
  }
  // While it is written the temporary grants the others no more than the
  // target does, and its owner reading and writing, so that the next save
  // of that user can open it and tell a save in progress from one that was
  // killed. The exact permissions go on just before the rename.
  finalMode_ = (exists ? existing.st_mode : created.st_mode) & 07777;
  writingMode_ = (finalMode_ & 0777) | kOwnerReadWrite;
  if ((created.st_mode & 07777) != writingMode_) (void)::fchmod(fd_, writingMode_);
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
  bool written = Flush();
  // After the last write, which would clear a set-user or set-group bit.
  if (finalMode_ != writingMode_) (void)::fchmod(fd_, finalMode_);
  written = written && ::fsync(fd_) == 0;
  // A duplicate keeps the lock while the file is closed and renamed.
  const int held = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  written = written && held >= 0;
  written = (::close(fd_) == 0) && written;
  fd_ = held;
  if (!written) {
    Discard();
    return Refused(Refusal::kWriteFailed);
  }
  // No other save removes the temporary while this one holds its lock, so
  // the name still leads to this save's file; should anything else have
  // taken the name, it is not moved in place.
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
