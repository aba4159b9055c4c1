// Map files: opened for reading in pieces, or read whole into one
// allocation of exactly their length; and the extension of a map's name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "context/status.h"

namespace brinvel {

struct MapImage {
  std::unique_ptr<unsigned char[]> bytes;  // never null after a successful read
  size_t size = 0;
};

// A regular file opened for reading, and its size at the open; refused, with
// the reason, as ReadMapImage refuses it. Closed when destroyed.
class MapFile {
 public:
  MapFile() = default;
  MapFile(const MapFile&) = delete;
  MapFile& operator=(const MapFile&) = delete;
  ~MapFile();

  Status Open(const std::string& path);
  size_t size() const { return size_; }
  // Reads up to room bytes from byte offset on; the bytes read, 0 at the end
  // of the file, -1 when the read fails.
  ptrdiff_t ReadAt(size_t offset, unsigned char* dest, size_t room) const;

 private:
  int fd_ = -1;
  size_t size_ = 0;
};

// Reads a whole regular file with no copy and no zero-filling; refused,
// with the reason, when it cannot be opened, is no regular file, is 2 GiB or
// larger, or a read fails (at the offset of the bytes read before).
Status ReadMapImage(const std::string& path, MapImage& image);

// The extension text of a path: from the last dot of its file name, dot
// included; empty when the file name has no dot.
std::string MapExtension(const std::string& path);

}  // namespace brinvel
