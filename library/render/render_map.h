// The renderer: draws a map's current view into a host's bitmap.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace brinvel {

// Worker of DrawMap. progress may have no code and abortFlag may be null:
// then nothing is called and nothing aborts.
bool RenderMap(MapContext& map, TBitmap& bitmap, int32_t dx, int32_t dy, TNotifyEvent progress,
               const volatile uint8_t* abortFlag);

}  // namespace brinvel
