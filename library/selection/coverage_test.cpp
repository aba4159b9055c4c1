// Tests of PointInsideCoverage: the point's pixel in both projections, the
// level that is tested, and the "no answer" cases.
#include <gtest/gtest.h>

#include "projection/projection.h"
#include "selection/coverage.h"
#include "testing/map_builder.h"

namespace brinvel {
namespace {

using testing::MapBuilder;
using testing::Points;

Points Square(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// A plain map west 37, north 56, 1000 units per degree, cosine 0.5, one
// unit per pixel: lon 37 + x / 500 and lat 56 - y / 1000 sit at pixel (x, y).
void SetPlainView(MapContext& map) {
  map.West = 37.0;
  map.North = 56.0;
  map.UnitsPerDegree = 1000;
  map.CentreCos = 0.5;
  map.Projection = PlainProjection;
  map.UnitsPerPixel = 1.0;
}

TEST(PointInsideCoverage, TestsThePointAgainstTheViewsLevel) {
  auto map = MapBuilder().Area(0, kCoverageTypeCode, Square(50, 50, 150, 150)).Build();
  SetPlainView(*map);
  struct Case {
    double lon, lat;
    uint8_t expected;
  } cases[] = {
      {37.2, 55.9, 1},     // pixel (100, 100)
      {37.4, 55.9, 0},     // pixel (200, 100)
      {37.2, 55.7, 0},     // pixel (100, 300)
      {37.299, 55.9, 1},   // pixel (149.5, 100): not truncated
      {37.301, 55.9, 0},   // pixel (150.5, 100)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInsideCoverage(*map, c.lon, c.lat), c.expected) << c.lon << " " << c.lat;
  }
  // The origin and the scale move the point as they move the polygons.
  map->OriginX = 100;
  map->UnitsPerPixel = 2.0;
  EXPECT_EQ(PointInsideCoverage(*map, 37.2, 55.9), 1);  // pixel (150, 50)
  EXPECT_EQ(PointInsideCoverage(*map, 37.4, 55.9), 0);  // pixel (200, 50)
}

TEST(PointInsideCoverage, PointOnTheBoundaryCountsAsInside) {
  // Longitude 37.25 and latitude 55.875 sit exactly at pixel (125, 125).
  const Points cases[] = {
      Square(50, 50, 125, 150),   // on the right edge
      Square(50, 50, 125, 125),   // on a vertex
      Square(0, 125, 200, 200),   // on the top edge
  };
  for (const Points& square : cases) {
    auto map = MapBuilder().Area(0, kCoverageTypeCode, square).Build();
    SetPlainView(*map);
    EXPECT_EQ(PointInsideCoverage(*map, 37.25, 55.875), 1) << square[2].first << " " << square[2].second;
  }
}

TEST(PointInsideCoverage, MercatorMapsUseTheMercatorOrdinate) {
  // Between 60 and 40 degrees north the Mercator ordinate of 40 lies about
  // 410 units below the plain one at 1000 units per degree.
  auto build = [](uint8_t projection) {
    auto map = MapBuilder().Area(0, kCoverageTypeCode, Square(0, 20300, 100, 20500)).Build();
    map->West = 0.0;
    map->North = 60.0;
    map->CentreLat = 50.0;
    map->UnitsPerDegree = 1000;
    UpdateScaleParameters(*map);
    map->Projection = projection;
    map->UnitsPerPixel = 1.0;
    return map;
  };
  EXPECT_EQ(PointInsideCoverage(*build(MercatorProjection), 0.05, 40.0), 1);
  EXPECT_EQ(PointInsideCoverage(*build(PlainProjection), 0.05, 40.0), 0);
}

TEST(PointInsideCoverage, LevelWithoutCoverageFallsBackToTheHighestLevelWithSome) {
  auto map = MapBuilder()
                 .Area(0, kCoverageTypeCode, Square(0, 0, 100, 100))
                 .Poi(1, 0x2f00, 10, 10)
                 .Area(2, kCoverageTypeCode, Square(100, 0, 200, 100))
                 .Poi(3, 0x2f00, 10, 10)
                 .Build();
  SetPlainView(*map);
  const double inLevel0 = 37.1;  // pixel x 50
  const double inLevel2 = 37.3;  // pixel x 150
  struct Case {
    int32_t currentLevel;
    uint8_t at0, at2;
  } cases[] = {
      {0, 1, 0},  // its own coverage
      {1, 0, 1},  // none on 1: the walk from the top finds level 2
      {3, 0, 1},  // none on 3: level 2 again, below the view's level
      {2, 0, 1},
      {7, 0, 1},  // above HighestLevel: lowered to 3, then the walk
  };
  for (const auto& c : cases) {
    map->CurrentLevel = c.currentLevel;
    EXPECT_EQ(PointInsideCoverage(*map, inLevel0, 55.95), c.at0) << c.currentLevel;
    EXPECT_EQ(PointInsideCoverage(*map, inLevel2, 55.95), c.at2) << c.currentLevel;
  }
}

TEST(PointInsideCoverage, NoAnswerWithoutScaleOrWithoutCoverage) {
  auto covered = MapBuilder().Area(0, kCoverageTypeCode, Square(0, 0, 100, 100)).Build();
  SetPlainView(*covered);
  covered->UnitsPerPixel = 0.0;
  EXPECT_EQ(PointInsideCoverage(*covered, 37.1, 55.95), 2);

  auto bare = MapBuilder().Area(0, 0x1, Square(0, 0, 100, 100)).Build();
  SetPlainView(*bare);
  EXPECT_EQ(PointInsideCoverage(*bare, 37.1, 55.95), 2);

  MapContext empty;  // no objects: levels 100 to 0, as a text map leaves them
  empty.LowestLevel = 100;
  empty.HighestLevel = 0;
  SetPlainView(empty);
  EXPECT_EQ(PointInsideCoverage(empty, 37.1, 55.95), 2);
}

TEST(PointInsideCoverage, EntriesThatNameNoRecordArePassedOver) {
  auto map = MapBuilder()
                 .Area(0, kCoverageTypeCode, Square(0, 0, 100, 100))
                 .Area(0, kCoverageTypeCode, Square(0, 0, 100, 100))
                 .Build();
  SetPlainView(*map);
  for (int32_t offset : {-1, 9999, map->AreaWords[0] - 3}) {
    map->Coverage[0][0] = offset;
    map->Coverage[0][1] = offset;
    EXPECT_EQ(PointInsideCoverage(*map, 37.1, 55.95), 0) << offset;
  }
  map->Coverage[0][1] = 15;  // the second record
  EXPECT_EQ(PointInsideCoverage(*map, 37.1, 55.95), 1);
}

}  // namespace
}  // namespace brinvel
