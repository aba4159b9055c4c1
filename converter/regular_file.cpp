// Opening files by name as regular files only, without waiting.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

FILE* CreateRegularFileForWriting(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
  // Emptied only once it is known to be a regular file.
  const int fd = OpenRegular(path, O_WRONLY | O_CREAT);
  if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  return Stream(fd, "wb");
}

}  // namespace brinvel
