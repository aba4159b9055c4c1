// Re-projection of a whole map onto a new grid and projection.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "projection/map_grid.h"

namespace brinvel {

// One point from the map's current grid onto another: GridToGeo with the
// map's scale fields, then GeoToGridExact onto the target. x and y stay
// doubles; callers truncate them.
void ReprojectPoint(const MapContext& map, double* x, double* y, const TargetGrid& onto);
// Re-projects the records of one stream that lie on oldGrid's grid; poi
// selects 9-word POI records. The merge uses it on copies of a map's streams.
void ReprojectRecords(const MapContext& oldGrid, int32_t* stream, int32_t wordCount, bool poi,
                      const TargetGrid& onto);
// Moves every object of the map onto newGrid and takes its k, projection and
// cosine. The map's box stays: newGrid's west and north only place the points.
void ReprojectMap(MapContext& map, const MapGrid& newGrid);

}  // namespace brinvel
