// Redraw windows of a pan, the edges of the window test, and segment
// skipping by outcodes.
#include <gtest/gtest.h>

#include <vector>

#include "testing/render_fixture.h"

namespace brinvel {
namespace {

using namespace testing;

using WindowsTest = RenderTest;

// Pixels outside the strips that differ from the background.
int ChangedOutside(const TBitmap& b, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const bool inStrip = (x >= x0 && x < x1) || (y >= y0 && y < y1);
      if (!inStrip && b.Pixel(x, y) != kBackground) ++n;
    }
  return n;
}

struct PanCase {
  int32_t dx, dy;
  // The strips in pixels: columns [x0, x1), rows [y0, y1).
  int x0, x1, y0, y1;
};

// Small polygons inside the strips are drawn, a big one in the middle is not:
// nothing outside the strips changes.
TEST_F(WindowsTest, PanRedrawsOnlyTheUncoveredStrips) {
  PolygonStyles[0] = Style(kGreen, kBlue, 1);
  const PanCase cases[] = {{5, 0, 0, 5, 0, 0}, {-5, -3, 95, 100, 77, 80}, {0, 6, 0, 0, 0, 6}};
  for (const PanCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
    builder_ = MapBuilder();
    if (c.x1 > c.x0) Add(ObjectCategory::Area, 0, {{c.x0 + 1, 30}, {c.x1 - 1, 30}, {c.x1 - 1, 40}, {c.x0 + 1, 40}});
    if (c.y1 > c.y0) Add(ObjectCategory::Area, 0, {{50, c.y0}, {60, c.y0}, {60, c.y1 - 1}, {50, c.y1 - 1}});
    Add(ObjectCategory::Area, 0, {{30, 20}, {60, 20}, {60, 50}, {30, 50}});
    ASSERT_TRUE(Draw(c.dx, c.dy));
    EXPECT_EQ(ChangedOutside(bitmap_, c.x0, c.x1, c.y0, c.y1), 0);
    EXPECT_EQ(At(45, 35), kBackground);
    if (c.x1 > c.x0) {
      EXPECT_EQ(At(c.x1 - 1, 35), kBlue);
    }
    if (c.y1 > c.y0) {
      EXPECT_EQ(At(55, c.y0), kBlue);
    }
  }
}

// After a pan only the objects in the strips have their labels placed; a
// label left visible by the previous drawing is withdrawn.
TEST_F(WindowsTest, LabelsOutsideTheStripsAreNotRedrawn) {
  PolygonStyles[0] = Style(kGreen, kBlue, 1);
  PolygonStyles[0].labelLevel = 0;
  PolylineStyles[0] = Style(kBlue, kBlue, 1);
  PolylineStyles[0].labelLevel = 0;
  PoiStyles[0] = Style(0, 0, 0);
  PoiStyles[0].labelLevel = 0;
  Add(ObjectCategory::Area, 0, {{96, 30}, {99, 30}, {99, 40}}, "in");
  Add(ObjectCategory::Area, 0, {{30, 20}, {60, 20}, {60, 50}}, "out");
  Add(ObjectCategory::Polyline, 0, {{10, 78}, {40, 78}}, "in");
  Add(ObjectCategory::Polyline, 0, {{10, 60}, {40, 60}}, "out");
  AddPoi(0, {97, 10}, "in");
  AddPoi(0, {50, 10}, "out");
  ASSERT_TRUE(Draw());
  for (ObjectCategory c : {ObjectCategory::Area, ObjectCategory::Polyline, ObjectCategory::Poi}) {
    EXPECT_EQ(Display(c, 0).labelVisible, 1);
    EXPECT_EQ(Display(c, 1).labelVisible, 1);
  }
  ASSERT_TRUE(Redraw(-5, -3));
  for (ObjectCategory c : {ObjectCategory::Area, ObjectCategory::Polyline, ObjectCategory::Poi}) {
    EXPECT_EQ(Display(c, 0).labelVisible, 1) << int(c);
    EXPECT_EQ(Display(c, 1).labelVisible, 0) << int(c);
  }
}

// With dx = 5 and dy = 0 the row window is the top pixel row (0, 0, W, 0):
// an object whose box crosses row 0 meets it and is drawn, its label placed,
// though only its part in the five columns of the strip shows.
TEST_F(WindowsTest, ZeroHighRowWindowStillTakesPart) {
  PolygonStyles[0] = Style(kGreen, kGreen, 1);
  PolygonStyles[0].labelLevel = 0;
  PolygonStyles[0].labelColor = kGreen;
  Add(ObjectCategory::Area, 0, {{-10, -5}, {70, -5}, {70, 20}, {-10, 20}}, "crosses row 0");
  Add(ObjectCategory::Area, 0, {{-10, 40}, {70, 40}, {70, 60}, {-10, 60}}, "below it");
  ASSERT_TRUE(Draw(5, 0));
  EXPECT_EQ(Display(ObjectCategory::Area, 0).labelVisible, 1);
  EXPECT_EQ(Display(ObjectCategory::Area, 1).labelVisible, 1);
  EXPECT_EQ(At(2, 10), kGreen);
  EXPECT_EQ(At(2, 50), kGreen);
  EXPECT_EQ(At(55, 10), kBackground);
  builder_ = MapBuilder();
  Add(ObjectCategory::Area, 0, {{40, -5}, {70, -5}, {70, 20}, {40, 20}}, "crosses row 0");
  Add(ObjectCategory::Area, 0, {{40, 40}, {70, 40}, {70, 60}, {40, 60}}, "below it");
  ASSERT_TRUE(Draw(5, 0));
  EXPECT_EQ(Display(ObjectCategory::Area, 0).labelVisible, 1);
  EXPECT_EQ(Display(ObjectCategory::Area, 1).labelVisible, 0);
  EXPECT_EQ(Count(kGreen), 0);
}

// The window test includes the bitmap's right and bottom edges.
TEST_F(WindowsTest, ObjectsTouchingTheFarEdgesAreDrawn) {
  PoiStyles[0] = Style(0, 0, 0);
  AddPoi(0, {100, 40});   // on the right edge: its icon's left half shows
  AddPoi(0, {101, 60});   // beyond it: not drawn even though its icon would reach in
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(98, 40), kIconColor);
  EXPECT_EQ(At(99, 39), kIconColor);
  EXPECT_EQ(At(99, 60), kBackground);
  EXPECT_EQ(Count(kIconColor), 8);
}

// A wide polyline whose first segment lies left of the bitmap would spill
// into columns 0..1 if it were drawn; both its ends are left of both windows,
// so it is skipped. The next segment, with one end inside, is drawn.
TEST_F(WindowsTest, SegmentLeftOfBothWindowsIsSkipped) {
  PolylineStyles[0] = Style(kBlue, kBlue, 20);
  Add(ObjectCategory::Polyline, 0, {{-8, 10}, {-8, 50}, {60, 50}});
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(0, 30), kBackground);
  EXPECT_EQ(At(30, 50), kBlue);
}

// On a pan (dx = -5, dy = -3 on 100 x 80) the windows are the right columns
// 95..100 and the bottom rows 77..80. The first segment lies left of the
// column window and above the row window: skipped. The second has an end in
// the column window: drawn, and cut at the strip's edge.
TEST_F(WindowsTest, SegmentWithAnEndInsideIsDrawnUpToTheStripEdge) {
  PolylineStyles[0] = Style(kBlue, kBlue, 1);
  Add(ObjectCategory::Polyline, 0, {{10, 40}, {50, 40}, {97, 40}});
  ASSERT_TRUE(Draw(-5, -3));
  EXPECT_EQ(At(30, 40), kBackground);
  EXPECT_EQ(At(94, 40), kBackground);
  EXPECT_EQ(At(95, 40), kBlue);
  EXPECT_EQ(At(96, 40), kBlue);
  EXPECT_EQ(Count(kBlue), 2);
}

// A view with an origin and two grid units per pixel: windows and vertices
// go through the same conversion, so an object inside the strip lands there.
TEST_F(WindowsTest, OriginAndScaleApplyToWindowsAndVertices) {
  SetView(2.0, 1, 10, 5);
  PolygonStyles[0] = Style(kGreen, kGreen, 1);
  // Grid (-16, 0)..(-4, 20) is pixels (2, 5)..(8, 15): inside the strip of dx = 9.
  Add(ObjectCategory::Area, 0, {{-16, 0}, {-4, 0}, {-4, 20}, {-16, 20}});
  // Grid (20, 0)..(40, 20) is pixels (20, 5)..(30, 15): outside it.
  Add(ObjectCategory::Area, 0, {{20, 0}, {40, 0}, {40, 20}, {20, 20}});
  ASSERT_TRUE(Draw(9, 0));
  EXPECT_EQ(At(5, 10), kGreen);
  EXPECT_EQ(At(2, 5), kGreen);
  EXPECT_EQ(At(25, 10), kBackground);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(25, 10), kGreen);
}

}  // namespace
}  // namespace brinvel
