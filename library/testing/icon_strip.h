// Reads the embedded icon strip directly, so that tests can compare what the
// library draws with the bytes of the committed bitmap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"
#include "resources/brinvel_images.h"

namespace brinvel::testing {

constexpr int kStripIcons = 151;
constexpr int kStripIconSize = 16;
constexpr int kStripWidth = kStripIcons * kStripIconSize;
constexpr int kMagentaIndex = 13;  // the transparent entry of the standard palette

inline uint32_t StripU32(size_t at) {
  const unsigned char* p = kBrinvelImagesBmp + at;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t StripU16(size_t at) {
  const unsigned char* p = kBrinvelImagesBmp + at;
  return uint16_t(p[0] | p[1] << 8);
}

// Palette index of pixel (x, y) of icon `icon`, for the 4-bit bottom-up strip.
inline int StripIndex(int icon, int x, int y) {
  const size_t pixels = StripU32(10);
  const size_t rowBytes = (kStripWidth * 4 + 31) / 32 * 4;
  const int column = icon * kStripIconSize + x;
  const unsigned char b = kBrinvelImagesBmp[pixels + (kStripIconSize - 1 - y) * rowBytes + column / 2];
  return column % 2 == 0 ? b >> 4 : b & 0x0F;
}

// Palette entry as a COLORREF (0x00BBGGRR); the file stores blue, green, red.
inline COLORREF StripColor(int index) {
  const size_t at = 14 + StripU32(14) + 4 * size_t(index);
  return MakeRGB(kBrinvelImagesBmp[at + 2], kBrinvelImagesBmp[at + 1], kBrinvelImagesBmp[at]);
}

}  // namespace brinvel::testing
