// Regions and the clip region: how regions combine, and that every drawing
// call keeps inside the clip while drawing there exactly what it draws
// without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drawing_test_support.h"

using namespace platform_test;

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 80;
constexpr COLORREF kPaper = MakeRGB(128, 128, 128);

bool InRect(int x, int y, const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A region made of rectangles joined with RGN_OR.
HRGN RegionOf(const std::vector<RECT>& rects) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : rects) {
    HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(region, region, piece, RGN_OR);
    DeleteObject(piece);
  }
  return region;
}

class ClipTest : public ::testing::Test {
 protected:
  ClipTest() : bitmap(kWidth, kHeight), canvas(bitmap.Canvas()), dc(canvas->Handle()) {
    canvas->Clear(kPaper);
    live = platform::LiveGdiObjects();
  }
  ~ClipTest() override { EXPECT_EQ(platform::LiveGdiObjects(), live) << "a region was left undeleted"; }

  // Selects the region as the clip and deletes the handle: the context keeps
  // its own copy.
  void ClipTo(const std::vector<RECT>& rects) {
    HRGN region = RegionOf(rects);
    SelectClipRgn(dc, region);
    DeleteObject(region);
  }
  // The pixels that a fill of the whole bitmap reaches under the clip.
  std::vector<bool> Reached() {
    canvas->Clear(kPaper);
    Selected brush(dc, MakeBrush(BS_SOLID, kRed));
    Selected pen(dc, MakePen(PS_NULL, 1, kRed));
    canvas->Rectangle(-5, -5, kWidth + 5, kHeight + 5);
    std::vector<bool> reached;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) reached.push_back(bitmap.Pixel(x, y) == kRed);
    return reached;
  }

  TBitmap bitmap;
  TCanvas* canvas;
  HDC dc;
  int live = 0;
};

TEST_F(ClipTest, RegionsCombineAsPixelSets) {
  const RECT a{10, 10, 50, 40};
  const RECT b{30, 20, 70, 60};
  struct Case {
    const char* name;
    int mode;
    int result;
    std::function<bool(bool inA, bool inB)> expected;
  } cases[] = {
      {"or", RGN_OR, COMPLEXREGION, [](bool p, bool q) { return p || q; }},
      {"and", RGN_AND, SIMPLEREGION, [](bool p, bool q) { return p && q; }},
      {"diff", RGN_DIFF, COMPLEXREGION, [](bool p, bool q) { return p && !q; }},
      {"xor", RGN_XOR, COMPLEXREGION, [](bool p, bool q) { return p != q; }},
      {"copy", RGN_COPY, SIMPLEREGION, [](bool p, bool) { return p; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRGN ra = CreateRectRgn(a.left, a.top, a.right, a.bottom);
    HRGN rb = CreateRectRgn(b.left, b.top, b.right, b.bottom);
    HRGN dest = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(dest, ra, rb, c.mode), c.result);
    EXPECT_EQ(SelectClipRgn(dc, dest), c.result);
    for (HRGN r : {ra, rb, dest}) DeleteObject(r);
    const std::vector<bool> reached = Reached();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        wrong += reached[size_t(y * kWidth + x)] != c.expected(InRect(x, y, a), InRect(x, y, b));
    EXPECT_EQ(wrong, 0);
  }
  SelectClipRgn(dc, nullptr);
}

TEST_F(ClipTest, RegionResultsAndRefusals) {
  HRGN a = CreateRectRgn(40, 30, 10, 10);  // corners in any order
  HRGN b = CreateRectRgn(50, 50, 60, 60);
  HRGN dest = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(dest, a, b, RGN_AND), NULLREGION);
  // The destination may be a source.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(dest, a, b, 0), RGN_ERROR);
  EXPECT_EQ(CombineRgn(dest, a, nullptr, RGN_OR), RGN_ERROR);
  EXPECT_EQ(CombineRgn(dest, a, nullptr, RGN_COPY), SIMPLEREGION);
  // A region is never selected like a pen: it would take the font's place.
  EXPECT_EQ(SelectObject(dc, a), nullptr);
  EXPECT_EQ(SelectClipRgn(dc, a), SIMPLEREGION);
  EXPECT_EQ(SelectClipRgn(nullptr, a), RGN_ERROR);
  for (HRGN r : {a, b, dest}) EXPECT_TRUE(DeleteObject(r));
  // Stale handles are refused, and the clip stays as it was.
  EXPECT_EQ(CombineRgn(dest, a, b, RGN_OR), RGN_ERROR);
  EXPECT_EQ(SelectClipRgn(dc, a), RGN_ERROR);
  const std::vector<bool> reached = Reached();
  EXPECT_TRUE(reached[size_t(20 * kWidth + 20)]);
  EXPECT_FALSE(reached[size_t(5 * kWidth + 5)]);
  SelectClipRgn(dc, nullptr);
}

TEST_F(ClipTest, GetClipRgnCopiesTheClipOrSaysThereIsNone) {
  HRGN copy = CreateRectRgn(1, 1, 2, 2);
  EXPECT_EQ(GetClipRgn(dc, copy), 0);
  ClipTo({{0, 0, 10, kHeight}, {0, 0, kWidth, 8}});
  EXPECT_EQ(GetClipRgn(dc, copy), 1);
  EXPECT_EQ(GetClipRgn(dc, nullptr), -1);
  const std::vector<bool> clipped = Reached();
  // Put back through the copy after another clip: the same pixels again.
  ClipTo({{40, 40, 50, 50}});
  EXPECT_EQ(SelectClipRgn(dc, copy), COMPLEXREGION);
  EXPECT_EQ(Reached(), clipped);
  DeleteObject(copy);
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(dc, copy), -1);
  // No clip: the fill reaches every pixel.
  const std::vector<bool> all = Reached();
  EXPECT_EQ(std::count(all.begin(), all.end(), true), kWidth * kHeight);
}

// Each drawing call, drawn across the whole bitmap. Shapes are not
// antialiased and must come out the same pixel for pixel inside the clip;
// antialiased edges that the clip cuts (a turned underline) are rasterized
// anew there and may differ by a few levels.
struct Primitive {
  const char* name;
  std::function<void(TCanvas*, HDC)> draw;
  int tolerance = 0;
};

int ChannelDistance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// Antialiased text edges cut by the clip.
constexpr int kTextTolerance = 8;

std::vector<Primitive> Primitives() {
  auto line = [](uint32_t style, int width, int bkMode) {
    return [=](TCanvas* c, HDC dc) {
      SetBkMode(dc, bkMode);
      Selected pen(dc, MakePen(style, width, kBlue));
      c->MoveTo(-20, 3);
      c->LineTo(kWidth + 20, 70);
      c->LineTo(2, kHeight + 30);
    };
  };
  auto polygon = [](uint32_t penStyle, int penWidth) {
    return [=](TCanvas* c, HDC dc) {
      Selected pen(dc, MakePen(penStyle, penWidth, kBlue));
      Selected brush(dc, MakeBrush(BS_SOLID, kGreen));
      c->MoveTo(-30, -20);
      BeginPath(dc);
      c->LineTo(kWidth + 40, 10);
      c->LineTo(60, kHeight + 40);
      c->LineTo(-30, -20);
      EndPath(dc);
      StrokeAndFillPath(dc);
    };
  };
  auto text = [](int bkMode, int escapement) {
    return [=](TCanvas* c, HDC dc) {
      SetBkMode(dc, bkMode);
      LOGFONTA lf{};
      lf.lfHeight = -30;
      lf.lfEscapement = escapement;
      lf.lfUnderline = 1;
      std::strcpy(lf.lfFaceName, "Arial");
      Selected font(dc, CreateFontIndirectA(&lf));
      c->Font()->Color = kBlack;
      c->TextOut(-6, 4, "WWWWWWWW");
      c->TextOut(2, 75, "WWWWWWWW");
    };
  };
  return {
      {"cosmetic solid line", line(PS_SOLID, 1, TRANSPARENT)},
      {"cosmetic dashed line, gaps painted", line(PS_DASHDOT, 1, OPAQUE)},
      {"wide line", line(PS_SOLID, 7, TRANSPARENT)},
      {"filled path, cosmetic outline", polygon(PS_DOT, 1)},
      {"filled path, wide outline", polygon(PS_SOLID, 5)},
      {"rectangle",
       [](TCanvas* c, HDC dc) {
         Selected pen(dc, MakePen(PS_SOLID, 3, kBlue));
         Selected brush(dc, MakeBrush(BS_SOLID, kGreen));
         c->Rectangle(5, 2, 95, 78);
       }},
      {"one-pixel rectangles",
       [](TCanvas* c, HDC dc) {
         Selected pen(dc, MakePen(PS_SOLID, 1, kBlue));
         for (int x = 0; x < kWidth; x += 3) c->Rectangle(x, x * kHeight / kWidth, x + 1, x * kHeight / kWidth + 1);
       }},
      {"level text, opaque", text(OPAQUE, 0)},
      {"turned text", text(TRANSPARENT, 300), kTextTolerance},
      {"pixels",
       [](TCanvas* c, HDC) {
         for (int y = 0; y < kHeight; ++y)
           for (int x = 0; x < kWidth; ++x)
             if ((x + y) % 3 == 0) c->SetPixel(x, y, kRed);
       }},
      {"icons",
       [](TCanvas* c, HDC) {
         TBitmap strip(16, 16);
         strip.Canvas()->Clear(kRed);
         TCustomImageList icons(16, 16);
         icons.AddMasked(&strip, 0xFF00FF);
         for (int y = -8; y < kHeight; y += 20)
           for (int x = -8; x < kWidth; x += 20) icons.Draw(c, x, y, 0);
       }},
  };
}

// The clip of a scrolled view: a column strip and a row strip that overlap
// in the corner, as the renderer sets it for a pan.
TEST_F(ClipTest, EveryDrawingCallKeepsInsideTheClip) {
  const std::vector<RECT> strips = {{0, 0, 12, kHeight}, {0, 70, kWidth, kHeight}};
  for (const Primitive& p : Primitives()) {
    SCOPED_TRACE(p.name);
    canvas->Clear(kPaper);
    p.draw(canvas, dc);
    std::vector<COLORREF> unclipped;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) unclipped.push_back(bitmap.Pixel(x, y));

    canvas->Clear(kPaper);
    ClipTo(strips);
    p.draw(canvas, dc);
    SelectClipRgn(dc, nullptr);
    int outsideDrawn = 0, outsideUnclipped = 0, insideDiffers = 0, insideDrawn = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const COLORREF clipped = bitmap.Pixel(x, y);
        const COLORREF free = unclipped[size_t(y * kWidth + x)];
        if (InRect(x, y, strips[0]) || InRect(x, y, strips[1])) {
          insideDiffers += ChannelDistance(clipped, free) > p.tolerance;
          insideDrawn += clipped != kPaper;
        } else {
          outsideDrawn += clipped != kPaper;
          outsideUnclipped += free != kPaper;
        }
      }
    }
    EXPECT_EQ(outsideDrawn, 0);
    EXPECT_EQ(insideDiffers, 0);
    // The call reaches both sides of the strip edges when it is not clipped.
    EXPECT_GT(outsideUnclipped, 0);
    EXPECT_GT(insideDrawn, 0);
  }
}

TEST_F(ClipTest, EmptyClipDrawsNothing) {
  ClipTo({});
  for (const Primitive& p : Primitives()) {
    SCOPED_TRACE(p.name);
    p.draw(canvas, dc);
    EXPECT_EQ(CountPixels(bitmap, [](int, int, COLORREF c) { return c != kPaper; }), 0);
  }
  SelectClipRgn(dc, nullptr);
}

// Clear prepares the whole bitmap whatever the clip.
TEST_F(ClipTest, ClearIgnoresTheClip) {
  ClipTo({{0, 0, 10, 10}});
  canvas->Clear(kGreen);
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(CountPixels(bitmap, [](int, int, COLORREF c) { return c != kGreen; }), 0);
}

}  // namespace
