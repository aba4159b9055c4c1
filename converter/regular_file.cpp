// Opening files by name as regular files only, without waiting, and writing
// them whole.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "rewrite_in_place.h"
#include "write_beside.h"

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

// Removes the file that path leads to (through links, which stay) while it
// is the one open as fd.
void RemoveCreated(int fd, const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return;
  struct stat opened;
  struct stat named;
  if (::fstat(fd, &opened) == 0 && ::lstat(resolved, &named) == 0 &&
      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
    ::unlink(resolved);
  }
  std::free(resolved);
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

WriteResult WriteRegularFile(const std::string& path, const std::string& content) {
  struct stat st;
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) return WriteResult::kNotWritten;
  // Opened for writing first, whatever way it is then written: a file the
  // user may not write (read-only, immutable) is refused as before. Read as
  // well where the user may, so that a write in place can put the old
  // content back.
  int fd = OpenRegular(path, O_RDWR | O_CREAT);
  if (fd < 0) fd = OpenRegular(path, O_WRONLY | O_CREAT);
  if (fd < 0) return WriteResult::kNotWritten;
  WriteResult result = WriteResult::kNotWritten;
  switch (WriteBeside(fd, path, content)) {
    case Beside::kWritten: result = WriteResult::kWritten; break;
    case Beside::kFailed: break;
    case Beside::kNotPossible: result = RewriteInPlace(fd, content); break;
  }
  // A file that was not there before is not left behind, empty or half
  // written, also where a link led to it; it held nothing to lose.
  if (result != WriteResult::kWritten && !existed) {
    RemoveCreated(fd, path);
    result = WriteResult::kNotWritten;
  }
  ::close(fd);
  return result;
}

}  // namespace brinvel
