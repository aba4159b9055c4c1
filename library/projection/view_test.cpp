// Tests of the view of a map: SetParameters and its level choice, the scale
// and drawing levels, the view's grid windows, and the library-wide default
// projection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "projection/projection.h"
#include "projection/view.h"
#include "testing/style_tables_guard.h"
#include "testing/map_builder.h"

namespace brinvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct LevelCase {
  int32_t lowest, highest, levelCount;
  int32_t scales[4];
  int32_t requested;
  double scale;
  int32_t expectedLevel;
  uint8_t expectedAllLevels;
};

TEST(SetParameters, ChoosesTheLevel) {
  const LevelCase cases[] = {
      // A manual level is taken as asked, even outside the map's range.
      {0, 2, 3, {120, 2000, 20000, 0}, 5, 10000, 5, 0},
      {0, 2, 3, {120, 2000, 20000, 0}, 0, 10000, 0, 0},
      {0, 2, 3, {120, 2000, 20000, 0}, 9, 10000, 9, 0},
      // One level only: that level, no automatic choice.
      {2, 2, 3, {120, 2000, 20000, 0}, -1, 10000, 2, 0},
      {2, 2, 3, {120, 2000, 20000, 0}, 10, 10000, 2, 0},
      // Automatic: the highest level whose denominator does not exceed the scale.
      {0, 2, 3, {120, 2000, 20000, 0}, -1, 10000, 1, 1},
      {0, 2, 3, {120, 2000, 20000, 0}, -1, 50000, 2, 1},
      {0, 2, 3, {120, 2000, 20000, 0}, -1, 100, 0, 1},
      {0, 2, 3, {120, 2000, 20000, 0}, -1, 2000, 1, 1},
      // Kept within the map's range.
      {1, 2, 4, {120, 500, 2000, 20000}, -1, 30000, 2, 1},
      {1, 2, 4, {120, 500, 2000, 20000}, -1, 200, 1, 1},
      // No declared level qualifies: the lowest level.
      {1, 3, 0, {0, 0, 0, 0}, -1, 1e9, 1, 1},
      {1, 3, -4, {0, 0, 0, 0}, 12, 1e9, 1, 1},
      {1, 3, 3, {10, 20, 30, 0}, -1, kNaN, 1, 1},
      // A count read from a file may be anything: the extremes look at no
      // entry beyond the ten, and none at all below 1.
      {1, 3, std::numeric_limits<int32_t>::min(), {10, 20, 30, 40}, -1, 1e9, 1, 1},
      {0, 1, std::numeric_limits<int32_t>::min(), {120, 500, 0, 0}, -1, 1000, 0, 1},
      {1, 3, std::numeric_limits<int32_t>::max(), {10, 20, 30, 40}, -1, 1e9, 3, 1},
      // Levels 4 to 9 keep the start value of a fresh map: counted, never chosen.
      {0, 3, std::numeric_limits<int32_t>::max(), {10, 20, 30, 40}, -1, 25, 1, 1},
      // A map without objects (lowest 100, highest 0) still gets a level of the arrays.
      {100, 0, 1, {0, 0, 0, 0}, -1, 5000, 0, 1},
      {100, 0, 0, {0, 0, 0, 0}, -1, 5000, 0, 1},
  };
  for (const LevelCase& c : cases) {
    MapContext map;
    testing::MapBuilder::SetGrid(map, 1000000, 37.0, 56.0, 38.0, 55.0, PlainProjection);
    map.LowestLevel = c.lowest;
    map.HighestLevel = c.highest;
    map.LevelCount = c.levelCount;
    for (int i = 0; i < 4; ++i) map.LevelScales[i] = c.scales[i];
    map.AllLevels = 7;
    map.CurrentLevel = 4;
    int32_t level = c.requested;
    EXPECT_TRUE(SetParameters(map, 3, 4, 1.5, level, c.scale));
    const bool manual = c.requested >= 0 && c.requested <= 9;
    EXPECT_EQ(level, manual ? c.requested : c.expectedLevel) << c.requested << " " << c.scale;
    EXPECT_EQ(map.CurrentLevel, c.expectedLevel) << c.requested << " " << c.scale;
    EXPECT_EQ(map.AllLevels, c.expectedAllLevels) << c.requested << " " << c.scale;
  }
}

TEST(SetParameters, LooksAtNoMoreThanTenLevelScales) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 1000000, 37.0, 56.0, 38.0, 55.0, PlainProjection);
  map.LowestLevel = 0;
  map.HighestLevel = 9;
  map.LevelCount = 1000;
  for (int i = 0; i < kLevels; ++i) map.LevelScales[i] = 100 * (i + 1);
  int32_t level = -1;
  EXPECT_TRUE(SetParameters(map, 0, 0, 1.0, level, 1e9));
  EXPECT_EQ(level, 9);
  level = -1;
  EXPECT_TRUE(SetParameters(map, 0, 0, 1.0, level, 450));
  EXPECT_EQ(level, 3);
}

TEST(SetParameters, StoresTheView) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 2147483647, 37.0, 56.0, 38.0, 55.0, PlainProjection);
  int32_t level = 1;
  ASSERT_TRUE(SetParameters(map, -20, 35, 0.25, level, 1000));
  EXPECT_EQ(map.OriginX, -20);
  EXPECT_EQ(map.OriginY, 35);
  EXPECT_EQ(map.Zoom, 0.25);
  EXPECT_NEAR(map.UnitsPerPixel, 19291.2852652663497 * 4, 1e-8);
}

TEST(SetParameters, ZeroGridStoresTheViewButReportsFalse) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 0, 37.0, 56.0, 38.0, 55.0, PlainProjection);
  int32_t level = 3;
  EXPECT_FALSE(SetParameters(map, 5, 6, 2.0, level, 1000));
  EXPECT_EQ(map.UnitsPerPixel, 0.0);
  EXPECT_EQ(map.OriginX, 5);
  EXPECT_EQ(map.CurrentLevel, 3);
}

TEST(SetParameters, ZoomThatIsNotPositiveLeavesTheViewAlone) {
  for (double zoom : {0.0, -0.5, kNaN, kInf, -kInf}) {
    MapContext map;
    testing::MapBuilder::SetGrid(map, 1000000, 37.0, 56.0, 38.0, 55.0, PlainProjection);
    map.CurrentLevel = 2;
    const double unitsPerPixel = map.UnitsPerPixel;
    int32_t level = -1;
    EXPECT_FALSE(SetParameters(map, 10, 10, zoom, level, 1000)) << zoom;
    EXPECT_EQ(map.UnitsPerPixel, unitsPerPixel);
    EXPECT_EQ(map.OriginX, 0);
    EXPECT_EQ(map.Zoom, 1.0);
    EXPECT_EQ(map.CurrentLevel, 2);
    EXPECT_EQ(level, -1);
  }
}

TEST(ScaleLevel, CountsLeadingThresholdsNotBelowUnitsPerPixel) {
  struct Case {
    double unitsPerPixel;
    uint8_t allLevels;
    int scaleLevel;
    int drawingLevel;
  };
  // Thresholds of k = 2147483647: 10737418, 9663676, ..., 4294, 2147.
  const Case cases[] = {
      {1e9, 0, 1, 1},            // coarser than every threshold: still 1
      {10737418.0, 0, 1, 1},     // equal to the first threshold
      {10737418.5, 0, 1, 1},
      {9663676.0, 0, 2, 2},
      {19291.28, 0, 8, 8},       // the view right after an open
      {4295.0, 0, 11, 11},
      {4294.0, 0, 12, 12},
      {2147.0, 0, 13, 13},
      {0.5, 0, 13, 13},
      {kNaN, 0, 1, 1},
      {19291.28, 1, 8, 20},
      {1e9, 3, 1, 20},
  };
  MapContext map;
  testing::MapBuilder::SetGrid(map, 2147483647, 37.0, 56.0, 38.0, 55.0, PlainProjection);
  for (const Case& c : cases) {
    map.UnitsPerPixel = c.unitsPerPixel;
    map.AllLevels = c.allLevels;
    EXPECT_EQ(ScaleLevel(map), c.scaleLevel) << c.unitsPerPixel;
    EXPECT_EQ(DrawingLevel(map), c.drawingLevel) << c.unitsPerPixel;
  }
}

TEST(ScaleLevel, StopsAtTheFirstSmallerThreshold) {
  MapContext map;
  const int32_t thresholds[kZoomThresholdCount] = {900, 800, 10, 700, 600, 500, 400,
                                                   300, 200, 100, 50,  20,  5};
  for (int i = 0; i < kZoomThresholdCount; ++i) map.ZoomThresholds[i] = thresholds[i];
  map.UnitsPerPixel = 50.0;
  EXPECT_EQ(ScaleLevel(map), 2);
}

// The default projection is library-wide: each test starts from plain, and
// the guard puts back what the test found.
class DefaultProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { DefaultProjection = PlainProjection; }

 private:
  testing::StyleTablesGuard tables_;
};

TEST_F(DefaultProjectionTest, SetRefusesCodesAboveMercator) {
  uint8_t value = 1;
  EXPECT_TRUE(SetGetTypeProjections(value, true));
  for (uint8_t refused : {uint8_t{2}, uint8_t{3}, uint8_t{255}}) {
    value = refused;
    EXPECT_FALSE(SetGetTypeProjections(value, true)) << int(refused);
    value = 77;
    EXPECT_TRUE(SetGetTypeProjections(value, false));
    EXPECT_EQ(value, 1) << int(refused);
  }
  value = 0;
  EXPECT_TRUE(SetGetTypeProjections(value, true));
  value = 77;
  EXPECT_TRUE(SetGetTypeProjections(value, false));
  EXPECT_EQ(value, 0);
}

TEST_F(DefaultProjectionTest, ChangingItLeavesAnOpenMapAlone) {
  MapContext map;
  testing::MapBuilder::SetGrid(map, 1000000, 37.0, 56.0, 38.0, 55.0, PlainProjection);
  uint8_t value = 1;
  ASSERT_TRUE(SetGetTypeProjections(value, true));
  EXPECT_EQ(map.Projection, PlainProjection);
  double x = 0, y = 0;
  ASSERT_TRUE(GeoToPixel(map, x, y, 1.0, 37.5, 55.5));
  EXPECT_NEAR(y, 0.5 * 1e7 * M_PI / 282.2157, 1e-6);  // half a degree in plain metres
}

TEST(Outcode, CountsTheRightAndBottomEdgesAsOutside) {
  const GridWindow w{0, 0, 100, 80};
  EXPECT_EQ(Outcode(w, 50, 40), 0u);
  EXPECT_EQ(Outcode(w, -1, 40), kOutLeft);
  EXPECT_EQ(Outcode(w, 100, 40), kOutRight);
  EXPECT_EQ(Outcode(w, 50, 80), kOutBottom);
  EXPECT_EQ(Outcode(w, -1, -1), kOutLeft | kOutTop);
  EXPECT_EQ(Outcode(w, 101, 81), kOutRight | kOutBottom);
  EXPECT_EQ(Outcode(w, 0, 0), 0u);
  EXPECT_EQ(Outcode(w, 99, 79), 0u);
}

TEST(PixelToGrid, TruncatesTowardZeroAfterSubtractingTheOrigin) {
  EXPECT_EQ(PixelToGrid(7, 10, 2.5), -7);  // (7 - 10) x 2.5 = -7.5
  EXPECT_EQ(PixelToGrid(100, 10, 2.5), 225);
  EXPECT_EQ(PixelToGrid(3, 0, 0.9), 2);    // 2.7, not rounded to 3
  EXPECT_EQ(PixelToGrid(0, 3, 0.9), -2);   // -2.7, not floored to -3
  EXPECT_EQ(PixelToGrid(0, -2147483647 - 1, 1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(PixelToGrid(0, 0, kNaN), 0);
}

}  // namespace
}  // namespace brinvel
