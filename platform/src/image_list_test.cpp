// The icon list: cutting a strip into 16 x 16 images and drawing them with
// the transparent colour left out.
#include <gtest/gtest.h>

#include <memory>

#include "bmp_test_support.h"
#include "drawing_test_support.h"

using namespace platform_test;

namespace {

// Red and blue are both 0xFF and green is 0, so this key matches kMagenta whichever byte order
// COLORREF uses; AddMasked compares only its low 24 bits.
constexpr TColor kTransparent = 0xFF00FF;
constexpr COLORREF kMagenta = MakeRGB(255, 0, 255);
constexpr COLORREF kYellow = MakeRGB(255, 255, 0);

// Icon i: a magenta frame, yellow inside, and a red pixel at (i % 16, 8)
// whose column tells the icons apart.
uint32_t IconIndex(int x, int y) {
  // For example, x = 341 gives icon 21 and column 5 within it.
  const int icon = x / 16, ix = x % 16;
  if (ix == 0 || ix == 15 || y == 0 || y == 15) return kMagentaIndex;
  // The column icon % 14 + 1 stays within 1 to 14, inside the frame. For icon 21 it is 21 % 14 + 1
  // = 8.
  if (y == 8 && ix == icon % 14 + 1) return 9;  // red
  return 11;                                   // yellow
}

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 2416 columns cut into 2416 / 16 = 151 icons.
    const auto bytes = MakeBmp(2416, 16, 4, IconIndex);
    TBitmap strip;
    ASSERT_TRUE(strip.LoadFromBmpBytes(bytes.data(), bytes.size()));
    // AddMasked returns the index of the first image it adds, which is 0 for an empty list.
    ASSERT_EQ(icons.AddMasked(&strip, kTransparent), 0);
  }
  TCustomImageList icons{16, 16};
  TBitmap canvasBitmap{64, 64};
};

TEST_F(ImageListTest, StripBecomesOneHundredFiftyOneIcons) {
  EXPECT_EQ(icons.Count(), 151);
  EXPECT_EQ(icons.Width(), 16);
  EXPECT_EQ(icons.Height(), 16);
}

TEST_F(ImageListTest, DrawLeavesTheMagentaPixelsOut) {
  TCanvas* canvas = canvasBitmap.Canvas();
  canvas->Clear(kGreen);
  // Icon 21 covers canvas columns 20 to 35 and rows 10 to 25.
  icons.Draw(canvas, 20, 10, 21);
  EXPECT_EQ(canvasBitmap.Pixel(20, 10), kGreen) << "frame is transparent";
  // This is the bottom-right frame pixel of the icon, so it is masked out.
  EXPECT_EQ(canvasBitmap.Pixel(35, 25), kGreen);
  EXPECT_EQ(canvasBitmap.Pixel(21, 11), kYellow);
  // The red pixel lands at column 20 + 8 = 28 and row 10 + 8 = 18.
  EXPECT_EQ(canvasBitmap.Pixel(20 + 21 % 14 + 1, 18), kRed) << "the icon at index 21";
  EXPECT_EQ(canvasBitmap.Pixel(36, 11), kGreen) << "nothing right of the icon";
  EXPECT_EQ(CountPixels(canvasBitmap, [](int, int, COLORREF c) { return c == kMagenta; }), 0);
  // Without its one-pixel frame, a 16 x 16 icon inks only its 14 x 14 interior.
  EXPECT_EQ(CountPixels(canvasBitmap, [](int, int, COLORREF c) { return c != kGreen; }), 14 * 14);
}

TEST_F(ImageListTest, DrawClipsAtTheCanvasEdgesAndIgnoresBadIndexes) {
  TCanvas* canvas = canvasBitmap.Canvas();
  canvas->Clear(kGreen);
  // Canvas pixel (0, 0) shows icon pixel (8, 8). Icon 0 has its red pixel at column 1, so (8, 8)
  // is yellow.
  icons.Draw(canvas, -8, -8, 0);
  EXPECT_EQ(canvasBitmap.Pixel(0, 0), kYellow);
  // Canvas pixel (63, 63) shows pixel (7, 7) of the last icon, which lies off the red row.
  icons.Draw(canvas, 56, 56, 150);
  EXPECT_EQ(canvasBitmap.Pixel(63, 63), kYellow);
  const int inked = CountPixels(canvasBitmap, [](int, int, COLORREF c) { return c != kGreen; });
  // Index 151 equals Count(), index -1 is negative and the canvas is null, so each of these calls
  // returns before drawing.
  icons.Draw(canvas, 20, 20, 151);
  icons.Draw(canvas, 20, 20, -1);
  icons.Draw(nullptr, 20, 20, 0);
  EXPECT_EQ(CountPixels(canvasBitmap, [](int, int, COLORREF c) { return c != kGreen; }), inked);
}

TEST_F(ImageListTest, DisabledIconsAreGrey) {
  TCanvas* canvas = canvasBitmap.Canvas();
  canvas->Clear(kGreen);
  icons.Draw(canvas, 0, 0, 3, false);
  // (5, 5) is inside the yellow interior, and Greyed gives equal channels.
  const COLORREF c = canvasBitmap.Pixel(5, 5);
  EXPECT_EQ(GetRValue(c), GetGValue(c));
  EXPECT_EQ(GetGValue(c), GetBValue(c));
  EXPECT_EQ(canvasBitmap.Pixel(0, 0), kGreen);
}

TEST_F(ImageListTest, ACopyDrawsTheSameIconsAndOutlivesTheOriginal) {
  auto original = std::make_unique<TCustomImageList>(icons);
  TCustomImageList copy(*original);
  // Destroying the original checks that the copy still draws its icons and mask without it.
  original.reset();
  EXPECT_EQ(copy.Count(), 151);
  TCanvas* canvas = canvasBitmap.Canvas();
  canvas->Clear(kGreen);
  copy.Draw(canvas, 20, 10, 21);
  EXPECT_EQ(canvasBitmap.Pixel(20, 10), kGreen) << "the mask came along";
  EXPECT_EQ(canvasBitmap.Pixel(20 + 21 % 14 + 1, 18), kRed) << "the icon at index 21";
}

TEST(ImageListAddTest, AddMaskedAppendsAndRefusesTooNarrowBitmaps) {
  TCustomImageList list(16, 16);
  TBitmap narrow(15, 16);
  // 15 / 16 gives zero images, so the bitmap is refused.
  EXPECT_EQ(list.AddMasked(&narrow, kTransparent), -1);
  EXPECT_EQ(list.AddMasked(nullptr, kTransparent), -1);
  // 40 / 16 gives 2 icons; the last 8 columns are ignored.
  TBitmap two(40, 8);  // two icons, eight rows short
  two.Canvas()->Clear(kRed);
  EXPECT_EQ(list.AddMasked(&two, kTransparent), 0);
  // A second add starts at the previous count of 2.
  EXPECT_EQ(list.AddMasked(&two, kTransparent), 2);
  EXPECT_EQ(list.Count(), 4);
  TBitmap target(16, 16);
  list.Draw(target.Canvas(), 0, 0, 3);
  EXPECT_EQ(target.Pixel(0, 7), kRed);
  // Rows 8 to 15 read as outside the bitmap, so they stay masked and the target's own white
  // remains.
  EXPECT_EQ(target.Pixel(0, 8), kWhite) << "rows the bitmap lacks stay transparent";
}

}  // namespace
