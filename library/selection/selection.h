// Selection of the object under a pixel, and the coverage test of a point.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "platform/graphics.h"

namespace brinvel {

// Worker of FunctionSelectingObjectsDll for a live map.
uint8_t SelectObjectsAt(MapContext& map, TBitmap* bitmap, int32_t x, int32_t y, char* text);

// 0 outside the coverage, 1 inside, 2 no answer.
uint8_t PointInsideCoverage(MapContext& map, double lon, double lat);

}  // namespace brinvel
