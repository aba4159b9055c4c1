// Redraw windows, outcodes, pixel conversion and label anchors.
#include "render/render_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brinvel {
namespace {

struct PanCase {
  int32_t width, height, dx, dy;
  PixelWindow columns, rows;
};

TEST(PanWindowsTest, StripsOfAPan) {
  const PanCase cases[] = {
      {100, 80, 0, 0, {0, 0, 100, 80}, {0, 0, 100, 80}},
      {100, 80, 5, 0, {0, 0, 5, 80}, {0, 0, 100, 0}},
      {100, 80, -5, -3, {95, 0, 100, 80}, {0, 77, 100, 80}},
      {100, 80, 0, 7, {0, 0, 0, 80}, {0, 0, 100, 7}},
      {100, 80, 0, -7, {0, 0, 0, 80}, {0, 73, 100, 80}},
  };
  for (const PanCase& c : cases) {
    PixelWindow columns, rows;
    PanWindows(c.width, c.height, c.dx, c.dy, &columns, &rows);
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
    EXPECT_EQ(columns.left, c.columns.left);
    EXPECT_EQ(columns.top, c.columns.top);
    EXPECT_EQ(columns.right, c.columns.right);
    EXPECT_EQ(columns.bottom, c.columns.bottom);
    EXPECT_EQ(rows.left, c.rows.left);
    EXPECT_EQ(rows.top, c.rows.top);
    EXPECT_EQ(rows.right, c.rows.right);
    EXPECT_EQ(rows.bottom, c.rows.bottom);
  }
}

TEST(GridWindowTest, CornersTruncateTowardZeroAfterSubtractingTheOrigin) {
  // (0 - 10) * 2.5 = -25; (7 - 10) * 2.5 = -7.5 -> -7, not -8; (100 - 10) * 2.5 = 225.
  const GridWindow w = ToGridWindow(PixelWindow{0, 7, 100, 80}, 10, 3, 2.5);
  EXPECT_EQ(w.left, -25);
  EXPECT_EQ(w.top, 10);
  EXPECT_EQ(w.right, 225);
  EXPECT_EQ(w.bottom, 192);
  const GridWindow n = ToGridWindow(PixelWindow{7, 0, 0, 0}, 10, 0, 1.5);
  EXPECT_EQ(n.left, -4);  // -4.5 truncates toward zero
}

TEST(GridWindowTest, WindowTestCountsEdgesAsInside) {
  const GridWindow w{0, 0, 100, 80};
  EXPECT_TRUE(BoxMeets(w, 100, 10, 120, 20));   // touches the right edge
  EXPECT_TRUE(BoxMeets(w, -20, -5, 0, 0));      // touches the top-left corner
  EXPECT_FALSE(BoxMeets(w, 101, 10, 120, 20));
  EXPECT_FALSE(BoxMeets(w, 10, 81, 20, 90));
}

TEST(GridToPixelTest, TruncatesBeforeAddingTheOrigin) {
  // -7 / 2 = -3.5 -> -3, then + 10 = 7.
  EXPECT_EQ(GridToPixel(-7, 9, 2.0, 10, 0).x, 7);
  EXPECT_EQ(GridToPixel(-7, 9, 2.0, 10, 0).y, 4);
  // 3 / 2 = 1.5 -> 1, + (-5) = -4; adding first would give trunc(-3.5) = -3.
  EXPECT_EQ(GridToPixel(3, 0, 2.0, -5, 0).x, -4);
  // The box-centre rule adds the origin first: trunc(1.5 - 5) = -3 at both corners.
  EXPECT_EQ(BoxCentreAnchor(3, 0, 3, 0, 2.0, -5, 0).x, -3);
}

TEST(GridToPixelTest, OutOfRangeViewsGiveDefinedValues) {
  // Only the low 32 bits of a pixel count: 2^32 + 5 gives 5.
  EXPECT_EQ(GridToPixel(1, 0, 1.0 / 4294967296.0, 5, 0).x, 5);
}

TEST(BoxCentreTest, HalvesTruncateTowardZero) {
  const LabelAnchor a = BoxCentreAnchor(10, 20, 15, 27, 1.0, 0, 0);
  EXPECT_EQ(a.x, 12);
  EXPECT_EQ(a.y, 23);
  EXPECT_EQ(a.angle, 0);
  const LabelAnchor n = BoxCentreAnchor(-15, -27, -10, -20, 1.0, 0, 0);
  EXPECT_EQ(n.x, -12);
  EXPECT_EQ(n.y, -23);
  // Corners near the int32 limits do not overflow the sum.
  const LabelAnchor big = BoxCentreAnchor(2147483000, 0, 2147483600, 0, 1.0, 0, 0);
  EXPECT_EQ(big.x, 2147483300);
}

struct EdgeCase {
  PixelPoint p1, p2;
  int32_t angle;
  PixelPoint anchor;
};

TEST(EdgeAnchorTest, AnglesAndAnchors) {
  const EdgeCase cases[] = {
      {{10, 20}, {20, 10}, 450, {10, 20}},   // rises to the right: atan(-1) * 57.3 = -45.003
      {{20, 10}, {10, 20}, 450, {10, 20}},   // same edge walked leftward: anchor at vertex 2
      {{10, 10}, {10, 20}, -900, {10, 10}},  // vertical downward
      {{10, 10}, {10, 10}, -900, {10, 10}},  // two equal first vertices
      {{10, 20}, {10, 10}, 900, {10, 20}},   // vertical upward
      {{0, 0}, {10, 0}, 0, {0, 0}},
      {{0, 0}, {30, 10}, -180, {0, 0}},  // atan(1/3) * 57.3 = 18.44 -> 18
      {{0, 0}, {1, 10}, -840, {0, 0}},   // atan(10) * 57.3 = 84.30 -> 84
      // The factor shows: atan(1.0355) * 57.3 = 46.0026 -> 46, where 180/pi gives 45.9992 -> 45.
      {{0, 0}, {10000, -10355}, 460, {0, 0}},
  };
  for (const EdgeCase& c : cases) {
    const LabelAnchor a = EdgeAnchor(c.p1, c.p2);
    SCOPED_TRACE(::testing::Message() << "(" << c.p1.x << "," << c.p1.y << ")->(" << c.p2.x << "," << c.p2.y << ")");
    EXPECT_EQ(a.angle, c.angle);
    EXPECT_EQ(a.x, c.anchor.x);
    EXPECT_EQ(a.y, c.anchor.y);
  }
}

}  // namespace
}  // namespace brinvel
