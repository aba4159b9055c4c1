// Re-projection of a whole map: every grid point goes back to degrees with
// the map's current grid and onto the new grid and projection.
#include "projection/reprojection.h"

#include "context/object_category.h"
#include "context/record_cursor.h"
#include "projection/projection.h"

namespace brinvel {
namespace {

void ReprojectWordPair(const MapContext& map, int32_t* words, const TargetGrid& onto) {
  double x = words[0];
  double y = words[1];
  ReprojectPoint(map, &x, &y, onto);
  words[0] = TruncToGrid(x);
  words[1] = TruncToGrid(y);
}

}  // namespace

void ReprojectPoint(const MapContext& map, double* x, double* y, const TargetGrid& onto) {
  double lon = 0.0;
  double lat = 0.0;
  GridToGeo(map, *x, *y, &lon, &lat);
  GeoToGridExact(lon, lat, onto, x, y);
}

void ReprojectRecords(const MapContext& oldGrid, int32_t* stream, int32_t wordCount, bool poi,
                      const TargetGrid& onto) {
  RecordCursor records(stream, wordCount, poi ? RecordShape::FixedPoi : RecordShape::Counted);
  // Damage stops the walk: streams that passed their integrity check never have one.
  while (records.Next() == RecordStep::Record) {
    const ObjectRecord& r = records.record();
    int32_t* record = stream + r.offset;
    if (poi) {
      ReprojectWordPair(oldGrid, record + kWordVertices, onto);
      continue;
    }
    // The box corners are converted as two points, like any vertex.
    ReprojectWordPair(oldGrid, record + kWordMinX, onto);
    ReprojectWordPair(oldGrid, record + kWordMaxX, onto);
    for (int64_t i = 0; i < r.vertexCount; ++i) ReprojectWordPair(oldGrid, record + kWordVertices + 2 * i, onto);
  }
}

void ReprojectMap(MapContext& map, const MapGrid& newGrid) {
  const TargetGrid onto(newGrid);
  const int highest = map.HighestLevel < kLevels ? map.HighestLevel : kLevels - 1;
  for (int level = 0; level <= highest; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      ReprojectRecords(map, objects.stream.get(), objects.words, category == ObjectCategory::Poi, onto);
    }
  }
  map.Projection = newGrid.projection;
  map.UnitsPerDegree = newGrid.k;
  UpdateScaleParametersWithCosine(map, newGrid.cosine);
  ComputeZoomThresholds(map);
}

}  // namespace brinvel
