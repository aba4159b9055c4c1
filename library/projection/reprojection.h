// Re-projection of a whole map onto a new grid and projection.
#pragma once

#include <cstdint>

#include "context/map_context.h"

namespace brinvel {

void ReprojectPoint(const MapContext& map, double* x, double* y, int32_t newK, double newCos,
                    double newWest, double newNorth, uint8_t newProjection);
// Re-projects the records of one stream that lie on oldGrid's grid; poi
// selects 9-word POI records. The merge uses it on copies of a map's streams.
void ReprojectRecords(const MapContext& oldGrid, int32_t* stream, int32_t wordCount, bool poi,
                      int32_t newK, double newCos, double newWest, double newNorth,
                      uint8_t newProjection);
bool ReprojectMap(MapContext& map, int32_t newK, uint8_t newProjection, double newCos,
                  double newWest, double newSouth, double newEast, double newNorth);
// Worker of the ChangeProjectionAndPriority export.
bool ChangeProjectionAndPriority(MapContext& map, bool changeProjection, uint8_t newProjection,
                                 bool changePriorities);

}  // namespace brinvel
