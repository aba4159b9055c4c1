// The merge stage of CreateMap: the atlas folder beside the map and its
// numbered extension files, each opened and merged into the open map.
#pragma once

#include <memory>
#include <string>

#include "context/map_context.h"
#include "opening/map_info.h"

namespace brinvel {

// What became of one further map file.
enum class FurtherMap {
  kMerged,   // merged into a new map
  kEmpty,    // holds no object (or no map text at all): nothing to merge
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
