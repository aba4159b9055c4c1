// Draws a sample map-like picture with every kind of call and saves it as a
// PNG in the build folder, for a person to look at.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "bmp_test_support.h"
#include "drawing_test_support.h"

using namespace platform_test;

namespace {

// Draws one closed figure as a path, then strokes it with the pen and fills it with the brush.
void Area(TCanvas* canvas, const std::vector<POINT>& points, COLORREF fill, COLORREF outline, uint32_t style,
          int width) {
  HDC dc = canvas->Handle();
  Selected pen(dc, MakePen(style, width, outline));
  canvas->MoveTo(points[0].x, points[0].y);
  BeginPath(dc);
  for (size_t i = 1; i < points.size(); ++i) canvas->LineTo(points[i].x, points[i].y);
  // The last LineTo returns to points[0], so the figure ends where it started.
  canvas->LineTo(points[0].x, points[0].y);
  EndPath(dc);
  Selected brush(dc, MakeBrush(BS_SOLID, fill));
  StrokeAndFillPath(dc);
}

// Draws a polyline without a path; each LineTo draws a segment with the selected pen.
void Road(TCanvas* canvas, const std::vector<POINT>& points, uint32_t style, int width, COLORREF color) {
  Selected pen(canvas->Handle(), MakePen(style, width, color));
  canvas->MoveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) canvas->LineTo(points[i].x, points[i].y);
}

void Label(TCanvas* canvas, int x, int y, const char* face, int height, int escapement, COLORREF color,
           const std::string& text, bool bold = false, bool underline = false) {
  // Zero-initialised, so every field not set below is 0.
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = 5;
  // Copying at most LF_FACESIZE - 1 bytes keeps the zeroed last byte as the terminator, even for a
  // long face name.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  canvas->Font()->Color = TColor(color);
  Selected font(canvas->Handle(), CreateFontIndirectA(&lf));
  canvas->TextOut(x, y, text);
}

TEST(SampleDrawingTest, SavesAPictureOfEveryKindOfCall) {
  TBitmap bitmap(400, 300);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Lock();
  // Only OPAQUE makes cosmetic dashes paint their gaps with the background colour. With
  // TRANSPARENT, the gaps show what lies below.
  SetBkMode(canvas->Handle(), TRANSPARENT);
  canvas->Clear(MakeRGB(245, 240, 225));

  Area(canvas, {{20, 20}, {180, 30}, {160, 140}, {30, 120}}, MakeRGB(170, 220, 150), MakeRGB(60, 120, 60),
       PS_SOLID, 1);
  // A lake with an island: one path of two figures, filled even-odd.
  {
    HDC dc = canvas->Handle();
    Selected pen(dc, MakePen(PS_SOLID, 2, MakeRGB(40, 80, 200)));
    Selected brush(dc, MakeBrush(BS_SOLID, MakeRGB(150, 190, 250)));
    BeginPath(dc);
    canvas->MoveTo(220, 30);
    // The outer figure is the lake; the second figure, starting at (280, 70), is the island.
    for (POINT p : {POINT{380, 40}, POINT{370, 140}, POINT{230, 130}, POINT{220, 30}}) canvas->LineTo(p.x, p.y);
    canvas->MoveTo(280, 70);
    for (POINT p : {POINT{320, 70}, POINT{320, 100}, POINT{280, 100}, POINT{280, 70}}) canvas->LineTo(p.x, p.y);
    EndPath(dc);
    StrokeAndFillPath(dc);
  }
  // The 8-pixel brown road is drawn first. The 6-pixel yellow road goes over it and leaves a
  // one-pixel brown edge on each side.
  Road(canvas, {{10, 200}, {150, 170}, {390, 230}}, PS_SOLID, 8, MakeRGB(150, 110, 60));
  Road(canvas, {{10, 200}, {150, 170}, {390, 230}}, PS_SOLID, 6, MakeRGB(250, 230, 90));
  const uint32_t styles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  // Four one-pixel pens, one dash style per row, at rows 250 to 280.
  for (int i = 0; i < 4; ++i) Road(canvas, {{20, 250 + 10 * i}, {200, 250 + 10 * i}}, styles[i], 1, kBlack);
  // A 3-pixel pen is not cosmetic, so DescribePen gives it no dash pattern and the line is drawn
  // solid.
  Road(canvas, {{220, 260}, {390, 290}}, PS_DASH, 3, MakeRGB(120, 120, 120));

  // A selected point: white box with a red border under its icon.
  {
    Selected pen(canvas->Handle(), MakePen(PS_SOLID, 1, kRed));
    Selected brush(canvas->Handle(), MakeBrush(BS_SOLID, kWhite));
    // The box is centred on (300, 180), like the 16 x 16 icon drawn at (292, 172).
    canvas->Rectangle(300 - 9, 180 - 9, 300 + 9, 180 + 9);
  }
  const auto strip = MakeBmp(2416, 16, 4, [](int x, int y) -> uint32_t {
    const int ix = x % 16;
    if (ix == 0 || ix == 15 || y == 0 || y == 15) return kMagentaIndex;
    // Colour indexes 1 to 12 run in diagonal bands, shifted by one for each icon.
    return uint32_t(1 + (x / 16 + (ix + y) / 4) % 12);
  });
  TBitmap stripBitmap;
  ASSERT_TRUE(stripBitmap.LoadFromBmpBytes(strip.data(), strip.size()));
  TCustomImageList icons(16, 16);
  ASSERT_EQ(icons.AddMasked(&stripBitmap, 0xFF00FF), 0);
  icons.Draw(canvas, 300 - 8, 180 - 8, 21);
  icons.Draw(canvas, 340, 172, 5, false);

  Label(canvas, 60, 70, "Arial", -13, 0, MakeRGB(20, 60, 20), "\xCF\xE0\xF0\xEA");  // Парк
  // The slope of the road's first leg, from (10, 200) to (150, 170), is atan(-30 / 140), about
  // -0.211 radians. Times 57.3 that is -12.1 degrees, which int truncates to -12. Times -10 it
  // gives 120 tenths of a degree.
  Label(canvas, 30, 195, "Arial", -11, -10 * int(std::atan(-30.0 / 140.0) * 57.3), kBlack,
        "\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0");  // ул. Ленина
  Label(canvas, 240, 140, "Times New Roman", -16, 0, MakeRGB(20, 40, 140), "\xCE\xE7\xE5\xF0\xEE", true);
  Label(canvas, 230, 20, "Garamond", -12, 0, kBlack, "Garamond \xB9 7", false, true);
  // An escapement of 900 tenths of a degree is 90 degrees.
  Label(canvas, 205, 240, "Arial", -12, 900, MakeRGB(120, 0, 120), "90\xB0");
  canvas->Unlock();

  const std::string path = std::string(LORIX_BUILD_DIR) + "/platform_sample.png";
  ASSERT_TRUE(bitmap.SaveToPngFile(path));
  // Reading the file back with cairo checks that it is a valid 400 x 300 PNG.
  cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 400);
  EXPECT_EQ(cairo_image_surface_get_height(back), 300);
  cairo_surface_destroy(back);
  // (300, 85) lies inside the island, which spans 280 to 320 by 70 to 100. The even-odd rule
  // leaves it with the background colour.
  EXPECT_EQ(bitmap.Pixel(300, 85), MakeRGB(245, 240, 225)) << "the island stays unfilled";
  EXPECT_FALSE(TBitmap().SaveToPngFile(path + ".empty")) << "an empty bitmap has no picture";
}

}  // namespace
