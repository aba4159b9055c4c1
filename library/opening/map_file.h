// Map files: opened and read in order or at any offset, never held whole;
// and the extension of a map's name.
#pragma once

#include <cstddef>
#include <string>

#include "context/status.h"
#include "formats/common/byte_source.h"

namespace brinvel {

// A regular file opened for reading: in order from its start, for a reader
// that takes its blocks straight into a map's arrays, or at any offset.
// Closed when it goes.
class MapFile : public ByteSource {
 public:
  MapFile() = default;
  ~MapFile() override;
  MapFile(const MapFile&) = delete;
  MapFile& operator=(const MapFile&) = delete;

  // Opens and measures the file; refused, with the reason, when it cannot be
  // opened, is no regular file or is 2 GiB or larger.
  Status Open(const std::string& path);
  // The file's length when it was opened.
  size_t size() const { return size_; }
  // Reads on from where the last read ended: fewer bytes than asked where
  // the file ends (it may have been cut since it was measured) or a read fails.
  size_t Read(unsigned char* dest, size_t size) override;
  // Whether a read failed, rather than met the end of the file.
  bool failed() const { return failed_; }
  // Reads up to room bytes from byte offset on, apart from the reads in
  // order; the bytes read, 0 at the end of the file, -1 when the read fails.
  ptrdiff_t ReadAt(size_t offset, unsigned char* dest, size_t room) const;

 private:
  int fd_ = -1;
  size_t size_ = 0;
  bool failed_ = false;
};

// The extension text of a path: from the last dot of its file name, dot
// included; empty when the file name has no dot.
std::string MapExtension(const std::string& path);

}  // namespace brinvel
