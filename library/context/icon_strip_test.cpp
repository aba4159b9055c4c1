// Tests of the embedded icon strip and of the icon list a map builds from it.
#include <gtest/gtest.h>

#include <string>

#include "context/map_context.h"
#include "platform/graphics.h"
#include "testing/icon_strip.h"

namespace brinvel {
namespace {

using namespace brinvel::testing;

TEST(IconStripTest, EmbeddedBitmapIsA4BitStripOf151IconsWithTheStandardPalette) {
  ASSERT_GT(kBrinvelImagesBmpSize, 14u + 40u + 64u);
  EXPECT_EQ(kBrinvelImagesBmp[0], 'B');
  EXPECT_EQ(kBrinvelImagesBmp[1], 'M');
  EXPECT_EQ(StripU32(2), kBrinvelImagesBmpSize);
  EXPECT_EQ(StripU32(14), 40u);                            // info header size
  EXPECT_EQ(static_cast<int32_t>(StripU32(18)), 2416);     // width
  EXPECT_EQ(static_cast<int32_t>(StripU32(22)), 16);       // height, bottom-up
  EXPECT_EQ(StripU16(28), 4);                              // bits per pixel
  EXPECT_EQ(StripU32(30), 0u);                             // uncompressed
  const COLORREF standard[16] = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(StripColor(i), standard[i]) << "entry " << i;
  EXPECT_EQ(StripU32(10) + 16 * 1208, kBrinvelImagesBmpSize);  // rows of 1208 bytes
}

TEST(IconStripTest, AMapHoldsEveryIconOfTheStrip) {
  MapContext map;
  ASSERT_NE(map.PoiIcons, nullptr);
  EXPECT_EQ(map.PoiIcons->Count(), kStripIcons);
  EXPECT_EQ(map.PoiIcons->Width(), 16);
  EXPECT_EQ(map.PoiIcons->Height(), 16);
}

// Every icon draws a picture, keeps a transparent margin somewhere, and never
// paints the transparent magenta itself.
TEST(IconStripTest, EveryIconDrawsSomethingAndLeavesItsMagentaOut) {
  MapContext map;
  constexpr COLORREF kBackground = 0x123456;  // not a palette colour
  for (int icon = 0; icon < kStripIcons; ++icon) {
    TBitmap bitmap(16, 16);
    bitmap.Canvas()->Clear(kBackground);
    map.PoiIcons->Draw(bitmap.Canvas(), 0, 0, icon, true);
    int drawn = 0;
    int kept = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const COLORREF c = bitmap.Pixel(x, y);
        EXPECT_NE(c, 0xFF00FFu) << "icon " << icon;
        (c == kBackground ? kept : drawn) += 1;
      }
    }
    EXPECT_GE(drawn, 12) << "icon " << icon << " is nearly empty";
    EXPECT_GE(kept, 1) << "icon " << icon << " has no transparent pixel";
  }
}

// A picture of the whole strip, four times enlarged in rows of 16 icons on
// grey, for a person to check the artwork: LORIX_BUILD_DIR/brinvel_images.png.
TEST(IconStripTest, SavesAnEnlargedPictureOfTheStrip) {
  MapContext map;
  constexpr int kScale = 4;
  constexpr int kPerRow = 16;
  constexpr int kCell = 18 * kScale;
  const int rows = (kStripIcons + kPerRow - 1) / kPerRow;
  TBitmap picture(kPerRow * kCell, rows * kCell);
  picture.Canvas()->Clear(0x909090);
  for (int icon = 0; icon < kStripIcons; ++icon) {
    TBitmap one(16, 16);
    one.Canvas()->Clear(0x909090);
    map.PoiIcons->Draw(one.Canvas(), 0, 0, icon, true);
    const int left = (icon % kPerRow) * kCell + kScale;
    const int top = (icon / kPerRow) * kCell + kScale;
    for (int y = 0; y < 16 * kScale; ++y) {
      for (int x = 0; x < 16 * kScale; ++x) {
        picture.Canvas()->SetPixel(left + x, top + y, one.Pixel(x / kScale, y / kScale));
      }
    }
  }
  const std::string path = std::string(LORIX_BUILD_DIR) + "/brinvel_images.png";
  EXPECT_TRUE(picture.SaveToPngFile(path)) << path;
}

}  // namespace
}  // namespace brinvel
