// Re-sorting an open map's area polygons and polylines by the current
// priorities of their types.
#pragma once

#include "context/map_context.h"

namespace brinvel {

// Rewrites the area polygon and polyline streams of every level in order of
// the current priorities; false, with the map unchanged, when a stream does
// not walk out to its counts, else the result of BuildDisplayRecords.
bool SortByPriority(MapContext& map);

}  // namespace brinvel
