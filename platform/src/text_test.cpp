// Text: code page 1251 conversion, face matching, measuring and drawing at
// an angle.
#include <gtest/gtest.h>
#include <iconv.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cp1251.h"
#include "drawing_test_support.h"
#include "font_faces.h"

#if defined(__SANITIZE_ADDRESS__)
#define TEXT_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXT_TEST_LSAN 1
#endif
#endif
#ifdef TEXT_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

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

std::vector<COLORREF> PixelsOf(const TBitmap& b) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) pixels.push_back(b.Pixel(x, y));
  return pixels;
}

// The font engine renders character heights up to 65535 pixels. A larger one
// used to put the shared face into an error state for good: every later text
// in that face, weight and slant came out empty. Now such text is neither
// measured nor drawn, and the face stays whole.
TEST_F(TextTest, UnrenderableHeightsDrawNothingAndSpoilNoLaterText) {
  const int heights[] = {-65536, -133335, INT_MIN, INT_MAX};
  for (const char* face : {"Arial", "Times New Roman", "Garamond"}) {
    SCOPED_TRACE(face);
    const LOGFONTA normal = Font(face, -12, 0, 200);
    canvas->Clear(kWhite);
    Draw(normal, 10, 10, "Label");
    const std::vector<COLORREF> reference = PixelsOf(bitmap);
    ASSERT_GT(Ink(), 0);
    for (int height : heights) {
      SCOPED_TRACE(height);
      const LOGFONTA huge = Font(face, height, 0, 200);
      const TSize extent = Extent(huge, "Label");
      EXPECT_EQ(extent.cx, 0);
      EXPECT_EQ(extent.cy, 0);
      canvas->Clear(kWhite);
      Draw(huge, 10, 10, "Label");
      EXPECT_EQ(Ink(), 0);
      canvas->Clear(kWhite);
      Draw(normal, 10, 10, "Label");
      EXPECT_EQ(PixelsOf(bitmap), reference);
    }
  }
}

TEST_F(TextTest, LargestRenderableHeightStillDraws) {
  const LOGFONTA largest = Font("Arial", -65535);
  EXPECT_GT(Extent(largest, "I").cy, 65535);
  // The stem of the capital I, some 6000 pixels wide, covers the bitmap.
  Draw(largest, -7000, -15000, "I");
  EXPECT_GT(Ink(), 200 * 200 * 3 / 4);
}

// A height beyond the engine's never reaches it: the cached face is kept
// as it was, not put into error and matched again for every such label.
TEST(FontFacesTest, UnrenderableHeightLeavesTheFaceAlone) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
  cairo_t* cr = cairo_create(surface);
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 300;
  std::strcpy(lf.lfFaceName, "Arial");
  ASSERT_TRUE(platform::ApplyFont(cr, lf));
  cairo_font_face_t* face = cairo_get_font_face(cr);
  lf.lfHeight = -65536;
  EXPECT_FALSE(platform::ApplyFont(cr, lf));
  EXPECT_EQ(cairo_font_face_status(face), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cr = cairo_create(surface);
  lf.lfHeight = -12;
  ASSERT_TRUE(platform::ApplyFont(cr, lf));
  EXPECT_EQ(cairo_get_font_face(cr), face);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Allocations that the leak checker passes over while it lives.
struct LeaksIgnored {
#ifdef TEXT_TEST_LSAN
  LeaksIgnored() { __lsan_disable(); }
  ~LeaksIgnored() { __lsan_enable(); }
#endif
};

// A face that went into error outside the canvas calls (cairo keeps the
// error on the face) is not handed out again from the cache.
TEST(FontFacesTest, FaceInErrorIsMatchedAfresh) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
  cairo_t* cr = cairo_create(surface);
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  std::strcpy(lf.lfFaceName, "Times New Roman");
  ASSERT_TRUE(platform::ApplyFont(cr, lf));
  cairo_font_face_t* cached = cairo_font_face_reference(cairo_get_font_face(cr));
  cairo_destroy(cr);
  // Far beyond the engine's sizes: the engine fails, and the face with it.
  // cairo loses the glyph table of the half-made scaled font on that path;
  // the height limit keeps the canvas calls off it.
  {
    [[maybe_unused]] LeaksIgnored ignored;
    cr = cairo_create(surface);
    cairo_set_font_face(cr, cached);
    cairo_set_font_size(cr, 1e7);
    cairo_get_scaled_font(cr);
    cairo_destroy(cr);
  }
  const bool poisoned = cairo_font_face_status(cached) != CAIRO_STATUS_SUCCESS;
  cairo_font_face_destroy(cached);
  if (!poisoned) GTEST_SKIP() << "this font engine renders every size";

  cr = cairo_create(surface);
  ASSERT_TRUE(platform::ApplyFont(cr, lf));
  EXPECT_EQ(cairo_font_face_status(cairo_get_font_face(cr)), CAIRO_STATUS_SUCCESS);
  cairo_text_extents_t te;
  cairo_text_extents(cr, "Label", &te);
  EXPECT_GT(te.x_advance, 10);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST_F(TextTest, FarAwayTextDrawsNothingAndBreaksNothing) {
  const LOGFONTA lf = Font("Arial", -12, 450);
  Draw(lf, -2000000000, 2000000000, "far");
  EXPECT_EQ(Ink(), 0);
  Draw(lf, 20, 100, "near");
  EXPECT_GT(Ink(), 0);
}

}  // namespace
