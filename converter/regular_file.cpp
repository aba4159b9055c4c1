// Opening files by name as regular files only, without waiting.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace brinvel {
namespace {

// Opens without waiting: opening a pipe would otherwise wait for its other
// end before it could be refused. The descriptor is checked to be a regular
// file and then made blocking again for ordinary reads and writes.
int OpenRegular(const std::string& path, int access) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

FILE* Stream(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) ::close(fd);
  return f;
}

}  // namespace

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FILE* OpenRegularFileForReading(const std::string& path) {
  // Looked at before it is opened: opening a device may itself act on it.
  if (!IsRegularFile(path)) return nullptr;
  return Stream(OpenRegular(path, O_RDONLY), "rb");
}

namespace {

// How a write beside the file ended.
enum class Beside { kWritten, kFailed, kNotPossible };

// Flushes and closes; false when anything written did not reach the file.
bool Close(FILE* f, bool ok, bool sync) {
  if (std::fflush(f) != 0) ok = false;
  if (ok && sync && ::fsync(::fileno(f)) != 0) ok = false;
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

// Writes the new content to a fresh file in the folder of the open file and
// gives it the file's name, so that the old content stays whole until the
// new one is complete. Not possible, and left to a write in place, where the
// folder takes no new file, or where the file has other names or another
// owner, which a new file under its name would not keep.
Beside WriteBeside(int fd, const std::string& path, const std::function<bool(FILE*)>& write) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_nlink != 1 || st.st_uid != ::geteuid()) {
    return Beside::kNotPossible;
  }
  // Through a link, the file it leads to is replaced and the link kept.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return Beside::kNotPossible;
  const std::string target(real);
  std::free(real);
  std::string temp = target + ".XXXXXX";
  const int tempFd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (tempFd < 0) return Beside::kNotPossible;
  if (::fchmod(tempFd, st.st_mode & 07777) != 0 ||
      (st.st_gid != ::getegid() && ::fchown(tempFd, static_cast<uid_t>(-1), st.st_gid) != 0)) {
    ::close(tempFd);
    ::unlink(temp.c_str());
    return Beside::kNotPossible;
  }
  FILE* f = Stream(tempFd, "wb");
  if (f == nullptr) {
    ::unlink(temp.c_str());
    return Beside::kNotPossible;
  }
  if (!Close(f, write(f), true)) {
    ::unlink(temp.c_str());
    return Beside::kFailed;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return Beside::kNotPossible;
  }
  return Beside::kWritten;
}

}  // namespace

bool WriteRegularFile(const std::string& path, const std::function<bool(FILE*)>& write) {
  struct stat st;
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) return false;
  // Opened for writing first, whatever way it is then written: a file the
  // user may not write (read-only, immutable) is refused as before.
  const int fd = OpenRegular(path, O_WRONLY | O_CREAT);
  if (fd < 0) return false;
  bool ok = false;
  switch (WriteBeside(fd, path, write)) {
    case Beside::kWritten:
      ::close(fd);
      return true;
    case Beside::kFailed:
      ::close(fd);
      break;
    case Beside::kNotPossible: {
      // In place: emptied only once it is known to be a regular file.
      FILE* f = ::ftruncate(fd, 0) == 0 ? Stream(fd, "wb") : (::close(fd), nullptr);
      ok = f != nullptr && Close(f, write(f), false);
      break;
    }
  }
  // A file that was not there before is not left behind half written (nor
  // a link that led nowhere removed).
  struct stat made;
  if (!ok && !existed && ::lstat(path.c_str(), &made) == 0 && S_ISREG(made.st_mode)) {
    ::unlink(path.c_str());
  }
  return ok;
}

}  // namespace brinvel
