// Merging two maps onto one common grid.
#pragma once

#include "context/map_context.h"
#include "context/status.h"
#include "projection/map_grid.h"

namespace brinvel {

// The common grid of two maps, in the first map's projection, with the
// cosine of its box's mean latitude; the box's south and east edges complete
// its west and north.
struct CommonGrid {
  MapGrid grid;
  double south = 0.0;
  double east = 0.0;

  GeoBox box() const { return {.west = grid.west, .south = south, .east = east, .north = grid.north}; }
};

CommonGrid ComputeCommonGrid(const MapContext& first, const MapContext& second);

// Fills merged with both maps' objects on the common grid, the first map's
// followed by the second's. Neither source map is changed. Refused when a
// summed count is more than one stream can hold, or with the reason of
// BuildDisplayRecords when a source map's streams disagree with its counts.
Status BuildMergedMap(MapContext& merged, const MapContext& first, const MapContext& second,
                      const CommonGrid& grid);

// Fills a fresh map with both maps on their common grid; refused as
// BuildMergedMap is, and then merged is to be discarded. The open map is
// left exactly as it was, whatever the outcome.
Status MergeMaps(MapContext& merged, const MapContext& first, const MapContext& second);

// Whether a map holds any object on any level. A text map without one has
// no box of its own (the reader leaves it at 0).
bool HoldsObjects(const MapContext& map);

}  // namespace brinvel
