// Selection of the object under a pixel, and the coverage test of a point.
#pragma once

#include <cstdint>
#include <span>

#include "context/map_context.h"
#include "platform/graphics.h"
#include "selection/selection_text.h"

namespace brinvel {

// Worker of FunctionSelectingObjectsDll for a live map: selects the object
// under pixel (x, y) of the bitmap's view and describes it in text.
uint8_t SelectObjectsAt(MapContext& map, const TBitmap& bitmap, int32_t x, int32_t y,
                        std::span<char, kDescriptionBufferSize> text);

// 0 outside the coverage, 1 inside, 2 no answer.
uint8_t PointInsideCoverage(MapContext& map, double lon, double lat);

}  // namespace brinvel
