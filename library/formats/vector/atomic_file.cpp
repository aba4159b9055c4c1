// Writing a file through a temporary beside it and an atomic rename.
#include "formats/vector/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brinvel {
namespace {

// Large enough that stream blocks go out in few system calls.
constexpr size_t kBufferSize = size_t(1) << 20;
// Names tried for the temporary before giving up on a crowded folder.
constexpr int kTemporaryAttempts = 100;

std::atomic<unsigned> g_temporarySerial{0};

// The target's folder with its trailing '/', or "" for the working folder.
std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Create() {
  if (target_.empty()) return false;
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
  for (int attempt = 0; attempt < kTemporaryAttempts && fd_ < 0; ++attempt) {
    char suffix[48];
    // A short hidden name, so that a target name near the length limit
    // still leaves room for it.
    std::snprintf(suffix, sizeof suffix, ".lxv-save-%ld-%u.tmp", static_cast<long>(::getpid()),
                  g_temporarySerial.fetch_add(1));
    temporary_ = FolderPrefix(target_) + suffix;
    // 0666 less the umask, the permissions a plain new file gets.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    return false;
  }
  // A replaced file keeps its permissions, as when it is rewritten in place.
  struct stat existing;
  if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    (void)::fchmod(fd_, existing.st_mode & 07777);
  }
  buffer_.reset(new unsigned char[kBufferSize]);
  used_ = 0;
  failed_ = false;
  return true;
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

bool AtomicFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = Flush();
  ok = ok && ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    Discard();
    return false;
  }
  temporary_.clear();
  // The rename itself lasts once the folder is synced; a folder that cannot
  // be synced does not undo a complete save.
  const std::string prefix = FolderPrefix(target_);
  const int folder =
      ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
  return true;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

}  // namespace brinvel
