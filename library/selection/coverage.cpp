// PointInsideCoverage: whether a geographic point lies inside the coverage
// polygons (type 0x4b) of the view's level, or of the highest level that has
// any.
#include "selection/coverage.h"

#include <cmath>

#include "context/record_cursor.h"
#include "projection/view.h"
#include "selection/hit_geometry.h"

namespace brinvel {

namespace {

constexpr uint8_t kOutsideCoverage = 0;
constexpr uint8_t kInsideCoverage = 1;
constexpr uint8_t kNoAnswer = 2;

bool HasCoverage(const MapContext& map, int32_t level) {
  return level >= 0 && level < kLevels && map.CoverageCount[level] != 0;
}

// Tests the point against the level's coverage polygons in list order. An
// entry that does not name a whole record of the area stream (a damaged
// list) is passed over.
uint8_t TestLevel(const MapContext& map, int32_t level, double x, double y) {
  const int32_t* offsets = map.Coverage[level].get();
  const int32_t* stream = map.AreaStream[level].get();
  if (offsets == nullptr || stream == nullptr) return kOutsideCoverage;
  for (int32_t e = 0; e < map.CoverageCount[level]; ++e) {
    ObjectRecord polygon{};
    if (RecordCursor::RecordAt(stream, map.AreaWords[level], offsets[e], RecordShape::Counted, &polygon) !=
        RecordStep::Record) {
      continue;
    }
    const uint8_t place = PointInPolygon(map, stream, polygon.offset, polygon.vertexCount, x, y);
    if (place == Inside || place == OnBoundary) return kInsideCoverage;
  }
  return kOutsideCoverage;
}

}  // namespace

uint8_t PointInsideCoverage(MapContext& map, double lon, double lat) {
  const double upp = map.UnitsPerPixel;
  if (upp == 0.0 || !std::isfinite(upp)) return kNoAnswer;

  int32_t level = map.CurrentLevel;
  if (level > map.HighestLevel) level = map.HighestLevel;
  if (level < map.LowestLevel) level = map.LowestLevel;

  const double x = map.OriginX + ((lon - map.West) * map.UnitsPerDegree * map.CentreCos) / upp;
  double y;
  if (map.Projection == PlainProjection) {
    y = map.OriginY + ((map.North - lat) * map.UnitsPerDegree) / upp;
  } else if (map.Projection == MercatorProjection) {
    y = map.OriginY + MercatorOrdinate(map, true, lat, upp);
  } else {
    y = map.OriginY + lat;
  }

  if (HasCoverage(map, level)) return TestLevel(map, level, x, y);
  // The walk starts at the top, so it may choose a level above the view's.
  for (int32_t l = map.HighestLevel < kLevels ? map.HighestLevel : kLevels - 1; l >= map.LowestLevel && l >= 0; --l) {
    if (HasCoverage(map, l)) return TestLevel(map, l, x, y);
  }
  return kNoAnswer;
}

}  // namespace brinvel
