// Decoding of uncompressed Windows BMP images, with or without the file header.
#include "bmp_reader.h"

#include <utility>

#include "byte_cursor.h"

namespace platform {
namespace {

// BITMAPFILEHEADER: "BM", file size, two reserved words, pixel data offset.
constexpr size_t kFileHeaderSize = 14;
constexpr uint16_t kFileMagic = 0x4D42;  // "BM" read little-endian
// BITMAPCOREHEADER is 12 bytes with 16-bit sizes and RGB triples in the palette;
// BITMAPINFOHEADER (40) and its later extensions (52, 56, 108, 124) share the
// first 40 bytes and use RGBQUAD palette entries.
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr uint32_t kCompressionRgb = 0;
// Larger images than this are refused before any allocation (cairo's own
// surface limit is 32767 in each direction).
constexpr int64_t kMaxSide = 32767;

struct Header {
  int64_t width = 0;
  int64_t height = 0;  // negative: rows stored top-down
  uint32_t bitsPerPixel = 0;
  uint32_t paletteCount = 0;
  size_t paletteEntrySize = 4;
};

bool ReadInfoHeader(ByteCursor& in, size_t headerStart, Header& h) {
  uint32_t headerSize;
  if (!in.ReadU32(headerSize)) return false;
  if (headerSize == kCoreHeaderSize) {
    uint16_t w, hgt, planes, bpp;
    if (!in.ReadU16(w) || !in.ReadU16(hgt) || !in.ReadU16(planes) || !in.ReadU16(bpp)) return false;
    if (planes != 1) return false;
    h.width = w;
    h.height = hgt;
    h.bitsPerPixel = bpp;
    h.paletteCount = bpp <= 8 ? (1u << bpp) : 0;
    h.paletteEntrySize = 3;
    return true;
  }
  bool known = false;
  for (uint32_t size : kInfoHeaderSizes) known = known || size == headerSize;
  if (!known) return false;
  int32_t w, hgt;
  uint16_t planes, bpp;
  uint32_t compression, imageSize, xppm, yppm, used, important;
  if (!in.ReadI32(w) || !in.ReadI32(hgt) || !in.ReadU16(planes) || !in.ReadU16(bpp) ||
      !in.ReadU32(compression) || !in.ReadU32(imageSize) || !in.ReadU32(xppm) || !in.ReadU32(yppm) ||
      !in.ReadU32(used) || !in.ReadU32(important)) {
    return false;
  }
  if (planes != 1 || compression != kCompressionRgb) return false;
  h.width = w;
  h.height = hgt;
  h.bitsPerPixel = bpp;
  if (bpp <= 8) {
    uint32_t full = 1u << bpp;
    h.paletteCount = (used == 0 || used > full) ? full : used;
  }
  return in.Seek(headerStart + headerSize);
}

}  // namespace

bool DecodeBmp(const unsigned char* data, size_t size, DecodedImage& out) {
  ByteCursor in(data, size);
  size_t dibStart = 0;
  size_t pixelOffset = 0;  // 0: right after the palette
  uint16_t magic;
  if (!in.ReadU16(magic)) return false;
  if (magic == kFileMagic) {
    uint32_t fileSize, reserved, offset;
    if (!in.ReadU32(fileSize) || !in.ReadU32(reserved) || !in.ReadU32(offset)) return false;
    dibStart = kFileHeaderSize;
    pixelOffset = offset;
  } else if (!in.Seek(0)) {
    return false;
  }

  Header h;
  if (!ReadInfoHeader(in, dibStart, h)) return false;
  const uint32_t bpp = h.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  const bool topDown = h.height < 0;
  const int64_t width = h.width;
  const int64_t height = topDown ? -h.height : h.height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;

  uint32_t palette[256] = {};
  for (uint32_t i = 0; i < h.paletteCount; ++i) {
    const unsigned char* e = in.Take(h.paletteEntrySize);
    if (!e) return false;
    palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
  }
  if (pixelOffset != 0 && !in.Seek(pixelOffset)) return false;

  // Rows are padded to whole 32-bit words.
  const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
  if (stride * uint64_t(height) > in.Left()) return false;
  const unsigned char* rows = in.Take(size_t(stride * uint64_t(height)));
  if (!rows) return false;

  std::vector<uint32_t> pixels(size_t(width * height));
  for (int64_t row = 0; row < height; ++row) {
    const unsigned char* src = rows + stride * uint64_t(topDown ? row : height - 1 - row);
    uint32_t* dst = pixels.data() + row * width;
    for (int64_t x = 0; x < width; ++x) {
      switch (bpp) {
        case 1: dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
        case 4: dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
        case 8: dst[x] = palette[src[x]]; break;
        case 24:
        case 32: {
          const unsigned char* p = src + x * (bpp / 8);
          dst[x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
          break;
        }
      }
    }
  }
  // An index past a short palette reads a zero entry (black), as the
  // palette array is zero-filled beyond the entries the file gave.
  out.width = int(width);
  out.height = int(height);
  out.pixels = std::move(pixels);
  return true;
}

}  // namespace platform
