// A whole map file in memory: one allocation of exactly its length.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace brinvel {

struct MapImage {
  std::unique_ptr<unsigned char[]> bytes;  // never null after a successful read
  size_t size = 0;
};

// Reads a whole regular file with no copy and no zero-filling; false when
// it cannot be opened or read, or is 2 GiB or larger.
bool ReadMapImage(const std::string& path, MapImage& image);

}  // namespace brinvel
