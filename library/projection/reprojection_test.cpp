// Tests of re-projecting a whole map: where every point goes and what is
// left alone.
#include "projection/reprojection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "context/object_category.h"
#include "context/record_cursor.h"
#include "projection/projection.h"
#include "projection/view.h"
#include "testing/map_builder.h"

namespace brinvel {
namespace {

// A record of 7 + 2n words of the vertices given as x, y, x, y, ...
std::vector<int32_t> Record(int32_t code, const std::vector<int32_t>& xy) {
  testing::Points points;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back({xy[i], xy[i + 1]});
  return testing::RecordWords(code, points);
}

std::vector<int32_t> Poi(int32_t code, int32_t x, int32_t y) { return testing::RecordWords(code, {{x, y}}); }

// The objects of one level, stream by stream.
struct LevelContent {
  std::vector<std::vector<int32_t>> areas, details, polylines, pois;

  const std::vector<std::vector<int32_t>>& Of(ObjectCategory category) const {
    const std::vector<std::vector<int32_t>>* all[kCategoryCount] = {&areas, &details, &polylines, &pois};
    return *all[IndexOf(category)];
  }
};

// Box 37..38 E, 55..56 N on a grid of 10^6 units per degree; each level
// gets its content, and every count matches its stream.
std::unique_ptr<MapContext> BuildMap(uint8_t projection, const std::vector<LevelContent>& levels) {
  testing::MapBuilder builder;
  for (size_t l = 0; l < levels.size(); ++l) {
    for (ObjectCategory c : kAllCategories) {
      for (const std::vector<int32_t>& record : levels[l].Of(c)) builder.Record(c, int(l), record);
    }
  }
  auto map = builder.Build(testing::DisplayRecords::kAsGiven);
  map->UnitsPerDegree = 1000000;
  map->West = 37.0, map->East = 38.0, map->South = 55.0, map->North = 56.0;
  map->CentreLon = 37.5, map->CentreLat = 55.5;
  map->Projection = projection;
  UpdateScaleParameters(*map);
  ComputeZoomThresholds(*map);
  return map;
}

std::vector<int32_t> Words(const WordArray& stream, int32_t words) {
  return words > 0 ? std::vector<int32_t>(stream.get(), stream.get() + words) : std::vector<int32_t>();
}

// Word indices of every X that re-projection converts: the two box corners
// and the vertices of a 7 + 2n record, the point of a 9-word POI record.
std::vector<int32_t> PointIndices(const std::vector<int32_t>& words, RecordShape shape) {
  std::vector<int32_t> xs;
  RecordCursor records(words.data(), static_cast<int32_t>(words.size()), shape);
  while (records.Next() == RecordStep::Record) {
    const ObjectRecord& r = records.record();
    if (shape == RecordShape::FixedPoi) {
      xs.push_back(r.offset + kWordVertices);
      continue;
    }
    xs.push_back(r.offset + kWordMinX);
    xs.push_back(r.offset + kWordMaxX);
    for (int32_t v = 0; v < r.vertexCount; ++v) xs.push_back(r.offset + kWordVertices + 2 * v);
  }
  EXPECT_EQ(records.position(), static_cast<int64_t>(words.size()));
  return xs;
}

// The Mercator ordinate in a form that shares nothing with the library's.
double ReferenceMercator(double degrees) { return std::asinh(std::tan(degrees * M_PI / 180.0)); }

// Points west and north of the box (negative units) as well as inside it.
LevelContent Objects() {
  return {{Record(0x1, {-5000, -7000, 250000, 250000, 999999, 999999})},
          {Record(0x13, {123457, 654321, 123460, 654330, 123470, 654321})},
          {Record(0x0, {1, 100000, 500000, 750000}), Record(0x2, {-1, -3000, 3, 3000})},
          {Poi(0x2a00, 333333, 444444), Poi(0x2a00, -20, 900000)}};
}

TEST(ReprojectMap, PlainToMercatorOnItsOwnGridKeepsXMovesYAndResetsOnlyTheView) {
  // Level 0 lies below the lowest level and is visited all the same; level 3
  // lies above the highest and is not.
  const std::unique_ptr<MapContext> built = BuildMap(PlainProjection, {Objects(), Objects(), Objects(), Objects()});
  MapContext& map = *built;
  map.LowestLevel = 1;
  map.HighestLevel = 2;
  int32_t level = 2;
  ASSERT_TRUE(SetParameters(map, 40, -30, 3.0, level, 1000));
  map.AllLevels = 1;

  std::vector<std::vector<int32_t>> before;
  for (int l = 0; l < 4; ++l) {
    for (ObjectCategory c : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, c, l);
      before.push_back(Words(objects.stream, objects.words));
    }
  }
  const double cosine = map.CentreCos;
  const double baseScale = map.BaseScale;

  MapGrid mercator = GridOf(map);
  mercator.projection = MercatorProjection;
  ReprojectMap(map, mercator);

  EXPECT_EQ(map.Projection, MercatorProjection);
  EXPECT_EQ(map.UnitsPerDegree, 1000000);
  EXPECT_EQ(map.CentreCos, cosine);
  EXPECT_EQ(map.West, 37.0);
  EXPECT_EQ(map.East, 38.0);
  EXPECT_EQ(map.South, 55.0);
  EXPECT_EQ(map.North, 56.0);
  EXPECT_EQ(map.CentreLon, 37.5);
  EXPECT_EQ(map.CentreLat, 55.5);
  EXPECT_EQ(map.OriginX, 0);
  EXPECT_EQ(map.OriginY, 0);
  EXPECT_EQ(map.Zoom, 1.0);
  EXPECT_DOUBLE_EQ(map.UnitsPerPixel, baseScale / M_PI);
  EXPECT_EQ(map.CurrentLevel, 2);
  EXPECT_EQ(map.AllLevels, 1);

  const double unitsPerOrdinate = 1000000 * cosine * 180.0 / M_PI;
  size_t which = 0;
  for (int l = 0; l < 4; ++l) {
    for (ObjectCategory c : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, c, l);
      const std::vector<int32_t>& old = before[which++];
      const std::vector<int32_t> now = Words(objects.stream, objects.words);
      if (l == 3) {
        EXPECT_EQ(now, old) << "level above the highest";
        continue;
      }
      for (int32_t x : PointIndices(old, RecordShapeOf(c))) {
        const int32_t towardZero = old[x] - (old[x] > 0) + (old[x] < 0);
        EXPECT_TRUE(now[x] == old[x] || now[x] == towardZero) << l << " word " << x << ": " << old[x]
                                                              << " became " << now[x];
        const double lat = 56.0 - old[x + 1] / 1e6;
        const double y = unitsPerOrdinate * (ReferenceMercator(56.0) - ReferenceMercator(lat));
        EXPECT_NEAR(now[x + 1], y, 1.0) << l << " word " << x + 1;
        EXPECT_NE(now[x + 1], old[x + 1]) << l << " word " << x + 1;
      }
    }
  }
}

TEST(ReprojectMap, PointsLandOnTheNewGrid) {
  // Old grid: k = 1000, cosine 1, corner (20 E, 60 N): the point (1500, 750)
  // is 21.5 E, 59.25 N.
  struct Case {
    const char* what;
    int32_t newK;
    double newCos, newWest, newNorth;
    uint8_t newProjection;
    int32_t x, y;
  };
  const Case cases[] = {
      {"plain, other k, cosine and corner", 2000, 0.5, 21.0, 59.5, PlainProjection, 500, 500},
      {"2.5 units west of the new corner truncate to -2", 2000, 1.0, 21.50125, 59.25, PlainProjection, -2, 0},
      {"Mercator", 1000, 1.0, 20.0, 60.0, MercatorProjection, 1500, 1483},  // 1483.29
      {"any code but 1 lays out plain", 1000, 1.0, 20.0, 60.0, 7, 1500, 750},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<MapContext> built = testing::MapBuilder().Poi(0, 0x2a00, 1500, 750).Build();
    MapContext& map = *built;
    map.UnitsPerDegree = 1000;
    map.West = 20.0, map.North = 60.0, map.South = 59.0, map.East = 22.0;
    map.CentreLat = 59.5, map.CentreLon = 21.0;
    UpdateScaleParametersWithCosine(map, 1.0);

    ReprojectMap(map, {.k = c.newK,
                       .cosine = c.newCos,
                       .west = c.newWest,
                       .north = c.newNorth,
                       .projection = c.newProjection});
    EXPECT_EQ(map.PoiStream[0][kWordVertices], c.x) << c.what;
    EXPECT_EQ(map.PoiStream[0][kWordVertices + 1], c.y) << c.what;
    EXPECT_EQ(map.UnitsPerDegree, c.newK) << c.what;
    EXPECT_EQ(map.Projection, c.newProjection) << c.what;
    EXPECT_EQ(map.CentreCos, c.newCos) << c.what;
    EXPECT_EQ(map.West, 20.0) << c.what;  // the box is the caller's to set
    EXPECT_EQ(map.North, 60.0) << c.what;
  }
}

}  // namespace
}  // namespace brinvel
