// Lines, rectangles and filled paths probed pixel by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "drawing_test_support.h"

using namespace platform_test;

namespace {

class ShapesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and each initializer reads the one before it: the
  // canvas comes from the bitmap and the handle from the canvas. Reordering the fields would hand
  // Canvas() a bitmap not yet built.
  ShapesTest() : bitmap(100, 100), canvas(bitmap.Canvas()), dc(canvas->Handle()) {}
  TBitmap bitmap;
  TCanvas* canvas;
  HDC dc;
};

TEST_F(ShapesTest, NewBitmapIsWhiteAndDrawsWithStockBlackPen) {
  EXPECT_EQ(bitmap.Pixel(0, 0), kWhite);
  EXPECT_EQ(bitmap.Pixel(99, 99), kWhite);
  // (100, 0) is one column past the right edge. Reading it gives 0xFFFFFFFF instead of touching
  // memory outside the bitmap.
  EXPECT_EQ(bitmap.Pixel(100, 0), 0xFFFFFFFFu);
  // No pen has been selected, so this stroke shows what a fresh canvas draws with.
  canvas->MoveTo(5, 5);
  canvas->LineTo(8, 5);
  EXPECT_EQ(bitmap.Pixel(5, 5), kBlack);
}

struct LineCase {
  const char* name;
  POINT from;
  POINT to;
  POINT lastDrawn;
};

// In every direction the start pixel is inked and the end pixel is not. For example, (10,10) to
// (20,10) paints x = 10..19 and leaves x = 20 white.
TEST_F(ShapesTest, LineToLeavesOutTheEndPixel) {
  const LineCase cases[] = {
      {"right", {10, 10}, {20, 10}, {19, 10}},
      {"left", {20, 30}, {10, 30}, {11, 30}},
      {"down", {40, 10}, {40, 20}, {40, 19}},
      {"up", {50, 20}, {50, 10}, {50, 11}},
      {"diagonal", {60, 60}, {70, 70}, {69, 69}},
  };
  Selected pen(dc, MakePen(PS_SOLID, 1, kRed));
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    canvas->MoveTo(c.from.x, c.from.y);
    canvas->LineTo(c.to.x, c.to.y);
    EXPECT_EQ(bitmap.Pixel(c.from.x, c.from.y), kRed);
    EXPECT_EQ(bitmap.Pixel(c.lastDrawn.x, c.lastDrawn.y), kRed);
    EXPECT_EQ(bitmap.Pixel(c.to.x, c.to.y), kWhite);
  }
}

struct DashCase {
  uint32_t style;
  std::vector<int> runs;  // on, off, on, off, ... pixels
};

// Widths 0 and 1 must both give the one-pixel dash patterns. The line runs over a green background
// in transparent mode, so gap pixels must stay green rather than take the background colour.
TEST_F(ShapesTest, OnePixelPensAlternateInThePlatformDashPatterns) {
  const DashCase cases[] = {
      {PS_SOLID, {96}},
      {PS_DASH, {18, 6}},
      {PS_DOT, {3, 3}},
      {PS_DASHDOT, {9, 6, 3, 6}},
      {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
  };
  for (const DashCase& c : cases) {
    for (int width : {0, 1}) {
      SCOPED_TRACE("style " + std::to_string(c.style) + " width " + std::to_string(width));
      canvas->Clear(kGreen);
      SetBkMode(dc, TRANSPARENT);
      Selected pen(dc, MakePen(c.style, width, kRed));
      canvas->MoveTo(0, 50);
      canvas->LineTo(96, 50);
      int x = 0;
      // The pattern is checked for two rounds, stopping at x = 96, which shows that it repeats.
      // For PS_DASH that is red 0..17, green 18..23, red 24..41, green 42..47. PS_SOLID's single
      // run of 96 covers the whole line.
      for (int round = 0; round < 2 && x < 96; ++round) {
        for (size_t r = 0; r < c.runs.size() && x < 96; ++r) {
          const COLORREF expected = r % 2 == 0 ? kRed : kGreen;
          for (int i = 0; i < c.runs[r]; ++i, ++x) ASSERT_EQ(bitmap.Pixel(x, 50), expected) << "x=" << x;
        }
      }
    }
  }
}

// Unlike the test above, this one never calls SetBkMode, so the canvas's starting mode fills the
// gaps in the background colour. In the 3-on, 3-off dot pattern, x = 0 is red, x = 3 is a white
// gap and x = 6 is red again.
TEST_F(ShapesTest, OpaqueModePaintsDashGapsWhite) {
  canvas->Clear(kGreen);
  Selected pen(dc, MakePen(PS_DOT, 1, kRed));
  canvas->MoveTo(0, 10);
  canvas->LineTo(12, 10);
  EXPECT_EQ(bitmap.Pixel(0, 10), kRed);
  EXPECT_EQ(bitmap.Pixel(3, 10), kWhite);
  EXPECT_EQ(bitmap.Pixel(6, 10), kRed);
}

TEST_F(ShapesTest, DashPatternContinuesAcrossLineToAndRestartsOnMoveTo) {
  Selected pen(dc, MakePen(PS_DOT, 1, kRed));
  SetBkMode(dc, TRANSPARENT);
  canvas->MoveTo(0, 10);
  canvas->LineTo(2, 10);  // pixels 0, 1 on
  canvas->LineTo(8, 10);  // pixel 2 on, 3..5 off, 6, 7 on
  EXPECT_EQ(bitmap.Pixel(2, 10), kRed);
  EXPECT_EQ(bitmap.Pixel(3, 10), kWhite);
  EXPECT_EQ(bitmap.Pixel(6, 10), kRed);
  // A MoveTo starts a new stroke, and its first pixel must be inked.
  canvas->MoveTo(4, 20);
  canvas->LineTo(10, 20);
  EXPECT_EQ(bitmap.Pixel(4, 20), kRed);
}

// Rows 49..51 are the three-pixel band centred on y = 50. Unlike the one-pixel LineTo, x = 90 (the
// end point) is inked here.
TEST_F(ShapesTest, WiderPensDrawSolidWhateverTheirStyle) {
  for (uint32_t style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
    SCOPED_TRACE(style);
    canvas->Clear(kWhite);
    Selected pen(dc, MakePen(style, 3, kBlue));
    canvas->MoveTo(10, 50);
    canvas->LineTo(90, 50);
    for (int x = 10; x <= 90; ++x) {
      for (int y = 49; y <= 51; ++y) ASSERT_EQ(bitmap.Pixel(x, y), kBlue) << x << "," << y;
    }
    EXPECT_EQ(bitmap.Pixel(50, 48), kWhite);
    EXPECT_EQ(bitmap.Pixel(50, 52), kWhite);
  }
}

// Both widths are drawn before anything is checked, so a single count proves that neither left
// ink.
TEST_F(ShapesTest, NullPenDrawsNothing) {
  for (int width : {1, 5}) {
    Selected pen(dc, MakePen(PS_NULL, width, kRed));
    canvas->MoveTo(10, 10);
    canvas->LineTo(90, 90);
  }
  EXPECT_EQ(CountPixels(bitmap, [](int, int, COLORREF c) { return c != kWhite; }), 0);
}

struct RectangleCase {
  const char* name;
  uint32_t penStyle;
  uint32_t brushStyle;
  // With a null pen the brush reaches the border pixels, so this is blue in that case.
  COLORREF border;  // expected on the border pixels
  COLORREF inside;  // expected inside
};

// Rectangle(10, 20, 30, 40) covers x = 10..29 and y = 20..39, leaving out the right column and the
// bottom row. Swapped corners must give the same pixels. A null brush leaves the inside green.
TEST_F(ShapesTest, RectangleCoversExactlyItsPixels) {
  const RectangleCase cases[] = {
      {"pen and brush", PS_SOLID, BS_SOLID, kRed, kBlue},
      {"null pen", PS_NULL, BS_SOLID, kBlue, kBlue},
      {"null brush", PS_SOLID, BS_NULL, kRed, kGreen},
  };
  for (const RectangleCase& c : cases) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reversed ? " reversed" : ""));
      canvas->Clear(kGreen);
      Selected pen(dc, MakePen(c.penStyle, 1, kRed));
      Selected brush(dc, MakeBrush(c.brushStyle, kBlue));
      if (reversed)
        canvas->Rectangle(30, 40, 10, 20);
      else
        canvas->Rectangle(10, 20, 30, 40);
      for (POINT p : {POINT{10, 20}, POINT{29, 20}, POINT{29, 39}, POINT{10, 39}, POINT{20, 20}, POINT{10, 30}})
        EXPECT_EQ(bitmap.Pixel(p.x, p.y), c.border) << p.x << "," << p.y;
      for (POINT p : {POINT{11, 21}, POINT{28, 38}, POINT{20, 30}})
        EXPECT_EQ(bitmap.Pixel(p.x, p.y), c.inside) << p.x << "," << p.y;
      // These are the first pixels past each edge: the excluded right column x = 30 and bottom row
      // y = 40, plus the neighbours left of and above the box.
      for (POINT p : {POINT{30, 20}, POINT{10, 40}, POINT{9, 20}, POINT{10, 19}, POINT{30, 40}})
        EXPECT_EQ(bitmap.Pixel(p.x, p.y), kGreen) << p.x << "," << p.y;
    }
  }
}

TEST_F(ShapesTest, SelectionBoxIsEighteenPixelsWithOnePixelBorder) {
  // The box a selected point gets: Rectangle(px - 9, py - 9, px + 9, py + 9).
  Selected pen(dc, MakePen(PS_SOLID, 1, kRed));
  Selected brush(dc, MakeBrush(BS_SOLID, kWhite));
  canvas->Clear(kGreen);
  // This covers x and y from 41 to 58, an 18x18 square of 324 pixels. Its one-pixel ring has 4*18
  // - 4 = 68 = 4*17 red pixels, leaving a 16x16 white inside.
  canvas->Rectangle(50 - 9, 50 - 9, 50 + 9, 50 + 9);
  EXPECT_EQ(CountPixels(bitmap, [](int, int, COLORREF c) { return c != kGreen; }), 18 * 18);
  EXPECT_EQ(CountPixels(bitmap, [](int, int, COLORREF c) { return c == kRed; }), 4 * 17);
  EXPECT_EQ(bitmap.Pixel(41, 41), kRed);
  EXPECT_EQ(bitmap.Pixel(58, 58), kRed);
  EXPECT_EQ(bitmap.Pixel(42, 42), kWhite);
}

TEST_F(ShapesTest, TinyRectanglesStillShowTheirPixels) {
  Selected pen(dc, MakePen(PS_SOLID, 1, kRed));
  // Even a 1x1 rectangle shows its single pixel in the pen colour. A 1x4 rectangle gives one
  // column at y = 10..13.
  canvas->Rectangle(5, 5, 6, 6);
  EXPECT_EQ(bitmap.Pixel(5, 5), kRed);
  canvas->Rectangle(10, 10, 11, 14);
  for (int y = 10; y < 14; ++y) EXPECT_EQ(bitmap.Pixel(10, y), kRed);
  EXPECT_EQ(bitmap.Pixel(10, 14), kWhite);
  canvas->Rectangle(20, 20, 20, 30);  // no width: nothing
  EXPECT_EQ(bitmap.Pixel(20, 20), kWhite);
}

// This is one closed square figure: a MoveTo, then four LineTo calls back to the start. Inside a
// BeginPath/EndPath bracket it is only recorded.
void SquarePath(TCanvas* canvas, int left, int top, int right, int bottom) {
  canvas->MoveTo(left, top);
  canvas->LineTo(right, top);
  canvas->LineTo(right, bottom);
  canvas->LineTo(left, bottom);
  canvas->LineTo(left, top);
}

TEST_F(ShapesTest, StrokeAndFillPathOutlinesTheEdgeAndFillsInside) {
  Selected pen(dc, MakePen(PS_SOLID, 1, kRed));
  Selected brush(dc, MakeBrush(BS_SOLID, kBlue));
  // The first point comes from a MoveTo before the bracket, as the map
  // renderer draws its areas.
  canvas->MoveTo(20, 20);
  // The MoveTo just above supplies the start of the first recorded edge. Without it, the figure
  // would begin at (60, 20).
  ASSERT_TRUE(BeginPath(dc));
  canvas->LineTo(60, 20);
  canvas->LineTo(60, 60);
  canvas->LineTo(20, 60);
  canvas->LineTo(20, 20);
  ASSERT_TRUE(EndPath(dc));
  EXPECT_EQ(bitmap.Pixel(10, 10), kWhite) << "nothing drawn before StrokeAndFillPath";
  EXPECT_EQ(bitmap.Pixel(20, 20), kWhite);
  // Nothing is drawn until this call. Unlike Rectangle, the path's outline also covers the far
  // corner (60, 60) and the right and bottom edges.
  ASSERT_TRUE(StrokeAndFillPath(dc));
  for (POINT p : {POINT{20, 20}, POINT{40, 20}, POINT{60, 40}, POINT{40, 60}, POINT{20, 40}, POINT{60, 60}})
    EXPECT_EQ(bitmap.Pixel(p.x, p.y), kRed) << p.x << "," << p.y;
  for (POINT p : {POINT{21, 21}, POINT{40, 40}, POINT{59, 59}})
    EXPECT_EQ(bitmap.Pixel(p.x, p.y), kBlue) << p.x << "," << p.y;
  for (POINT p : {POINT{61, 40}, POINT{40, 61}, POINT{19, 40}, POINT{40, 19}})
    EXPECT_EQ(bitmap.Pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
  // A second call fails because the path was used up by the first.
  EXPECT_FALSE(StrokeAndFillPath(dc)) << "the path is discarded after use";
}

// The figure is closed back to its first point, (10, 10). The fill is the triangle below the
// diagonal: at (45, 20), y < x, so it is blue. (20, 45) lies across the diagonal and stays white.
TEST_F(ShapesTest, OpenFiguresAreClosedForStrokeAndFill) {
  Selected pen(dc, MakePen(PS_SOLID, 1, kRed));
  Selected brush(dc, MakeBrush(BS_SOLID, kBlue));
  BeginPath(dc);
  canvas->MoveTo(10, 10);
  canvas->LineTo(50, 10);
  canvas->LineTo(50, 50);  // no way back to (10, 10)
  EndPath(dc);
  StrokeAndFillPath(dc);
  EXPECT_EQ(bitmap.Pixel(30, 30), kRed) << "the closing diagonal is outlined";
  EXPECT_EQ(bitmap.Pixel(45, 20), kBlue);
  EXPECT_EQ(bitmap.Pixel(20, 45), kWhite);
}

// With no pen, only the pixels of [10,20) x [10,20) are filled, 10 * 10 = 100. The right column x
// = 20 stays white, as in Rectangle.
TEST_F(ShapesTest, FillWithoutPenCoversThePixelsInsideTheVertices) {
  Selected pen(dc, MakePen(PS_NULL, 1, kRed));
  Selected brush(dc, MakeBrush(BS_SOLID, kBlue));
  BeginPath(dc);
  SquarePath(canvas, 10, 10, 20, 20);
  EndPath(dc);
  StrokeAndFillPath(dc);
  EXPECT_EQ(CountPixels(bitmap, [](int, int, COLORREF c) { return c == kBlue; }), 100);
  EXPECT_EQ(bitmap.Pixel(10, 10), kBlue);
  EXPECT_EQ(bitmap.Pixel(19, 19), kBlue);
  EXPECT_EQ(bitmap.Pixel(20, 19), kWhite);
}

// Pixel (30, 30), on the inner figure's top-left corner, belongs to the hole, while (29, 29) just
// outside it belongs to the ring.
TEST_F(ShapesTest, EvenOddFillLeavesTheInnerFigureAsAHole) {
  Selected pen(dc, MakePen(PS_NULL, 1, kRed));
  Selected brush(dc, MakeBrush(BS_SOLID, kBlue));
  BeginPath(dc);
  SquarePath(canvas, 10, 10, 90, 90);
  SquarePath(canvas, 30, 30, 70, 70);  // same winding: a hole only under even-odd
  EndPath(dc);
  StrokeAndFillPath(dc);
  EXPECT_EQ(bitmap.Pixel(20, 20), kBlue);
  EXPECT_EQ(bitmap.Pixel(80, 50), kBlue);
  EXPECT_EQ(bitmap.Pixel(50, 50), kWhite);
  EXPECT_EQ(bitmap.Pixel(30, 30), kWhite);
  EXPECT_EQ(bitmap.Pixel(29, 29), kBlue);
}

TEST_F(ShapesTest, NullBrushOnlyOutlinesThePath) {
  Selected pen(dc, MakePen(PS_SOLID, 1, kRed));
  Selected brush(dc, MakeBrush(BS_NULL, kBlue));
  BeginPath(dc);
  SquarePath(canvas, 10, 10, 50, 50);
  EndPath(dc);
  StrokeAndFillPath(dc);
  EXPECT_EQ(bitmap.Pixel(10, 30), kRed);
  EXPECT_EQ(bitmap.Pixel(30, 30), kWhite);
}

// At width 5 the dash style strokes solid, and the stroke spreads two pixels on each side of the
// edge x = 20, covering x = 18..22. The fill shows from x = 23 inward.
TEST_F(ShapesTest, WidePathOutlineIsCentredOnTheEdge) {
  Selected pen(dc, MakePen(PS_DASH, 5, kRed));
  Selected brush(dc, MakeBrush(BS_SOLID, kBlue));
  BeginPath(dc);
  SquarePath(canvas, 20, 20, 80, 80);
  EndPath(dc);
  StrokeAndFillPath(dc);
  for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(bitmap.Pixel(20 + dx, 50), kRed) << dx;
  EXPECT_EQ(bitmap.Pixel(17, 50), kWhite);
  EXPECT_EQ(bitmap.Pixel(23, 50), kBlue);
  EXPECT_EQ(bitmap.Pixel(50, 50), kBlue);
}

// EndPath without BeginPath and StrokeAndFillPath without a finished path must both fail. So must
// either call on a null handle.
TEST_F(ShapesTest, PathCallsRefuseOutOfOrderUse) {
  EXPECT_FALSE(EndPath(dc));
  EXPECT_FALSE(StrokeAndFillPath(dc));
  BeginPath(dc);
  SquarePath(canvas, 10, 10, 20, 20);
  EXPECT_FALSE(StrokeAndFillPath(dc)) << "bracket still open";
  EXPECT_EQ(bitmap.Pixel(10, 10), kWhite) << "LineTo in an open bracket only records";
  EXPECT_FALSE(BeginPath(nullptr));
  EXPECT_FALSE(StrokeAndFillPath(nullptr));
}

TEST_F(ShapesTest, FarOutCoordinatesAreClippedNotLost) {
  // The renderer hands on any 32-bit pixel position; shapes reaching far
  // past the bitmap must still draw their visible part.
  {
    Selected pen(dc, MakePen(PS_NULL, 1, kRed));
    Selected brush(dc, MakeBrush(BS_SOLID, kBlue));
    // The fill spans y from -2e9 up to 50 and, as in the null-pen fill above, leaves out its
    // bottom row. Rows 0..49 of the bitmap are blue and row 50 stays white.
    canvas->MoveTo(-2000000000, -2000000000);
    BeginPath(dc);
    canvas->LineTo(2000000000, -2000000000);
    canvas->LineTo(2000000000, 50);
    canvas->LineTo(-2000000000, 50);
    canvas->LineTo(-2000000000, -2000000000);
    EndPath(dc);
    StrokeAndFillPath(dc);
  }
  EXPECT_EQ(bitmap.Pixel(0, 0), kBlue);
  EXPECT_EQ(bitmap.Pixel(99, 49), kBlue);
  EXPECT_EQ(bitmap.Pixel(50, 50), kWhite);
  {
    // A three-pixel pen across the whole int range must still ink rows 69..71 at both ends of the
    // bitmap.
    Selected pen(dc, MakePen(PS_SOLID, 3, kRed));
    canvas->MoveTo(INT_MIN, 70);
    canvas->LineTo(INT_MAX, 70);
  }
  EXPECT_EQ(bitmap.Pixel(0, 70), kRed);
  EXPECT_EQ(bitmap.Pixel(99, 71), kRed);
  {
    Selected pen(dc, MakePen(PS_SOLID, 1, kGreen));
    canvas->MoveTo(INT_MIN, 90);
    canvas->LineTo(INT_MAX, 90);
    // This diagonal runs through every x == y, so it crosses (50, 50).
    canvas->MoveTo(INT_MIN, INT_MIN);
    canvas->LineTo(INT_MAX, INT_MAX);
  }
  EXPECT_EQ(bitmap.Pixel(0, 90), kGreen);
  EXPECT_EQ(bitmap.Pixel(99, 90), kGreen);
  EXPECT_EQ(bitmap.Pixel(50, 50), kGreen) << "the diagonal through the whole plane";
}

TEST_F(ShapesTest, SetSizeMakesAWhiteSurfaceAndKeepsTheSelection) {
  Selected pen(dc, MakePen(PS_SOLID, 1, kRed));
  canvas->Clear(kGreen);
  // The canvas and its handle stay valid across SetSize, and so does the selected red pen used
  // just below.
  bitmap.SetSize(40, 30);
  EXPECT_EQ(bitmap.Width(), 40);
  EXPECT_EQ(bitmap.Height(), 30);
  EXPECT_EQ(bitmap.Pixel(39, 29), kWhite);
  canvas->MoveTo(0, 0);
  canvas->LineTo(5, 0);
  EXPECT_EQ(bitmap.Pixel(0, 0), kRed);
  // A negative width clamps to 0. Drawing onto the empty surface afterwards must not fail.
  bitmap.SetSize(-5, 100000);
  EXPECT_EQ(bitmap.Width(), 0);
  canvas->LineTo(10, 10);  // draws nowhere, safely
}

TEST_F(ShapesTest, PixelWordsAreRgb24) {
  canvas->SetPixel(3, 4, MakeRGB(0x12, 0x34, 0x56));
  // Stride() is in bytes, and dividing it by 4 gives the 32-bit words per row. So this points at
  // row 4, and row[3] is pixel (3, 4).
  const uint32_t* row = bitmap.Bits() + 4 * (bitmap.Stride() / 4);
  // Only the low 24 bits hold the colour: 0x12, 0x34 and 0x56 from high to low. The top byte is
  // not part of RGB24 and is masked off.
  EXPECT_EQ(row[3] & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(bitmap.Pixel(3, 4), MakeRGB(0x12, 0x34, 0x56));
  // A word written by cairo reads back the same way.
  Selected brush(dc, MakeBrush(BS_SOLID, MakeRGB(0x12, 0x34, 0x56)));
  Selected pen(dc, MakePen(PS_NULL, 1, 0));
  canvas->Rectangle(10, 10, 20, 20);
  // Pixel (15, 15) lies inside the filled rectangle. Its word must have the same layout as one
  // written by SetPixel.
  EXPECT_EQ(bitmap.Bits()[15 * (bitmap.Stride() / 4) + 15] & 0xFFFFFF, 0x123456u);
}

}  // namespace
