// A new projection and the current priorities applied to an open map.
#include "opening/change_projection_and_priority.h"

#include "priority/sort_by_priority.h"
#include "projection/map_grid.h"
#include "projection/reprojection.h"

namespace brinvel {

Status ChangeProjectionAndPriority(MapContext& map, bool changeProjection, uint8_t newProjection,
                                   bool changePriorities) {
  if (changeProjection) {
    // The map keeps its own grid and box; only the projection changes.
    MapGrid grid = GridOf(map);
    grid.projection = newProjection;
    ReprojectMap(map, grid);
  }
  // Re-projecting cannot fail; re-sorting can.
  if (!changePriorities) return {};
  return SortByPriority(map);
}

}  // namespace brinvel
