// The renderer.
#include "render/render_map.h"

namespace brinvel {

bool RenderMap(MapContext&, TBitmap*, int32_t, int32_t, TNotifyEvent, const volatile uint8_t*) {
  return false;
}

}  // namespace brinvel
