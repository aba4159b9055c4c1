// Text: code page 1251 conversion, face matching, measuring and drawing at
// an angle.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstring>
#include <string>

#include "cp1251.h"
#include "drawing_test_support.h"
#include "font_faces.h"

using namespace platform_test;

namespace {

LOGFONTA Font(const char* face, int height, int escapement = 0, int weight = FW_NORMAL) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

std::string IconvToUtf8(const std::string& cp1251) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  if (cd == iconv_t(-1)) return std::string();
  std::string in = cp1251;
  char out[16] = {};
  char* inp = in.data();
  size_t inLeft = in.size();
  char* outp = out;
  size_t outLeft = sizeof out;
  const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return r == size_t(-1) ? std::string() : std::string(out, outp);
}

TEST(Cp1251Test, EveryByteMatchesTheSystemConverter) {
  if (IconvToUtf8("A").empty()) GTEST_SKIP() << "no CP1251 converter on this system";
  for (int c = 1; c < 256; ++c) {
    if (c == 0x98) continue;  // undefined in the code page
    const std::string byte(1, char(c));
    EXPECT_EQ(platform::Cp1251ToUtf8(byte), IconvToUtf8(byte)) << std::hex << c;
  }
  EXPECT_EQ(platform::Cp1251ToUtf8("\x98"), "\xC2\x98");
}

TEST(Cp1251Test, RussianTextBecomesUtf8) {
  EXPECT_EQ(platform::Cp1251ToUtf8("\xCC\xEE\xF1\xEA\xE2\xE0 \xB9 1"), "Москва № 1");
  EXPECT_EQ(platform::Cp1251ToUtf8("\xA8\xB8"), "Ёё");
}

TEST(FontFacesTest, FacesMatchTheirMetricTwinsOrASerif) {
  struct Case {
    const char* face;
    const char* requested;
  } cases[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Garamond", "Garamond"}};
  for (const Case& c : cases) EXPECT_EQ(platform::RequestedFamily(c.face), c.requested);
  EXPECT_EQ(platform::MatchedFamily(Font("Arial", -12)), "Liberation Sans");
  EXPECT_EQ(platform::MatchedFamily(Font("Times New Roman", -12)), "Liberation Serif");
  const std::string garamond = platform::MatchedFamily(Font("Garamond", -12));
  if (garamond != "Garamond") {
    EXPECT_EQ(garamond, platform::MatchedFamily(Font("serif", -12)));
  }
}

class TextTest : public ::testing::Test {
 protected:
  TextTest() : bitmap(200, 200), canvas(bitmap.Canvas()), dc(canvas->Handle()) {
    SetBkMode(dc, TRANSPARENT);
  }
  TSize Extent(const LOGFONTA& lf, const std::string& text) {
    Selected font(dc, CreateFontIndirectA(&lf));
    return canvas->TextExtent(text);
  }
  void Draw(const LOGFONTA& lf, int x, int y, const std::string& text) {
    Selected font(dc, CreateFontIndirectA(&lf));
    canvas->TextOut(x, y, text);
  }
  int Ink() {
    return CountPixels(bitmap, [](int, int, COLORREF c) { return c != kWhite; });
  }
  TBitmap bitmap;
  TCanvas* canvas;
  HDC dc;
};

TEST_F(TextTest, NegativeHeightIsTheCharacterHeight) {
  const TSize small = Extent(Font("Arial", -10), "Hg");
  const TSize large = Extent(Font("Arial", -20), "Hg");
  // The cell of a sans face is about 1.15 character heights.
  EXPECT_GE(large.cy, 21);
  EXPECT_LE(large.cy, 25);
  EXPECT_NEAR(large.cx, 2 * small.cx, 2);
  // A positive height asks for the cell height itself.
  EXPECT_NEAR(Extent(Font("Arial", 23), "Hg").cy, 23, 1);
}

TEST_F(TextTest, ExtentFollowsTextAndWeight) {
  const LOGFONTA normal = Font("Arial", -16);
  EXPECT_EQ(Extent(normal, "").cx, 0);
  EXPECT_GT(Extent(normal, "").cy, 0);
  EXPECT_GT(Extent(normal, "WWWW").cx, Extent(normal, "WW").cx);
  EXPECT_GT(Extent(Font("Arial", -16, 0, FW_BOLD), "mmmm").cx, Extent(normal, "mmmm").cx);
  // Cyrillic capital Zhe is wider than the small one: the bytes reach the
  // font as letters, not as broken UTF-8.
  EXPECT_GT(Extent(normal, "\xC6").cx, Extent(normal, "\xE6").cx);
  EXPECT_GT(Extent(normal, "\xE6").cx, 0);
}

TEST_F(TextTest, TextOutInksInsideItsBoxInTheCanvasFontColour) {
  const LOGFONTA lf = Font("Arial", -20);
  const TSize box = Extent(lf, "\xCC\xEE\xF1\xEA\xE2\xE0");
  canvas->Font()->Color = kRed;
  Draw(lf, 50, 60, "\xCC\xEE\xF1\xEA\xE2\xE0");
  // Antialiased glyph edges may overhang the advance by a pixel or two.
  constexpr int kOverhang = 2;
  int outside = CountPixels(bitmap, [&](int x, int y, COLORREF c) {
    return c != kWhite && (x < 50 - kOverhang || x >= 50 + box.cx + kOverhang || y < 60 || y >= 60 + box.cy);
  });
  EXPECT_EQ(outside, 0);
  EXPECT_GT(Ink(), 50);
  // Fully inked pixels carry the colour exactly.
  EXPECT_GT(CountPixels(bitmap, [](int, int, COLORREF c) { return c == kRed; }), 10);
}

TEST_F(TextTest, EscapementTurnsTheTextCounterClockwiseAboutItsTopLeft) {
  struct Case {
    int escapement;
    int dirX;  // where the ink lies from the reference point
    int dirY;
  } cases[] = {{0, 1, 0}, {450, 1, -1}, {900, 0, -1}, {1800, -1, 0}, {2700, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escapement);
    canvas->Clear(kWhite);
    Draw(Font("Arial", -16, c.escapement), 100, 100, "MMMMMMMM");
    double sumX = 0, sumY = 0;
    int n = 0;
    CountPixels(bitmap, [&](int x, int y, COLORREF col) {
      if (col == kWhite) return false;
      sumX += x - 100;
      sumY += y - 100;
      ++n;
      return true;
    });
    ASSERT_GT(n, 0);
    const double cx = sumX / n, cy = sumY / n;
    // Along the text the centre of ink is far out (about 60 pixels); across
    // it, about half a line (8 pixels).
    EXPECT_TRUE(c.dirX != 0 ? c.dirX * cx > 25 : std::abs(cx) < 15) << "centre x " << cx;
    EXPECT_TRUE(c.dirY != 0 ? c.dirY * cy > 25 : std::abs(cy) < 15) << "centre y " << cy;
  }
}

TEST_F(TextTest, OpaqueModePaintsTheBackgroundBox) {
  canvas->Clear(kGreen);
  SetBkMode(dc, OPAQUE);
  const LOGFONTA lf = Font("Arial", -14);
  const TSize box = Extent(lf, "ab");
  Draw(lf, 10, 10, "ab");
  EXPECT_EQ(bitmap.Pixel(10, 10), kWhite);
  EXPECT_EQ(bitmap.Pixel(10 + box.cx - 1, 10 + box.cy - 1), kWhite);
  EXPECT_EQ(bitmap.Pixel(10 + box.cx, 10), kGreen);
  EXPECT_EQ(bitmap.Pixel(9, 10), kGreen);
}

TEST_F(TextTest, UnderlineAddsAStrokeBelowTheBaseline) {
  LOGFONTA lf = Font("Arial", -20);
  Draw(lf, 10, 10, "aaaa");
  const int plain = Ink();
  canvas->Clear(kWhite);
  lf.lfUnderline = 1;
  Draw(lf, 10, 10, "aaaa");
  EXPECT_GT(Ink(), plain + Extent(lf, "aaaa").cx / 2);
}

TEST_F(TextTest, FarAwayTextDrawsNothingAndBreaksNothing) {
  const LOGFONTA lf = Font("Arial", -12, 450);
  Draw(lf, -2000000000, 2000000000, "far");
  EXPECT_EQ(Ink(), 0);
  Draw(lf, 20, 100, "near");
  EXPECT_GT(Ink(), 0);
}

}  // namespace
