// Tests of the ray crossing codes, the point-in-polygon rule and the
// point-to-segment distance.
#include "selection/hit_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testing/map_builder.h"

namespace brinvel {
namespace {

using testing::Points;

struct RayCase {
  const char* name;
  HitPoint a, b, p;
  uint8_t expected;
};

TEST(RayCrossesSegment, ClassifiesHowTheRayMeetsASegment) {
  const RayCase cases[] = {
      {"vertical segment ahead", {10, 0}, {10, 10}, {0, 5}, Crossing},
      {"segment behind the point (u < 0)", {-10, 0}, {-10, 10}, {0, 5}, NoCrossing},
      {"segment above the ray", {10, 0}, {10, 4}, {0, 5}, NoCrossing},
      {"point inside a slanted segment", {0, 0}, {10, 10}, {4, 4}, OnSegment},
      {"point on end point B", {0, 0}, {10, 10}, {10, 10}, OnSegment},
      {"point on end point A", {0, 0}, {10, 10}, {0, 0}, OnSegment},
      {"horizontal segment off the ray's line", {0, 0}, {10, 0}, {5, 5}, Parallel},
      {"point inside a horizontal segment", {0, 0}, {10, 0}, {5, 0}, OnSegment},
      {"point on a horizontal segment's end", {0, 0}, {10, 0}, {10, 0}, OnSegment},
      {"point beside a horizontal segment, ahead of it", {0, 0}, {10, 0}, {-5, 0}, Parallel},
      {"point beside a horizontal segment, past it", {0, 0}, {10, 0}, {15, 0}, Parallel},
      {"ray through end point B", {10, 0}, {20, 5}, {0, 5}, ThroughEndPoint},
      {"ray through end point A", {20, 5}, {10, 0}, {0, 5}, ThroughEndPoint},
      {"end point on the ray's line behind the point", {10, 0}, {-20, 5}, {0, 5}, NoCrossing},
      // The crossing recomputed as p.x + 360 u lands an ulp short of 2997
      // here; it is still the end point.
      {"end point far along the ray", {3000, 7}, {2997, 0}, {49, 0}, ThroughEndPoint},
      {"end point A far along the ray", {2997, 0}, {3000, -7}, {49, 0}, ThroughEndPoint},
  };
  for (const RayCase& c : cases) {
    EXPECT_EQ(RayCrossesSegment(c.a, c.b, c.p), c.expected) << c.name;
  }
}

// A map whose area stream at level 0 holds one polygon, read through the
// given view.
struct Ring {
  std::unique_ptr<MapContext> map;
  explicit Ring(const Points& points, double unitsPerPixel = 1.0, int32_t originX = 0,
                int32_t originY = 0) {
    map = testing::MapBuilder().Area(0, 0x1, points).Build();
    map->UnitsPerPixel = unitsPerPixel;
    map->OriginX = originX;
    map->OriginY = originY;
  }
  uint8_t At(double x, double y) const {
    return PointInPolygon(*map, map->AreaStream[0].get(), 0, map->AreaStream[0][kWordCount], x, y);
  }
};

struct PolygonCase {
  const char* name;
  Points ring;
  double x, y;
  uint8_t expected;
};

const Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Points kDiamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
const Points kDiamondFromRight = {{10, 5}, {5, 10}, {0, 5}, {5, 0}};
// A square with a V notch cut from below whose tip is (5, 4).
const Points kNotched = {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}};
const Points kNotchedFromTip = {{5, 4}, {0, 10}, {0, 0}, {10, 0}, {10, 10}};
// An L: the boundary runs along y = 5 from x = 10 to 20 and passes from
// above the line to below it.
const Points kStep = {{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 10}, {0, 10}};
const Points kStepFromRun = {{10, 5}, {20, 5}, {20, 10}, {0, 10}, {0, 0}, {10, 0}};
// A U open at the bottom: the boundary runs along y = 5 from x = 20 to 10
// and only touches the line (both neighbours lie below it).
const Points kU = {{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 5}, {10, 5}, {10, 10}, {0, 10}};
const Points kUFromRun = {{20, 5}, {10, 5}, {10, 10}, {0, 10}, {0, 0}, {30, 0}, {30, 10}, {20, 10}};
const Points kTriangleOnLine = {{10, 5}, {20, 5}, {15, 0}};
// The same triangle from its apex: the ray along the base meets vertex 1
// first, and every vertex after it up to the apex lies on the line. The
// boundary leaves the line on the side it came from, so it only touches.
const Points kTriangleFromApex = {{15, 0}, {10, 5}, {20, 5}};
const Points kFarVertex = {{-100, -10}, {3000, -7}, {2997, 0}, {3000, 7}, {-100, 10}};

TEST(PointInPolygon, ClassifiesPointsAgainstRings) {
  const PolygonCase cases[] = {
      {"inside a square", kSquare, 5, 5, Inside},
      {"left of a square", kSquare, -5, 5, Outside},
      {"right of a square", kSquare, 15, 5, Outside},
      {"on an edge", kSquare, 10, 5, OnBoundary},
      {"on the closing edge", kSquare, 0, 5, OnBoundary},
      {"on a vertex", kSquare, 10, 10, OnBoundary},
      {"on vertex 0", kSquare, 0, 0, OnBoundary},
      {"on a horizontal edge", kSquare, 5, 0, OnBoundary},
      {"beside a horizontal edge through vertex 0", kSquare, -5, 0, Outside},
      {"beside the closing horizontal run", kSquare, -5, 10, Outside},
      {"past a horizontal edge", kSquare, 15, 0, Outside},
      {"ray through a vertex whose neighbours lie on both sides", kDiamond, 2, 5, Inside},
      {"ray through two such vertices", kDiamond, -3, 5, Outside},
      {"ray through vertex 0 passing through", kDiamondFromRight, 2, 5, Inside},
      {"ray through vertex 0 and another passing vertex", kDiamondFromRight, -3, 5, Outside},
      {"ray touching a notch tip (neighbours on one side)", kNotched, 2, 4, Inside},
      {"ray touching a notch tip that is vertex 0", kNotchedFromTip, 2, 4, Inside},
      {"ray touching a notch tip from outside", kNotched, -2, 4, Outside},
      {"horizontal run that the boundary passes along", kStep, 2, 5, Inside},
      {"such a run starting at vertex 0", kStepFromRun, 2, 5, Inside},
      {"such a run from outside", kStep, -2, 5, Outside},
      {"horizontal run that only touches the line", kU, 2, 5, Inside},
      {"such a run starting at vertex 0", kUFromRun, 2, 5, Inside},
      {"such a run from outside", kU, -2, 5, Outside},
      {"on such a run", kU, 15, 5, OnBoundary},
      {"inside the right arm of the U", kU, 25, 5, Inside},
      {"triangle whose base lies on the ray ahead", kTriangleOnLine, 0, 5, Outside},
      {"inside that triangle", kTriangleOnLine, 15, 3, Inside},
      {"base on the ray ahead, vertex 0 off the line", kTriangleFromApex, 0, 5, Outside},
      {"on that base", kTriangleFromApex, 12, 5, OnBoundary},
      {"two vertices, the ray meeting one", {{10, 5}, {20, 0}}, 0, 5, OnBoundary},
      {"two vertices, the point on one", {{10, 5}, {20, 0}}, 10, 5, OnBoundary},
      {"two vertices, the point between them", {{10, 5}, {20, 0}}, 15, 2.5, OnBoundary},
      {"one vertex, the point on it", {{10, 5}}, 10, 5, OnBoundary},
      {"one vertex, the ray through it", {{10, 5}}, 0, 5, Outside},
      {"no vertices", {}, 0, 0, Outside},
      {"ray through a vertex 2948 pixels ahead", kFarVertex, 49, 0, Inside},
      {"fractional point just inside", kSquare, 9.5, 0.5, Inside},
      {"not a number", kSquare, NAN, 5, Outside},
  };
  for (const PolygonCase& c : cases) {
    EXPECT_EQ(Ring(c.ring).At(c.x, c.y), c.expected) << c.name;
  }
}

TEST(PointInPolygon, ConvertsVerticesThroughTheView) {
  // Grid square 0..21 at 2 units per pixel and origin (5, 7): pixels 5..15
  // across (21 / 2 truncates to 10) and 7..17 down.
  const Ring ring({{0, 0}, {21, 0}, {21, 21}, {0, 21}}, 2.0, 5, 7);
  EXPECT_EQ(ring.At(14, 12), Inside);
  EXPECT_EQ(ring.At(15, 12), OnBoundary);
  EXPECT_EQ(ring.At(16, 12), Outside);
  EXPECT_EQ(ring.At(10, 7), OnBoundary);
  EXPECT_EQ(ring.At(10, 6), Outside);
}

struct DistanceCase {
  const char* name;
  HitPoint p, a, b;
  double expected;
};

TEST(DistanceToSegment, MeasuresToTheNearestPointOfTheSegment) {
  const double step = 1.0 / 10000.0;
  const DistanceCase cases[] = {
      {"A equal to B", {3, 4}, {0, 0}, {0, 0}, 5},
      {"A equal to B, length rounded", {1, 1}, {0, 0}, {0, 0}, 14142 * step},
      {"P on A", {0, 0}, {0, 0}, {10, 0}, 0},
      {"P on B", {10, 0}, {0, 0}, {10, 0}, 0},
      {"P beyond A", {-3, 4}, {0, 0}, {10, 0}, 5},
      {"P beyond B", {13, 4}, {0, 0}, {10, 0}, 5},
      {"P beyond B, length rounded", {11, 1}, {0, 0}, {10, 0}, 14142 * step},
      {"perpendicular", {5, 3}, {0, 0}, {10, 0}, 3},
      {"right angle at A goes on to the perpendicular", {0, 3}, {0, 0}, {10, 0}, 3},
      {"right angle at B", {10, 3}, {0, 0}, {10, 0}, 3},
      // The perpendicular is divided by the rounded length 1.4142.
      {"perpendicular over a rounded length", {0, 1}, {0, 0}, {1, 1}, 1.0 / (14142 * step)},
  };
  for (const DistanceCase& c : cases) {
    EXPECT_DOUBLE_EQ(DistanceToSegment(c.p, c.a, c.b), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace brinvel
