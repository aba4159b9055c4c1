// Bytes that come in order from somewhere other than one image in memory
// (an open file): a reader can then take each block straight into the array
// it belongs in, with no copy of the whole file.
#pragma once

#include <cstddef>

namespace brinvel {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Fills dest with the next bytes, up to size of them, and tells how many it
  // gave: fewer than size only where the bytes end or cannot be read.
  virtual size_t Read(unsigned char* dest, size_t size) = 0;
};

}  // namespace brinvel
