// Tests of truncation to the grid, the grid scale of a box, and the
// conversions between degrees and grid units in both projections.
#include "projection/map_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "projection/projection.h"
#include "testing/map_builder.h"

namespace brinvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The Mercator ordinate in a form that shares nothing with the library's.
double ReferenceMercator(double degrees) { return std::asinh(std::tan(degrees * M_PI / 180.0)); }

TEST(TruncToGrid, TruncatesTowardZeroAndKeepsLow32Bits) {
  struct Case {
    double value;
    int32_t expected;
  };
  const Case cases[] = {
      {0.4, 0},
      {-0.4, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483647.9, 2147483647},
      {2147483648.0, std::numeric_limits<int32_t>::min()},
      {4294967296.0 + 5.0, 5},
      {-4294967297.0, -1},
      {3e9, -1294967296},
      {-9223372036854775808.0, 0},  // the smallest int64 itself
      {1e19, 0},
      {-1e19, 0},
      {kNaN, 0},
      {kInf, 0},
      {-kInf, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncToGrid(c.value), c.expected) << c.value;
    EXPECT_EQ(TruncToGrid(static_cast<long double>(c.value)), c.expected) << c.value;
  }
}

TEST(TruncToGrid, LongDoubleKeepsValuesThatADoubleWouldRound) {
  // 2^63 - 1 exists only in extended precision; as a double it would be 2^63.
  EXPECT_EQ(TruncToGrid(9223372036854775807.0L), -1);
  EXPECT_EQ(TruncToGrid(9223372036854775808.0L), 0);
  EXPECT_EQ(TruncToGrid(4294967298.75L), 2);
}

TEST(UnitsPerDegreeOfBox, LargerExtentDividesTheInt32LimitTruncated) {
  struct Case {
    double width, height;
    int32_t k;
  } cases[] = {
      {0.5, 0.9, 2147483647}, {1.0, 0.5, 2147483647}, {1.0, 1.0, 2147483647}, {2.0, 0.5, 1073741823},
      {0.5, 2.0, 1073741823}, {3.0, 3.0, 715827882},  {1.5, 1.2, 1431655764}, {0.0, 0.0, 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(UnitsPerDegreeOfBox(c.width, c.height), c.k) << c.width << " " << c.height;
}

// The grid scale step as the text reader's scan pass and the merge each
// wrote it before they shared UnitsPerDegreeOfBox(box, cosine, factor): the
// scan pass with the map's centre cosine and Mercator factor in extended
// precision, the merge with both in double and std::max.
int32_t ScanPassScale(const GeoBox& box) {
  MapContext map;
  map.West = box.west, map.South = box.south, map.East = box.east, map.North = box.north;
  map.CentreLat = (map.North + map.South) * 0.5;
  map.UnitsPerDegree = 0;
  UpdateScaleParameters(map);
  const double width = (map.East - map.West) * map.CentreCos;
  double height = map.North - map.South;
  const double mercator = map.MercatorCos * (MercatorY(map.North) - MercatorY(map.South));
  if (mercator > height) height = mercator;
  return UnitsPerDegreeOfBox(width, height);
}

int32_t MergeScale(const GeoBox& box) {
  const double cosine = std::cos((box.north + box.south) * (kPi / 360.0));
  const double width = (box.east - box.west) * cosine;
  const double height = std::max(box.north - box.south,
                                 cosine * (180.0 / kPi) * (MercatorY(box.north) - MercatorY(box.south)));
  return UnitsPerDegreeOfBox(width, height);
}

// Every stored grid depends on k to the unit, so the shared step must give
// each caller exactly what its own formula gave. The last rows are boxes on
// which the two callers' cosines, or the two precisions of the Mercator
// factor, part by one unit of k: the step must take both from its caller.
TEST(UnitsPerDegreeOfBox, SharedStepKeepsEachCallersScale) {
  enum Parts { kSame, kByCosine, kByFactor };
  struct Case {
    const char* what;
    GeoBox box;
    Parts parts;
  };
  const Case cases[] = {
      {"tiny", {37.61, 55.75, 37.6100001, 55.7500001}, kSame},
      {"one degree each way", {10.0, 50.0, 11.0, 51.0}, kSame},
      {"one degree on the equator", {0.0, -0.5, 1.0, 0.5}, kSame},
      {"a point", {20.0, 60.0, 20.0, 60.0}, kSame},
      {"Mercator decides", {10.0, 70.0, 10.1, 71.0}, kSame},
      {"near the north pole", {-20.0, 88.0, 40.0, 89.9}, kSame},
      {"near the south pole", {100.0, -89.9, 101.0, -85.0}, kSame},
      {"across the date line", {-179.9, -10.0, 179.9, 10.0}, kSame},
      {"the whole earth", {-180.0, -89.9, 180.0, 89.9}, kSame},
      {"the width, by cosine", {0.0, 42.75, 29.363133628032621, 43.25}, kByCosine},
      {"the height, by cosine", {0.0, 41.25, 0.5, 44.500000007598246}, kByCosine},
      {"the height, by factor", {0.0, 40.875, 0.5, 44.375000009145673}, kByFactor},
  };
  for (const Case& c : cases) {
    MapContext map;
    map.CentreLat = (c.box.north + c.box.south) * 0.5;
    UpdateScaleParameters(map);
    const int32_t scan = UnitsPerDegreeOfBox(c.box, map.CentreCos, map.MercatorCos);
    EXPECT_EQ(scan, ScanPassScale(c.box)) << c.what;
    const double cosine = std::cos((c.box.north + c.box.south) * (kPi / 360.0));
    const int32_t merge = UnitsPerDegreeOfBox(c.box, cosine, cosine * (180.0 / kPi));
    EXPECT_EQ(merge, MergeScale(c.box)) << c.what;

    switch (c.parts) {
      case kSame:
        EXPECT_EQ(scan, merge) << c.what;
        break;
      case kByCosine:
        EXPECT_NE(scan, merge) << c.what;
        break;
      case kByFactor:  // the scan pass's cosine with a factor formed in double
        EXPECT_NE(UnitsPerDegreeOfBox(c.box, map.CentreCos, map.CentreCos * (180.0 / kPi)), scan) << c.what;
        break;
    }
  }
}

TEST(MercatorY, MatchesTheOrdinateOfTheSphere) {
  for (double phi : {-80.0, -45.0, -1.0, 0.0, 0.5, 30.0, 45.0, 60.0, 85.0}) {
    EXPECT_NEAR(MercatorY(phi), ReferenceMercator(phi), 1e-14) << phi;
  }
}

TEST(GeoToGrid, TruncatesFractionsOfAUnitTowardZero) {
  // k = 1000 and cosine 1: one grid unit is 0.001 degree.
  struct Case {
    double lon, lat;
    int32_t x, y;
  };
  const Case cases[] = {
      {20.0 - 0.0004, 60.0, 0, 0},        // 0.4 unit west of the box: 0, not -1
      {20.0 + 0.0029, 60.0, 2, 0},        // 2.9 units east: 2
      {20.0, 60.0 + 0.0004, 0, 0},        // 0.4 unit north of the box
      {20.0, 60.0 - 0.0029, 0, 2},        // 2.9 units south
      {20.0 - 0.0029, 60.0 + 0.0029, -2, -2},
      {21.5, 59.25, 1500, 750},
  };
  for (const Case& c : cases) {
    for (uint8_t projection : {uint8_t{0}, uint8_t{2}}) {  // codes other than 1 read as plain
      const TargetGrid onto(MapGrid{.k = 1000, .cosine = 1.0, .west = 20.0, .north = 60.0, .projection = projection});
      int32_t x = 99, y = 99;
      GeoToGrid(c.lon, c.lat, onto, &x, &y);
      EXPECT_EQ(x, c.x) << c.lon << " " << c.lat;
      EXPECT_EQ(y, c.y) << c.lon << " " << c.lat;
    }
  }
}

TEST(GeoToGrid, LongitudeScaledByCosineAndMercatorLatitude) {
  const int32_t k = 100000;
  const double c = 0.5;
  const TargetGrid onto(MapGrid{.k = k, .cosine = c, .west = 30.0, .north = 60.0, .projection = MercatorProjection});
  int32_t x = 0, y = 0;
  GeoToGrid(31.0, 58.0, onto, &x, &y);
  EXPECT_EQ(x, 50000);
  const double expectedY = k * c * 180.0 / M_PI * (ReferenceMercator(60.0) - ReferenceMercator(58.0));
  EXPECT_NEAR(y, expectedY, 1.0);
  double exactX = 0, exactY = 0;
  GeoToGridExact(31.0, 58.0, onto, &exactX, &exactY);
  EXPECT_NEAR(exactY, expectedY, 1e-6);
  EXPECT_EQ(y, static_cast<int32_t>(exactY));
}

TEST(GeoToGrid, EveryStepRoundsOnItsOwn) {
  // Points of maps on the largest grid whose words move by one unit when the
  // conversion takes a shortcut: k x cosine formed first (as the map's
  // UnitsPerDegreeX), the map's MercatorUnits for k x the Mercator factor,
  // k x the factor formed in double, the factor itself formed in double, the
  // map's NorthOrdinate standing in for MercatorY(north), or k multiplied
  // into north and latitude apart.
  struct Case {
    const char* trap;
    double west, north, east, south, lon, lat;
    uint8_t projection;
    int32_t x, y;
  };
  const Case cases[] = {
      {"UnitsPerDegreeX", 5.408834, 49.803494, 6.057892, 48.900661, 5.540686, 48.996458, PlainProjection,
       184446481, 1733096612},
      {"MercatorUnits", 5.024510, 50.185262, 5.721736, 49.927498, 5.499424, 50.140142, MercatorProjection,
       654790735, 97109827},
      {"k x factor in double", 5.073349, 50.071757, 5.437631, 49.156108, 5.198049, 49.369268, MercatorProjection,
       173511217, 1511928260},
      {"factor in double", 5.468166, 50.128608, 6.085691, 49.428950, 5.881758, 50.000215, MercatorProjection,
       573535156, 277360511},
      {"NorthOrdinate", 5.143761, 50.327899, 5.975510, 49.426334, 5.474421, 50.309096, MercatorProjection,
       457600676, 40752857},
      {"k x north - k x lat", 5.528199, 50.335645, 6.036255, 49.706781, 5.835836, 49.883679, PlainProjection,
       424467294, 970589593},
  };
  for (const Case& c : cases) {
    MapContext map;
    testing::MapBuilder::SetGrid(map, kLargestUnitsPerDegree, c.west, c.north, c.east, c.south, c.projection);
    int32_t x = 0, y = 0;
    GeoToGrid(c.lon, c.lat, TargetGrid(GridOf(map)), &x, &y);
    EXPECT_EQ(x, c.x) << c.trap;
    EXPECT_EQ(y, c.y) << c.trap;
  }
}

TEST(GridToGeo, InvertsGeoToGridInBothProjections) {
  for (uint8_t projection : {uint8_t{PlainProjection}, uint8_t{MercatorProjection}}) {
    MapContext map;
    testing::MapBuilder::SetGrid(map, 2000000, 36.5, 56.2, 38.1, 55.1, projection);
    const TargetGrid onto(GridOf(map));
    for (double lon : {36.5, 37.123456, 38.1}) {
      for (double lat : {56.2, 55.654321, 55.1}) {
        double gx = 0, gy = 0;
        GeoToGridExact(lon, lat, onto, &gx, &gy);
        double backLon = 0, backLat = 0;
        GridToGeo(map, gx, gy, &backLon, &backLat);
        EXPECT_NEAR(backLon, lon, 1e-9) << int(projection);
        EXPECT_NEAR(backLat, lat, 1e-9) << int(projection);
      }
    }
  }
}

}  // namespace
}  // namespace brinvel
