// Changing a map that is already open: a new projection on its own grid and
// the current priorities. It sits above both re-projection and re-sorting,
// which know nothing of each other.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/status.h"

namespace brinvel {

// Worker of the ChangeProjectionAndPriority export: re-projects the map onto
// its own grid and box in newProjection when changeProjection is set, then
// re-sorts it by the current priorities when changePriorities is set.
// Refused with the re-sort's reason when the re-sort refused the map; a
// re-projection done before stays.
Status ChangeProjectionAndPriority(MapContext& map, bool changeProjection, uint8_t newProjection,
                                   bool changePriorities);

}  // namespace brinvel
