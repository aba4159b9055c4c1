// Selection of the object under a pixel of the view.
#pragma once

#include <cstdint>
#include <span>

#include "context/map_context.h"
#include "platform/graphics.h"
#include "context/text_buffer.h"

namespace brinvel {

// Worker of FunctionSelectingObjectsDll for a live map: selects the object
// under pixel (x, y) of the bitmap's view and describes it in text.
uint8_t SelectObjectsAt(MapContext& map, const TBitmap& bitmap, int32_t x, int32_t y,
                        std::span<char, kTextBufferSize> text);

}  // namespace brinvel
