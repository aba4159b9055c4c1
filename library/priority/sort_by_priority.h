// Re-sorting an open map's area polygons and polylines by the current
// priorities of their types.
#pragma once

#include "context/map_context.h"
#include "context/status.h"

namespace brinvel {

// Rewrites the area polygon and polyline streams of every level in order of
// the current priorities. Refused, with the map unchanged, when an area
// polygon or polyline stream does not walk out to its counts, when its
// labels, display records or coverage list are missing, or when a level's
// coverage count is not the number of its coverage polygons; else the
// result of BuildDisplayRecords, which also walks the detail polygon and
// POI streams.
Status SortByPriority(MapContext& map);

}  // namespace brinvel
