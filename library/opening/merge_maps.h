// Merging further map files into an open map: the atlas folder beside it and
// its numbered extension files, each merged onto one common grid.
#pragma once

#include <memory>
#include <string>

#include "context/map_context.h"
#include "opening/map_info.h"
#include "projection/map_grid.h"

namespace brinvel {

// The common grid of two maps, in the first map's projection, with the
// cosine of its box's mean latitude; the box's south and east edges complete
// its west and north.
struct CommonGrid {
  MapGrid grid;
  double south = 0.0;
  double east = 0.0;
};

CommonGrid ComputeCommonGrid(const MapContext& first, const MapContext& second);

// Fills merged with both maps' objects on the common grid, the first map's
// followed by the second's. Neither source map is changed. Refused when a
// summed count is more than one stream can hold, or with the reason of
// BuildDisplayRecords when a source map's streams disagree with its counts.
Status BuildMergedMap(MapContext& merged, const MapContext& first, const MapContext& second,
                      const CommonGrid& grid);

// A new map holding both maps, or null. The open map is left exactly as it
// was, whatever the outcome.
std::unique_ptr<MapContext> MergeMaps(const MapContext& first, const MapContext& second);

// Whether a map holds any object on any level. A text map without one has
// no box of its own (the reader leaves it at 0).
bool HoldsObjects(const MapContext& map);

// What became of one further map file.
enum class FurtherMap {
  kMerged,   // merged into a new map
  kEmpty,    // opened, but holds no object: nothing to merge
  kMissing,  // cannot be read, yields no map, or cannot be merged
};

struct MergeResult {
  FurtherMap outcome;
  std::unique_ptr<MapContext> merged;  // set for kMerged only
};

// Opens the file at path and merges it into the open map, which stays as it
// was. Lack of memory raises std::bad_alloc.
MergeResult OpenAndMergeMap(const std::string& path, const MapContext& open);

// The merge stage of CreateMap: returns the map open at its end and refreshes
// info after every merge. Never fails: a merge that cannot be done, for lack
// of memory too, is skipped, and the map it was given stays open.
std::unique_ptr<MapContext> MergeStage(std::unique_ptr<MapContext> open, const std::string& path,
                                       const MapInfo& info) noexcept;

}  // namespace brinvel
