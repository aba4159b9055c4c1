// Reading a whole map file into memory, and the extension of its name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "opening/open_map.h"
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

}  // namespace

bool ReadMapFile(const std::string& path, std::vector<unsigned char>& image) {
  image.clear();
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return false;
  struct stat st;
  // Only regular files: a folder opens, but reads fail; a pipe never ends.
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_size < 0 || st.st_size > INT32_MAX) return false;
  const size_t size = static_cast<size_t>(st.st_size);
  // One allocation of exactly the file's length; the readers parse it in place.
  image.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(file.fd, image.data() + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      image = {};
      return false;
    }
    if (got == 0) break;  // the file shrank since it was measured
    done += static_cast<size_t>(got);
  }
  image.resize(done);
  return true;
}

std::string MapExtension(const std::string& path) { return ExtractFileExt(path); }

}  // namespace brinvel
