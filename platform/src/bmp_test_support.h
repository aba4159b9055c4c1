// Builds small BMP files in memory for the reader and image list tests.
#pragma once

#include <cstdint>
#include <vector>

namespace platform_test {

// The standard 16-colour palette as 0x00RRGGBB: black, maroon, green, olive,
// navy, purple, teal, silver, grey, red, lime, yellow, blue, magenta, cyan, white.
constexpr uint32_t kStandardPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr int kMagentaIndex = 13;

inline void PutU16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<unsigned char>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// A BMP of the given depth whose pixel (x, y), y counted from the top, is
// value(x, y): a palette index up to 8 bits, a 0x00RRGGBB colour above.
// Rows are stored bottom-up unless topDown; withFileHeader adds "BM".
template <typename Value>
std::vector<unsigned char> MakeBmp(int width, int height, int bits, Value value, bool withFileHeader = true,
                                   bool topDown = false) {
  const int paletteCount = bits <= 8 ? (1 << bits) : 0;
  const uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
  const uint32_t pixelOffset = (withFileHeader ? 14 : 0) + 40 + 4 * paletteCount;
  std::vector<unsigned char> b;
  if (withFileHeader) {
    PutU16(b, 0x4D42);
    PutU32(b, pixelOffset + stride * height);
    PutU32(b, 0);
    PutU32(b, pixelOffset);
  }
  PutU32(b, 40);
  PutU32(b, uint32_t(width));
  PutU32(b, uint32_t(topDown ? -height : height));
  PutU16(b, 1);
  PutU16(b, uint32_t(bits));
  PutU32(b, 0);
  PutU32(b, stride * height);
  PutU32(b, 2835);
  PutU32(b, 2835);
  PutU32(b, 0);
  PutU32(b, 0);
  for (int i = 0; i < paletteCount; ++i) {
    const uint32_t c = i < 16 ? kStandardPalette[i] : uint32_t(i * 0x010101);
    PutU32(b, c);  // blue, green, red, reserved
  }
  for (int r = 0; r < height; ++r) {
    const int y = topDown ? r : height - 1 - r;
    std::vector<unsigned char> row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = value(x, y);
      switch (bits) {
        case 1: row[x / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= uint8_t((v & 0xF) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = uint8_t(v); break;
        default:
          for (int k = 0; k < 3; ++k) row[x * (bits / 8) + k] = uint8_t(v >> (8 * k));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

}  // namespace platform_test
