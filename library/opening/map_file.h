// A whole map file in memory: one allocation of exactly its length.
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

// Reads a whole regular file with no copy and no zero-filling; refused,
// with the reason, when it cannot be opened, is no regular file, is 2 GiB or
// larger, or a read fails (at the offset of the bytes read before).
Status ReadMapImage(const std::string& path, MapImage& image);

// The extension text of a path: from the last dot of its file name, dot
// included; empty when the file name has no dot.
std::string MapExtension(const std::string& path);

}  // namespace brinvel
