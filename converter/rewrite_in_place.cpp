// Rewriting an open file in place, putting the old content back on failure.
#include "rewrite_in_place.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace brinvel {
namespace {

// Writes size bytes from offset 0 on; written counts those that reached the
// file, also when a later part fails.
bool WriteFromStart(int fd, const char* bytes, size_t size, size_t& written) {
  written = 0;
  while (written < size) {
    const ssize_t n = ::pwrite(fd, bytes + written, size - written, static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// The whole file; false where it cannot be read (opened for writing only, a
// read error, no memory for it).
bool ReadWhole(int fd, std::string& bytes) {
  char buffer[16384];
  off_t at = 0;
  try {
    for (;;) {
      const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      bytes.append(buffer, static_cast<size_t>(n));
      at += n;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

WriteResult RewriteInPlace(int fd, const std::string& content) {
  std::string old;
  const bool oldRead = ReadWhole(fd, old);
  // How many bytes from the start may no longer be the old ones.
  size_t changed = 0;
  if (WriteFromStart(fd, content.data(), content.size(), changed) && ::fsync(fd) == 0 &&
      ::ftruncate(fd, static_cast<off_t>(content.size())) == 0) {
    if (::fsync(fd) == 0) return WriteResult::kWritten;
    changed = std::max(changed, old.size());  // the old tail may be cut off
  }
  if (changed == 0) return WriteResult::kNotWritten;
  if (!oldRead) return WriteResult::kDamaged;
  // Beyond what was written the old bytes are untouched; writing back only
  // the rest also works where the old file is longer than the file size
  // limit that stopped the write.
  size_t restored = 0;
  if (WriteFromStart(fd, old.data(), std::min(changed, old.size()), restored) &&
      ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0) {
    return WriteResult::kNotWritten;
  }
  return WriteResult::kDamaged;
}

}  // namespace brinvel
