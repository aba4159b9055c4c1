// Re-projection of a whole map: every grid point goes back to degrees with
// the map's current grid and onto the new grid and projection.
#include "projection/reprojection.h"

#include "priority/priority_buckets.h"
#include "projection/projection.h"

namespace brinvel {
namespace {

struct NewGrid {
  int32_t k;
  double cosine;
  double west;
  double north;
  uint8_t projection;
  double mercatorFactor;  // cosine x 180 x (1/pi), for the Mercator ordinate
  double mercatorNorth;   // MercatorY(north)
};

NewGrid MakeNewGrid(int32_t k, double cosine, double west, double north, uint8_t projection) {
  NewGrid grid{k, cosine, west, north, projection, 0.0, 0.0};
  grid.mercatorFactor = ExtendedTimes180OverPi(cosine);
  grid.mercatorNorth = MercatorY(north);
  return grid;
}

void ReprojectOne(const MapContext& map, double* x, double* y, const NewGrid& grid) {
  GridToGeo(map, *x, *y, x, y);
  const double lon = *x;
  const double lat = *y;
  double t = lon - grid.west;
  t = grid.cosine * t;
  *x = grid.k * t;
  if (grid.projection == MercatorProjection) {
    t = grid.mercatorNorth - MercatorY(lat);
    t = grid.mercatorFactor * t;
  } else {
    t = grid.north - lat;
  }
  *y = grid.k * t;
}

void ReprojectWordPair(const MapContext& map, int32_t* words, const NewGrid& grid) {
  double x = words[0];
  double y = words[1];
  ReprojectOne(map, &x, &y, grid);
  words[0] = TruncToGrid(x);
  words[1] = TruncToGrid(y);
}

}  // namespace

void ReprojectPoint(const MapContext& map, double* x, double* y, int32_t newK, double newCos,
                    double newWest, double newNorth, uint8_t newProjection) {
  ReprojectOne(map, x, y, MakeNewGrid(newK, newCos, newWest, newNorth, newProjection));
}

void ReprojectRecords(const MapContext& oldGrid, int32_t* stream, int32_t wordCount, bool poi,
                      int32_t newK, double newCos, double newWest, double newNorth,
                      uint8_t newProjection) {
  if (stream == nullptr) return;
  const NewGrid grid = MakeNewGrid(newK, newCos, newWest, newNorth, newProjection);
  int64_t pos = 0;
  while (pos < wordCount) {
    int32_t* record = stream + pos;
    if (poi) {
      if (pos + kPoiRecordWords > wordCount) return;
      ReprojectWordPair(oldGrid, record + kWordVertices, grid);
      pos += kPoiRecordWords;
      continue;
    }
    if (pos + kRecordHeaderWords > wordCount) return;
    const int64_t n = record[kWordCount];
    // A record that would reach past its stream stops the walk: streams that
    // passed their integrity check never have one.
    if (n < 0 || pos + kRecordHeaderWords + 2 * n > wordCount) return;
    // The box corners are converted as two points, like any vertex.
    ReprojectWordPair(oldGrid, record + kWordMinX, grid);
    ReprojectWordPair(oldGrid, record + kWordMaxX, grid);
    for (int64_t i = 0; i < n; ++i) ReprojectWordPair(oldGrid, record + kWordVertices + 2 * i, grid);
    pos += kRecordHeaderWords + 2 * n;
  }
}

bool ReprojectMap(MapContext& map, int32_t newK, uint8_t newProjection, double newCos,
                  double newWest, double /*newSouth*/, double /*newEast*/, double newNorth) {
  const int highest = map.HighestLevel < kLevels ? map.HighestLevel : kLevels - 1;
  for (int level = 0; level <= highest; ++level) {
    ReprojectRecords(map, map.AreaStream[level].get(), map.AreaWords[level], false, newK, newCos,
                     newWest, newNorth, newProjection);
    ReprojectRecords(map, map.DetailStream[level].get(), map.DetailWords[level], false, newK,
                     newCos, newWest, newNorth, newProjection);
    ReprojectRecords(map, map.PolylineStream[level].get(), map.PolylineWords[level], false, newK,
                     newCos, newWest, newNorth, newProjection);
    ReprojectRecords(map, map.PoiStream[level].get(), map.PoiWords[level], true, newK, newCos,
                     newWest, newNorth, newProjection);
  }
  map.Projection = newProjection;
  map.UnitsPerDegree = newK;
  UpdateScaleParameters(map, newCos);
  ComputeZoomThresholds(map);
  return true;
}

bool ChangeProjectionAndPriority(MapContext& map, bool changeProjection, uint8_t newProjection,
                                 bool changePriorities) {
  bool projected = true;
  if (changeProjection) {
    projected = ReprojectMap(map, map.UnitsPerDegree, newProjection, map.CentreCos, map.West,
                             map.South, map.East, map.North);
  }
  bool sorted = true;
  if (changePriorities) sorted = SortByPriority(map);
  return projected && sorted;
}

}  // namespace brinvel
