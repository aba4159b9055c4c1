// Reading BMP bytes: the depths, row orders and header forms, and clean
// refusal of damaged bytes.
#include <gtest/gtest.h>

#include <string>

#include "bmp_reader.h"
#include "bmp_test_support.h"
#include "platform/graphics.h"

using namespace platform_test;

namespace {

// The icon strip's shape: 151 icons of 16 x 16, 4 bits per pixel.
constexpr int kStripWidth = 2416;
constexpr int kStripHeight = 16;

// Each 16-pixel icon and each row moves the palette index on by one, wrapping at 16; for example x
// = 40, y = 3 is icon 2 plus row 3, which gives index 5, so every palette entry appears.
uint32_t StripIndex(int x, int y) { return uint32_t((x / 16 + y) % 16); }

// At 4 bits, 2416 pixels fill exactly 1208 bytes per row, so the strip's rows carry no padding.
std::vector<unsigned char> Strip() { return MakeBmp(kStripWidth, kStripHeight, 4, StripIndex); }

TEST(BmpReaderTest, ReadsTheFourBitIconStripThroughItsPalette) {
  TBitmap bitmap;
  const auto bytes = Strip();
  ASSERT_TRUE(bitmap.LoadFromBmpBytes(bytes.data(), bytes.size()));
  ASSERT_EQ(bitmap.Width(), kStripWidth);
  ASSERT_EQ(bitmap.Height(), kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) {
    // The odd step of 7 samples both the high and the low nibble of the packed bytes.
    for (int x = 0; x < kStripWidth; x += 7) {
      const uint32_t rgb = kStandardPalette[StripIndex(x, y)];
      // The palette holds 0x00RRGGBB words, so red, green and blue are taken from bits 16, 8 and 0
      // before comparing with the bitmap's COLORREF.
      ASSERT_EQ(bitmap.Pixel(x, y), MakeRGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb))) << x << "," << y;
    }
  }
}

struct FormCase {
  const char* name;
  int bits;
  bool fileHeader;
  bool topDown;
};

TEST(BmpReaderTest, DecodesEveryDepthAndRowOrder) {
  const FormCase cases[] = {
      {"1 bit", 1, true, false},      {"4 bits", 4, true, false},  {"8 bits", 8, true, false},
      {"24 bits", 24, true, false},   {"32 bits", 32, true, false}, {"top-down", 4, true, true},
      {"bare resource DIB", 4, false, false},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Width 13 makes every depth pad its rows.
    auto value = [&](int x, int y) -> uint32_t {
      if (c.bits == 1) return uint32_t((x + y) & 1);
      if (c.bits <= 8) return uint32_t((x * 3 + y) % 16);
      // For 24 and 32 bits MakeBmp writes the low three bytes as blue, green and red, so blue is x
      // * 16, green is y * 16 and red is 5; the decoder must return the same 0x00RRGGBB word.
      return uint32_t(x * 0x10 + y * 0x1000 + 0x050000);
    };
    const auto bytes = MakeBmp(13, 5, c.bits, value, c.fileHeader, c.topDown);
    platform::DecodedImage image;
    ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), image));
    ASSERT_EQ(image.width, 13);
    ASSERT_EQ(image.height, 5);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 13; ++x) {
        // Indices stay below 16, so even the 8-bit image only uses the standard entries at the
        // front of its 256-colour palette.
        const uint32_t expected = c.bits <= 8 ? kStandardPalette[value(x, y)] : value(x, y);
        ASSERT_EQ(image.pixels[size_t(y * 13 + x)], expected) << x << "," << y;
      }
    }
  }
}

TEST(BmpReaderTest, EveryCutOfAValidFileIsRefusedAndLeavesTheBitmapAlone) {
  const auto bytes = MakeBmp(20, 3, 4, StripIndex);
  TBitmap bitmap(7, 9);
  // Every length shorter than the full file must fail, including zero and cuts that end inside the
  // pixel rows.
  for (size_t len = 0; len < bytes.size(); ++len) {
    ASSERT_FALSE(bitmap.LoadFromBmpBytes(bytes.data(), len)) << len;
  }
  // The failed loads must not have resized the earlier 7 x 9 bitmap.
  EXPECT_EQ(bitmap.Width(), 7);
  EXPECT_EQ(bitmap.Height(), 9);
  EXPECT_TRUE(bitmap.LoadFromBmpBytes(bytes.data(), bytes.size()));
  // A null pointer is refused even when it comes with a nonzero size.
  EXPECT_FALSE(bitmap.LoadFromBmpBytes(nullptr, 100));
}

TEST(BmpReaderTest, FlippedHeaderBytesNeverReadPastTheData) {
  const auto valid = MakeBmp(20, 3, 4, StripIndex);
  // The 14-byte file header, the 40-byte info header and the 16 four-byte palette entries are each
  // flipped with three masks.
  for (size_t at = 0; at < 14 + 40 + 64; ++at) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      auto bytes = valid;
      bytes[at] ^= flip;
      platform::DecodedImage image;
      if (platform::DecodeBmp(bytes.data(), bytes.size(), image)) {
        // A flip may still leave a decodable header, but the pixel buffer must then match the
        // dimensions it reports.
        EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height)) << at;
      }
    }
  }
}

struct DamageCase {
  const char* name;
  // Offsets used below are 10 for the pixel offset, 14 for the header size, 18 for width, 22 for
  // height, 26 for planes, 28 for bits and 30 for compression.
  size_t offset;  // into a file with its 14-byte header
  uint32_t value;
};

TEST(BmpReaderTest, RefusesWhatItCannotDraw) {
  const DamageCase cases[] = {
      {"RLE compression", 30, 2},     {"16 bits per pixel", 28, 16}, {"zero width", 18, 0},
      {"negative width", 18, 0xFFFFFFF0}, {"huge height", 22, 0x7FFFFFFF}, {"two planes", 26, 2},
      {"pixels past the end", 10, 0xFFFF}, {"unknown header size", 14, 41},
  };
  const auto valid = MakeBmp(20, 3, 4, StripIndex);
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = valid;
    // Planes and bit count are 16-bit fields, so writing four bytes there would overwrite the next
    // field as well.
    const bool narrow = c.offset == 26 || c.offset == 28;
    bytes[c.offset] = uint8_t(c.value);
    bytes[c.offset + 1] = uint8_t(c.value >> 8);
    if (!narrow) {
      bytes[c.offset + 2] = uint8_t(c.value >> 16);
      bytes[c.offset + 3] = uint8_t(c.value >> 24);
    }
    platform::DecodedImage image;
    EXPECT_FALSE(platform::DecodeBmp(bytes.data(), bytes.size(), image));
  }
}

TEST(BmpReaderTest, ShortPaletteReadsMissingEntriesAsBlack) {
  // An 8-bit image that declares two palette colours but uses index 200.
  auto bytes = MakeBmp(4, 1, 8, [](int x, int) { return x == 0 ? 1u : 200u; });
  // Offset 32 of the info header is the count of colours used.
  bytes[14 + 32] = 2;  // colours used
  // Drop the unused palette entries and move the pixel offset back.
  bytes.erase(bytes.begin() + 14 + 40 + 8, bytes.begin() + 14 + 40 + 1024);
  const uint32_t offset = 14 + 40 + 8;
  // The new offset is 62, so only the low two bytes change and the high two stay zero.
  bytes[10] = uint8_t(offset);
  bytes[11] = uint8_t(offset >> 8);
  platform::DecodedImage image;
  ASSERT_TRUE(platform::DecodeBmp(bytes.data(), bytes.size(), image));
  EXPECT_EQ(image.pixels[0], kStandardPalette[1]);
  // Pixel x = 1 holds index 200, which lies past the two declared entries.
  EXPECT_EQ(image.pixels[1], 0u);
}

}  // namespace
