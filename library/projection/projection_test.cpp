// Tests of the scale parameters and the single-point conversions between
// degrees and pixels.
#include "projection/projection.h"
#include "projection/view.h"
#include "testing/map_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brinvel {
namespace {

// k at the int32 maximum; the first test takes ThresholdUnit as k x 1e-7 = 214.7483647 from it.
constexpr int32_t kLargestK = 2147483647;
// Metres of one degree as the scale constant 282.2157 takes them (about 111318.85).
const double kMetresPerDegree = 1e7 * M_PI / 282.2157;
// NaN and the infinities feed the zoom refusals, which UsableZoom rejects along with zero and
// negatives.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The Mercator ordinate in a form that shares nothing with the library's.
double ReferenceMercator(double degrees) { return std::asinh(std::tan(degrees * M_PI / 180.0)); }

// Pins every one of the thirteen thresholds to an exact integer, so any change in how they are
// multiplied or truncated shows up here.
TEST(ScaleParameters, LargestGridGivesThresholdsOfItsUnit) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, kLargestK, 37.0, 56.0, 38.0, 55.0, PlainProjection);
  EXPECT_NEAR(map.ThresholdUnit, 214.7483647, 1e-9);
  EXPECT_NEAR(map.BaseScale, 214.7483647 * 282.2157, 1e-7);
  const int32_t expected[kZoomThresholdCount] = {10737418, 9663676, 5368709, 3221225, 2362232,
                                                 536870,   161061,  75161,   16106,   8589,
                                                 6442,     4294,    2147};
  for (int i = 0; i < kZoomThresholdCount; ++i) EXPECT_EQ(map.ZoomThresholds[i], expected[i]) << i;
  // The view right after an open: origin 0, zoom 1, k x 1e-7 x 282.2157 / pi.
  EXPECT_NEAR(map.UnitsPerPixel, 19291.2852652663497, 1e-9);
  EXPECT_EQ(map.OriginX, 0);
  EXPECT_EQ(map.OriginY, 0);
  EXPECT_EQ(map.Zoom, 1.0);
  // k cancels to the same 19291.285 at zoom 1: kMetresPerDegree is 1e7 x pi / 282.2157, so k /
  // kMetresPerDegree = k x 282.2157 / (1e7 x pi).
  EXPECT_NEAR(map.UnitsPerMetre, kLargestK / kMetresPerDegree, 1e-7);
}

// NaN fails both limit comparisons, so it is caught first; -2.9 goes toward zero to -2, not down
// to -3.
TEST(TruncSaturating, SaturatesAtTheLimitsAndGivesZeroForNaN) {
  EXPECT_EQ(TruncSaturating(std::nan("")), 0);
  EXPECT_EQ(TruncSaturating(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(TruncSaturating(-1e300), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(TruncSaturating(-2.9), -2);
}

TEST(ScaleParameters, ThresholdsTruncateTheExtendedProduct) {
  // At these k the first threshold is an exact integer on paper; the extended
  // products land on one side of it and plain doubles on the other (they
  // would give 7923, 102952, 110870 and 166303).
  struct Case {
    int32_t k;
    int32_t first;
    int32_t third;
  };
  // The first threshold is 50000 times ThresholdUnit in the table above (214.7483647 x 50000 =
  // 10737418.2), so 1584800 gives 0.15848 x 50000 = 7924 and 0.15848 x 25000 = 3962, both exact on
  // paper.
  const Case cases[] = {
      {1584800, 7924, 3962}, {20590400, 102951, 51475}, {22174200, 110871, 55435}, {33260800, 166304, 83152}};
  for (const Case& c : cases) {
    MapContext map;
    testing::MapBuilder::SetGrid(map, c.k, 37.0, 56.0, 38.0, 55.0, PlainProjection);
    EXPECT_EQ(map.ZoomThresholds[0], c.first) << c.k;
    EXPECT_EQ(map.ZoomThresholds[2], c.third) << c.k;
  }
}

// The map's centre cosine, or a cosine given in its place (any value is
// taken as given); every cosine-derived field follows the one in force.
TEST(ScaleParameters, CosineOfTheCentreOrTheOneGiven) {
  struct Case {
    bool given;
    double cosine;
    double expectedCos;
  };
  const double computed = std::cos(50.0 * M_PI / 180.0);
  // Given cosines are stored unchanged, even negative ones, so UnitsPerDegreeX for -0.5 is 1000 x
  // -0.5 = -500.
  const Case cases[] = {{false, 0.0, computed}, {true, 1.0, 1.0}, {true, 0.25, 0.25}, {true, -0.5, -0.5}};
  for (const Case& c : cases) {
    MapContext map;
    map.UnitsPerDegree = 1000;
    map.CentreLat = 50.0;
    map.North = 51.0;
    if (c.given) {
      UpdateScaleParametersWithCosine(map, c.cosine);
    } else {
      UpdateScaleParameters(map);
    }
    EXPECT_NEAR(map.CentreCos, c.expectedCos, 1e-15) << c.cosine;
    EXPECT_NEAR(map.UnitsPerDegreeX, 1000 * c.expectedCos, 1e-12) << c.cosine;
    EXPECT_NEAR(map.MercatorCos, c.expectedCos * 180.0 / M_PI, 1e-13) << c.cosine;
    EXPECT_NEAR(map.MercatorUnits, 1000 * c.expectedCos * 180.0 / M_PI, 1e-10) << c.cosine;
    // NorthOrdinate depends only on North, so it is the same in every case.
    EXPECT_NEAR(map.NorthOrdinate, ReferenceMercator(51.0), 1e-14) << c.cosine;
  }
}

// Projection 7 is neither plain nor Mercator, yet NorthOrdinate is still filled, and the view
// fields set beforehand must survive the update.
TEST(ScaleParameters, ComputedWhateverTheProjectionAndViewUntouchedByUpdate) {
  MapContext map;
  map.UnitsPerDegree = 5000;
  map.CentreLat = 10.0;
  map.North = 11.0;
  map.Projection = 7;
  map.UnitsPerPixel = 3.0;
  map.OriginX = 12;
  map.Zoom = 4.0;
  UpdateScaleParameters(map);
  EXPECT_NEAR(map.NorthOrdinate, ReferenceMercator(11.0), 1e-14);
  EXPECT_EQ(map.UnitsPerPixel, 3.0);
  EXPECT_EQ(map.OriginX, 12);
  EXPECT_EQ(map.Zoom, 4.0);
}

// GeoToPixel measures from West and North and ignores OriginX, OriginY, UnitsPerPixel and Zoom, so
// the corner maps to 0 whatever these hold.
TEST(GeoToPixel, CornerOfTheBoxIsTheOriginWhateverTheView) {
  for (uint8_t projection : {uint8_t{PlainProjection}, uint8_t{MercatorProjection}}) {
    MapContext map;
    testing::MapBuilder::SetGrid(map, kLargestK, 37.3, 55.9, 37.9, 55.5, projection);
    map.OriginX = 400;
    map.OriginY = -300;
    map.UnitsPerPixel = 12.5;
    map.Zoom = 7.0;
    double x = 99, y = 99;
    ASSERT_TRUE(GeoToPixel(map, x, y, 3.0, map.West, map.North)) << int(projection);
    EXPECT_EQ(x, 0.0);
    if (projection == PlainProjection) {
      EXPECT_EQ(y, 0.0);
    } else {
      // The north ordinate uses a radian factor that differs in its last bits.
      EXPECT_NEAR(y, 0.0, 1e-6);
    }
  }
}

// With plain projection, x = (lon - West) x k x cos / (k / kMetresPerDegree / zoom), so k cancels:
// 0.5 x cos x 111318.85 x 0.02.
TEST(GeoToPixel, OneDegreeIsTheMetresOfADegreeTimesZoom) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 1000000, 10.0, 60.0, 12.0, 59.0, PlainProjection);
  const double zoom = 0.02;
  double x = 0, y = 0;
  ASSERT_TRUE(GeoToPixel(map, x, y, zoom, 10.5, 59.75));
  EXPECT_NEAR(x, 0.5 * map.CentreCos * kMetresPerDegree * zoom, 1e-6);
  // 0.25 x 111318.85 x 0.02 is about 556.6 pixels.
  EXPECT_NEAR(y, 0.25 * kMetresPerDegree * zoom, 1e-6);

  // Mercator rows are MercatorUnits x (NorthOrdinate - ordinate(lat)) over the same divisor, with
  // MercatorUnits = k x cos x 180 / pi.
  map.Projection = MercatorProjection;
  ASSERT_TRUE(GeoToPixel(map, x, y, zoom, 10.5, 59.75));
  const double rows = map.CentreCos * 180.0 / M_PI * (ReferenceMercator(60.0) - ReferenceMercator(59.75));
  EXPECT_NEAR(y, rows * kMetresPerDegree * zoom, 1e-6);
}

TEST(GeoToPixel, RefusalsLeaveTheOutputsAsTheyAre) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 1000000, 10.0, 60.0, 12.0, 59.0, PlainProjection);
  // Each of these zooms returns before anything is written.
  for (double zoom : {0.0, -1.0, kNaN, kInf, -kInf}) {
    double x = 99, y = 99;
    EXPECT_FALSE(GeoToPixel(map, x, y, zoom, 11.0, 59.5)) << zoom;
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 99);
  }
  // A map with k = 0 has no metres per unit: nothing written.
  MapContext flat;
  testing::MapBuilder::SetGrid(flat, 0, 10.0, 60.0, 12.0, 59.0, PlainProjection);
  double x = 99, y = 99;
  EXPECT_FALSE(GeoToPixel(flat, x, y, 1.0, 11.0, 59.5));
  EXPECT_EQ(x, 99);
  EXPECT_EQ(y, 99);
  // An unknown projection writes x only.
  map.Projection = 2;
  EXPECT_FALSE(GeoToPixel(map, x, y, 1.0, 11.0, 59.5));
  EXPECT_NE(x, 99);
  EXPECT_EQ(y, 99);
}

TEST(PixelToGeo, OriginOfTheViewIsTheNorthWestCorner) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 3000000, 29.5, 60.1, 30.7, 59.6, PlainProjection);
  int32_t level = 0;
  // PixelToGeo subtracts the origin, so pixel (250, -75) gives offsets of exactly 0 and returns
  // West and North unchanged.
  ASSERT_TRUE(SetParameters(map, 250, -75, 0.3, level, 5000));
  double lon = 0, lat = 0;
  ASSERT_TRUE(PixelToGeo(map, lon, lat, 250, -75));
  EXPECT_EQ(lon, map.West);
  EXPECT_EQ(lat, map.North);
}

// The same zoom on both sides makes UnitsPerPixel = BaseScale / (zoom x pi) equal the divisor
// UnitsPerMetre / zoom; origin 0 is needed because GeoToPixel ignores it.
TEST(PixelToGeo, InvertsGeoToPixelAtTheViewsZoomInBothProjections) {
  for (uint8_t projection : {uint8_t{PlainProjection}, uint8_t{MercatorProjection}}) {
    MapContext map;
    testing::MapBuilder::SetGrid(map, 3000000, 29.5, 60.1, 30.7, 59.6, projection);
    int32_t level = 0;
    const double zoom = 0.05;
    ASSERT_TRUE(SetParameters(map, 0, 0, zoom, level, 5000));
    for (double lon : {29.5, 30.0, 30.7}) {
      for (double lat : {60.1, 59.8, 59.6}) {
        double x = 0, y = 0;
        ASSERT_TRUE(GeoToPixel(map, x, y, zoom, lon, lat));
        double backLon = 0, backLat = 0;
        ASSERT_TRUE(PixelToGeo(map, backLon, backLat, x, y));
        EXPECT_NEAR(backLon, lon, 1e-9) << int(projection);
        EXPECT_NEAR(backLat, lat, 1e-9) << int(projection);
      }
    }
  }
}

// A zero UnitsPerPixel refuses before writing; an unknown projection still gets the longitude,
// which comes first.
TEST(PixelToGeo, RefusesWithoutAViewAndWritesOnlyLongitudeForUnknownProjection) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 3000000, 29.5, 60.1, 30.7, 59.6, PlainProjection);
  map.UnitsPerPixel = 0.0;
  double lon = 99, lat = 99;
  EXPECT_FALSE(PixelToGeo(map, lon, lat, 10, 10));
  EXPECT_EQ(lon, 99);
  EXPECT_EQ(lat, 99);
  map.UnitsPerPixel = 10.0;
  map.Projection = 3;
  EXPECT_FALSE(PixelToGeo(map, lon, lat, 10, 10));
  EXPECT_NE(lon, 99);
  EXPECT_EQ(lat, 99);
}

// Forward ignores OriginY; backward subtracts it, so row + 40 inverts the forward row, and row 40
// gives offset 0 and North, 60.1.
TEST(MercatorOrdinate, InverseTakesOffTheViewOrigin) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 3000000, 29.5, 60.1, 30.7, 59.6, MercatorProjection);
  map.OriginY = 40;
  const double u = 25.0;
  const double row = MercatorOrdinate(map, true, 59.9, u);
  EXPECT_GT(row, 0.0);
  EXPECT_NEAR(MercatorOrdinate(map, false, row + 40, u), 59.9, 1e-9);
  EXPECT_NEAR(MercatorOrdinate(map, false, 40, u), 60.1, 1e-12);
}

}  // namespace
}  // namespace brinvel
