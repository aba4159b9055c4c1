// The coverage test of a point: whether it lies inside the coverage
// polygons (type 0x4b) of the view's level.
#pragma once

#include <cstdint>

#include "context/map_context.h"

namespace brinvel {

// Worker of PointInsideCard: 0 outside the coverage, 1 inside, 2 no answer
// (no view, or no level with coverage). The view's level is used, or the
// highest level that has coverage when it has none.
uint8_t PointInsideCoverage(MapContext& map, double lon, double lat);

}  // namespace brinvel
