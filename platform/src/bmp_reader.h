// Decoding of uncompressed Windows BMP images, with or without the file header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top-down rows of 0x00RRGGBB words
};

// Decodes 1, 4, 8, 24 or 32 bits per pixel, BI_RGB, bottom-up or top-down.
// Accepts a file ("BM" header first) or a bare DIB as stored in a resource.
// Returns false on anything damaged or unsupported; never reads past size.
bool DecodeBmp(const unsigned char* data, size_t size, DecodedImage& out);

}  // namespace platform
