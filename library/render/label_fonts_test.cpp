// Label heights per scale level and the choice of font face.
#include "render/label_fonts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brinvel {
namespace {

TEST(LabelFontHeightTest, HeightsOfTheTwoCommonSizesAtEveryScaleLevel) {
  // Index = scale level; entry 0 unused.
  const int32_t size5[14] = {0, -7, -7, -7, -7, -7, -7, -7, -8, -11, -13, -19, -21, -24};
  // Each height is size plus LabelSizeSteps[level], scaled by MulDiv to 96/72 and negated: size 8
  // at level 13 adds 13 points, so 21 x 96 / 72 = 28, giving -28.
  const int32_t size8[14] = {0, -11, -11, -11, -11, -11, -11, -11, -12, -15, -17, -23, -25, -28};
  for (int level = 1; level <= 13; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(LabelFontHeight(5, level), size5[level]);
    EXPECT_EQ(LabelFontHeight(8, level), size8[level]);
  }
}

TEST(LabelFontHeightTest, ExtremeSizesStayDefined) {
  // A zero size at level 1 adds a zero step and stays 0; -6 points become -8 pixels, which
  // negation turns into a positive 8.
  EXPECT_EQ(LabelFontHeight(0, 1), 0);
  EXPECT_EQ(LabelFontHeight(-6, 1), 8);
  // MulDiv reports an overflow as -1, which becomes a height of 1.
  EXPECT_EQ(LabelFontHeight(2147483647, 13), 1);
}

TEST(FontFaceTest, FacesOutsideTheThreeUseTheFirst) {
  EXPECT_EQ(FontFaceIndex(0), 0);
  EXPECT_EQ(FontFaceIndex(1), 1);
  EXPECT_EQ(FontFaceIndex(2), 2);
  // Faces 3 and above fall back to face 0 rather than indexing past the three names.
  EXPECT_EQ(FontFaceIndex(3), 0);
  EXPECT_EQ(FontFaceIndex(255), 0);
}

TEST(FontFaceTest, DescriptionsCarryCharsetQualityAndName) {
  const char* names[] = {"Arial", "Garamond", "Times New Roman"};
  for (int face = 0; face < kFontFaceCount; ++face) {
    // Zero-filled, as PrepareFontDescription requires; the fields it does not set must stay zero.
    LOGFONTA font{};
    PrepareFontDescription(font, face);
    EXPECT_STREQ(font.lfFaceName, names[face]);
    EXPECT_EQ(font.lfCharSet, 1);
    EXPECT_EQ(font.lfQuality, 5);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfOrientation, 0);
    EXPECT_EQ(font.lfPitchAndFamily, 0);
  }
}

TEST(CentredTextOriginTest, HalvesOfTheExtentByShift) {
  struct Case {
    int32_t x, y;
    TSize extent;
    int32_t left, top;
  };
  const Case cases[] = {
      {100, 50, {40, 13}, 80, 44},
      {100, 50, {41, 14}, 80, 43},
      {0, 0, {1, 1}, 0, 0},
      {-10, -10, {7, 9}, -13, -14},
  };
  // Odd extents lose their half pixel: 41 >> 1 = 20, so left = 100 - 20 = 80; at x = -10 with
  // width 7, -10 - 3 = -13.
  for (const Case& c : cases) {
    int32_t left, top;
    CentredTextOrigin(c.x, c.y, c.extent, &left, &top);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
  }
}

}  // namespace
}  // namespace brinvel
