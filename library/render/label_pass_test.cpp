// The label pass: which labels are placed and drawn, where, at what angle,
// in which size, face and colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "context/style_exports.h"
#include "render/label_fonts.h"
#include "testing/render_fixture.h"

namespace brinvel {
namespace {

using namespace testing;

struct Ink {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  bool any() const { return left <= right; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The box of every pixel that is no longer the background.
Ink InkOf(const TBitmap& b) {
  Ink ink;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != kBackground) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// A style whose shapes are drawn in the background colour, so that only
// the label shows; its label is drawn at every scale level.
TypeStyle Invisible() {
  TypeStyle s = Style(kBackground, kBackground, 1);
  s.labelLevel = 0;
  s.fontSize = 10;
  s.fontWeight = 700;
  s.labelColor = kBlack;
  return s;
}

// The extent of a text in the font that the label pass makes for a row.
TSize MeasureLabel(const TypeStyle& row, int scaleLevel, const std::string& text) {
  TBitmap scratch(10, 10);
  LOGFONTA font{};
  PrepareFontDescription(font, FontFaceIndex(row.fontFace));
  font.lfHeight = LabelFontHeight(row.fontSize, scaleLevel);
  font.lfWeight = row.fontWeight;
  HFONT h = CreateFontIndirectA(&font);
  HGDIOBJ old = SelectObject(scratch.Canvas()->Handle(), h);
  const TSize extent = scratch.Canvas()->TextExtent(text);
  SelectObject(scratch.Canvas()->Handle(), old);
  DeleteObject(h);
  return extent;
}

using LabelTest = RenderTest;

TEST_F(LabelTest, AreaLabelIsCentredByItsMeasuredExtent) {
  PolygonStyles[0] = Invisible();
  Add(ObjectCategory::Area, 0, {{30, 20}, {70, 20}, {70, 60}, {30, 60}}, "HHHH");
  ASSERT_TRUE(Draw());
  const DisplayRecord& d = Display(ObjectCategory::Area, 0);
  ASSERT_EQ(d.labelVisible, 1);
  EXPECT_EQ(d.labelX, 50);
  EXPECT_EQ(d.labelY, 40);
  EXPECT_EQ(d.labelAngle, 0);
  const TSize e = MeasureLabel(PolygonStyles[0], 1, "HHHH");
  const int left = 50 - (e.cx >> 1);
  const int top = 40 - (e.cy >> 1);
  const Ink ink = InkOf(bitmap_);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, left);
  EXPECT_LE(ink.left, left + 2);  // the side bearing of an H
  EXPECT_LT(ink.right, left + e.cx);
  EXPECT_GE(ink.top, top);
  EXPECT_LT(ink.bottom, top + e.cy);
}

TEST_F(LabelTest, EdgeLabelStartsAtTheAnchorAndFollowsTheEdge) {
  PolygonStyles[0] = Invisible();
  PolygonStyles[0].labelOnEdge = 1;
  Add(ObjectCategory::Area, 0, {{20, 30}, {90, 30}, {90, 70}}, "HHHH");
  ASSERT_TRUE(Draw());
  const DisplayRecord& d = Display(ObjectCategory::Area, 0);
  EXPECT_EQ(d.labelX, 20);
  EXPECT_EQ(d.labelY, 30);
  EXPECT_EQ(d.labelAngle, 0);
  const Ink ink = InkOf(bitmap_);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.left, 22);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.bottom, 30 + 16);
}

// Anchors and angles that the passes store, from the first edge.
TEST_F(LabelTest, EdgeAnchorsOfPolylinesAndEdgePolygons) {
  struct Case {
    Point p1, p2;
    int32_t angle, x, y;
  };
  const Case cases[] = {
      {{10, 20}, {20, 10}, 450, 10, 20},
      {{20, 10}, {10, 20}, 450, 10, 20},
      {{10, 10}, {10, 20}, -900, 10, 10},
      {{10, 10}, {10, 10}, -900, 10, 10},
      {{10, 20}, {10, 10}, 900, 10, 20},
  };
  PolylineStyles[0] = Invisible();
  PolygonStyles[0] = Invisible();
  PolygonStyles[0].labelOnEdge = 1;
  for (const Case& c : cases) {
    Add(ObjectCategory::Polyline, 0, {c.p1, c.p2, {50, 50}}, "x");
    Add(ObjectCategory::Area, 0, {c.p1, c.p2, {50, 50}}, "x");
  }
  ASSERT_TRUE(Draw());
  for (int i = 0; i < int(std::size(cases)); ++i) {
    for (ObjectCategory cat : {ObjectCategory::Polyline, ObjectCategory::Area}) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " category " << int(cat));
      const DisplayRecord& d = Display(cat, i);
      EXPECT_EQ(d.labelVisible, 1);
      EXPECT_EQ(d.labelAngle, cases[i].angle);
      EXPECT_EQ(d.labelX, cases[i].x);
      EXPECT_EQ(d.labelY, cases[i].y);
    }
  }
}

TEST_F(LabelTest, PolylineLabelAt450RisesToTheRight) {
  PolylineStyles[0] = Invisible();
  Add(ObjectCategory::Polyline, 0, {{20, 70}, {70, 20}}, "HHHHHH");
  ASSERT_TRUE(Draw());
  EXPECT_EQ(Display(ObjectCategory::Polyline, 0).labelAngle, 450);
  const Ink ink = InkOf(bitmap_);
  ASSERT_TRUE(ink.any());
  // The text runs from its anchor (20, 70) up and to the right.
  EXPECT_GE(ink.left, 18);
  EXPECT_LE(ink.top, 50);
  EXPECT_GE(ink.right, 45);
  EXPECT_LE(ink.bottom, 85);
  EXPECT_GT(ink.height(), 25);
}

// Pass 2 leaves labelAngle alone; the detail label is level and centred
// whatever an earlier drawing stored there.
TEST_F(LabelTest, DetailLabelIsLevelAndCentred) {
  PolygonStyles[0] = Invisible();
  map_.AllLevels = 1;
  Add(ObjectCategory::Detail, 0, {{30, 20}, {70, 20}, {70, 60}, {30, 60}}, "HHHH");
  Install();
  map_.DetailDisplay[0][0].labelAngle = 450;
  bitmap_.Canvas()->Clear(kBackground);
  ASSERT_TRUE(Redraw());
  EXPECT_EQ(Display(ObjectCategory::Detail, 0).labelAngle, 450);
  const TSize e = MeasureLabel(PolygonStyles[0], 1, "HHHH");
  const Ink ink = InkOf(bitmap_);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, 50 - (e.cx >> 1));
  EXPECT_LT(ink.right, 50 - (e.cx >> 1) + e.cx);
  EXPECT_LT(ink.height(), e.cy);
}

TEST_F(LabelTest, NoDetailLabelAtDrawingLevelSeven) {
  PolygonStyles[0] = Invisible();
  Add(ObjectCategory::Detail, 0, {{30, 20}, {70, 20}, {70, 60}, {30, 60}}, "HHHH");
  Install();
  map_.DetailDisplay[0][0].labelVisible = 1;  // as an earlier drawing left it
  map_.DetailDisplay[0][0].labelX = 50;
  map_.DetailDisplay[0][0].labelY = 40;
  SetView(1.0, 7);
  bitmap_.Canvas()->Clear(kBackground);
  ASSERT_TRUE(Redraw());
  EXPECT_FALSE(InkOf(bitmap_).any());
  SetView(1.0, 8);
  ASSERT_TRUE(Redraw());
  EXPECT_TRUE(InkOf(bitmap_).any());
}

TEST_F(LabelTest, VisibilityFollowsLabelLevelAndScaleLevel) {
  struct Case {
    int labelLevel, scaleLevel;
    bool visible;
  };
  const Case cases[] = {{3, 3, false}, {3, 4, true}, {0, 1, true}, {12, 13, true}, {13, 13, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "labelLevel " << c.labelLevel << " scale " << c.scaleLevel);
    builder_ = MapBuilder();
    for (TypeStyle* row : {&PolygonStyles[0], &PolylineStyles[0], &PoiStyles[0]}) {
      *row = Invisible();
      row->labelLevel = uint8_t(c.labelLevel);
    }
    Add(ObjectCategory::Area, 0, {{30, 20}, {70, 20}, {70, 60}}, "a");
    Add(ObjectCategory::Polyline, 0, {{30, 20}, {70, 20}}, "p");
    AddPoi(0, {40, 30}, "i");
    SetView(1.0, c.scaleLevel);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Display(ObjectCategory::Area, 0).labelVisible == 1, c.visible);
    EXPECT_EQ(Display(ObjectCategory::Polyline, 0).labelVisible == 1, c.visible);
    EXPECT_EQ(Display(ObjectCategory::Poi, 0).labelVisible == 1, c.visible);
  }
}

// An empty label hides the label of an area or polyline; a POI's placement
// does not look at its text, and its empty label then draws nothing.
TEST_F(LabelTest, EmptyLabels) {
  PolygonStyles[0] = Invisible();
  PolylineStyles[0] = Invisible();
  PoiStyles[0] = Invisible();
  PoiStyles[0].width = 99;  // no such icon: nothing of the POI shows
  Add(ObjectCategory::Area, 0, {{30, 20}, {70, 20}, {70, 60}});
  Add(ObjectCategory::Polyline, 0, {{30, 20}, {70, 20}});
  AddPoi(0, {40, 30});
  ASSERT_TRUE(Draw());
  EXPECT_EQ(Display(ObjectCategory::Area, 0).labelVisible, 0);
  EXPECT_EQ(Display(ObjectCategory::Polyline, 0).labelVisible, 0);
  const DisplayRecord& poi = Display(ObjectCategory::Poi, 0);
  EXPECT_EQ(poi.labelVisible, 1);
  EXPECT_EQ(poi.labelX, 40);
  EXPECT_EQ(poi.labelY, 34);
  EXPECT_FALSE(InkOf(bitmap_).any());
}

TEST_F(LabelTest, LabelSizeGrowsWithTheScaleLevel) {
  PoiStyles[0] = Invisible();
  PoiStyles[0].width = 99;
  PoiStyles[0].fontSize = 5;
  AddPoi(0, {10, 10}, "HHH");
  SetView(1.0, 1);
  ASSERT_TRUE(Draw());
  const Ink small = InkOf(bitmap_);
  SetView(1.0, 13);
  ASSERT_TRUE(Draw());
  const Ink large = InkOf(bitmap_);
  ASSERT_TRUE(small.any() && large.any());
  // Heights of 7 and 24 pixels: the capitals scale alike.
  EXPECT_GE(large.height(), 3 * small.height());
  EXPECT_GE(large.width(), 3 * small.width());
}

TEST_F(LabelTest, ConsecutiveLabelsKeepTheirOwnColours) {
  for (int row : {0, 1}) {
    PoiStyles[row] = Invisible();
    PoiStyles[row].width = 99;
    PoiStyles[row].fontSize = 20;
    PoiStyles[row].labelColor = row == 0 ? kRed : kBlue;
  }
  AddPoi(0, {5, 2}, "HH");
  AddPoi(1, {5, 42}, "HH");
  ASSERT_TRUE(Draw());
  int red[2] = {0, 0}, blue[2] = {0, 0};
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) {
      red[y / 40] += At(x, y) == kRed;
      blue[y / 40] += At(x, y) == kBlue;
    }
  EXPECT_GT(red[0], 20);
  EXPECT_EQ(blue[0], 0);
  EXPECT_GT(blue[1], 20);
  EXPECT_EQ(red[1], 0);
}

// Weight, underline and italic of the row reach the label's font.
TEST_F(LabelTest, RowFontFieldsShapeTheText) {
  PoiStyles[0] = Invisible();
  PoiStyles[0].width = 99;
  PoiStyles[0].fontSize = 14;
  PoiStyles[0].fontWeight = 400;
  AddPoi(0, {5, 20}, "HHHH");
  auto inkCount = [&] {
    int n = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) n += At(x, y) != kBackground;
    return n;
  };
  ASSERT_TRUE(Draw());
  const Ink plain = InkOf(bitmap_);
  const int plainCount = inkCount();
  PoiStyles[0].fontWeight = 700;
  ASSERT_TRUE(Draw());
  EXPECT_GT(inkCount(), plainCount * 11 / 10);  // bold strokes cover more pixels
  PoiStyles[0].fontWeight = 400;
  PoiStyles[0].underline = 1;
  ASSERT_TRUE(Draw());
  EXPECT_GT(InkOf(bitmap_).bottom, plain.bottom);
  PoiStyles[0].underline = 0;
  PoiStyles[0].italic = 1;
  ASSERT_TRUE(Draw());
  const Ink italic = InkOf(bitmap_);
  EXPECT_TRUE(italic.left != plain.left || italic.right != plain.right) << "italic text leans";
}

TEST_F(LabelTest, FontFaceOutsideTheThreeDrawsWithTheFirst) {
  PoiStyles[0] = Invisible();
  PoiStyles[0].width = 99;
  PoiStyles[0].fontSize = 14;
  AddPoi(0, {5, 20}, "Label");
  ASSERT_TRUE(Draw());
  std::vector<COLORREF> face0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) face0.push_back(At(x, y));
  for (uint8_t face : {uint8_t(3), uint8_t(200)}) {
    PoiStyles[0].fontFace = face;
    ASSERT_TRUE(Draw());
    std::vector<COLORREF> other;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) other.push_back(At(x, y));
    EXPECT_EQ(other, face0) << int(face);
  }
}

std::vector<COLORREF> PixelsOf(const TBitmap& b) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) pixels.push_back(b.Pixel(x, y));
  return pixels;
}

// A host may store any font size. One that the font engine cannot render
// skips the labels drawn at it and nothing else: the other labels in the
// same face (Arial, normal weight, upright) come out as usual, and once the
// size is put back every label is drawn exactly as before. The engine used
// to leave the shared face in error, and every later label in it was gone
// for the rest of the process.
TEST_F(LabelTest, UnrenderableFontSizeSkipsOnlyItsOwnLabels) {
  int row = 0;
  ASSERT_TRUE(FindTypeStyle(PoiStyles, kPoiStyleCount, 0x2a00, &row));
  SetView(1.0, 8);  // the row's minimum and label levels let its labels show
  PolylineStyles[0] = Invisible();
  PolylineStyles[0].fontSize = PoiStyles[row].fontSize;
  PolylineStyles[0].fontWeight = PoiStyles[row].fontWeight;
  auto build = [&](bool poiLabels) {
    builder_ = MapBuilder();
    AddPoi(row, {10, 10}, poiLabels ? "Cafe" : "");
    Add(ObjectCategory::Polyline, 0, {{10, 50}, {90, 50}}, "Road");
    AddPoi(row, {50, 30}, poiLabels ? "Bar" : "");
  };
  build(false);
  ASSERT_TRUE(Draw());
  const std::vector<COLORREF> withoutPoiLabels = PixelsOf(bitmap_);
  build(true);
  ASSERT_TRUE(Draw());
  const std::vector<COLORREF> before = PixelsOf(bitmap_);
  ASSERT_NE(before, withoutPoiLabels);

  int32_t size = 0, weight = 0;
  uint8_t italic = 0, underline = 0, face = 0;
  uint32_t color = 0;
  ASSERT_EQ(PaletteColorSetGet(0x2a00, nullptr, nullptr, nullptr, nullptr, nullptr, &size, &weight, &italic,
                               &underline, &color, &face, 2, 0), 1);
  for (int32_t huge : {100000, 49152, 1000000}) {  // 49152 points: 65537 pixels at scale level 8
    SCOPED_TRACE(huge);
    int32_t stored = huge;
    PaletteColorSetGet(0x2a00, nullptr, nullptr, nullptr, nullptr, nullptr, &stored, &weight, &italic, &underline,
                       &color, &face, 2, 1);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(PixelsOf(bitmap_), withoutPoiLabels);
    PaletteColorSetGet(0x2a00, nullptr, nullptr, nullptr, nullptr, nullptr, &size, &weight, &italic, &underline,
                       &color, &face, 2, 1);
    TBitmap fresh(100, 80);
    fresh.Canvas()->Clear(kBackground);
    ASSERT_TRUE(RenderMap(map_, fresh, 0, 0, TNotifyEvent{}, &abort_));
    EXPECT_EQ(PixelsOf(fresh), before);
  }
}

}  // namespace
}  // namespace brinvel
