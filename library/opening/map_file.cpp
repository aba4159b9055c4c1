// Reading a map file in order or at any offset, and the extension of its
// name.
#include "opening/map_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/sysutils.h"

namespace brinvel {
namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens a regular file and measures it; refused for anything else (a folder
// opens, but reads fail; a pipe never ends) and for 2 GiB or more, since an
// image size is a 32-bit count. The open does not block, since opening a pipe
// for reading would otherwise wait for a writer before it could be refused.
Status OpenRegularFile(const std::string& path, FileDescriptor& file, size_t& size) {
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file.fd < 0) return Refused(Refusal::kCannotOpenFile);
  struct stat st;
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return Refused(Refusal::kNotARegularFile);
  if (st.st_size < 0 || st.st_size > INT32_MAX) return Refused(Refusal::kFileTooLarge);
  // A regular file is read with ordinary blocking reads.
  const int flags = ::fcntl(file.fd, F_GETFL);
  if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Refused(Refusal::kCannotOpenFile);
  size = static_cast<size_t>(st.st_size);
  return {};
}

// Reads up to size bytes; got tells how many the file still had.
bool ReadUpTo(int fd, unsigned char* dest, size_t size, size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, dest + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;  // the file shrank since it was measured
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

MapFile::~MapFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status MapFile::Open(const std::string& path) {
  FileDescriptor file{-1};
  if (Status opened = OpenRegularFile(path, file, size_); !opened) return opened;
  if (fd_ >= 0) ::close(fd_);
  fd_ = file.fd;
  file.fd = -1;
  failed_ = false;
  return {};
}

size_t MapFile::Read(unsigned char* dest, size_t size) {
  size_t got = 0;
  if (fd_ < 0 || !ReadUpTo(fd_, dest, size, got)) failed_ = true;
  return got;
}

ptrdiff_t MapFile::ReadAt(size_t offset, unsigned char* dest, size_t room) const {
  for (;;) {
    const ssize_t n = ::pread(fd_, dest, room, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::string MapExtension(const std::string& path) { return ExtractFileExt(path); }

}  // namespace brinvel
