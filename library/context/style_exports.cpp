// The three style exports.
#include "context/style_exports.h"

namespace brinvel {

uint8_t PaletteColorSetGet(int32_t, uint32_t*, uint32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                           int32_t*, uint8_t*, uint8_t*, uint32_t*, uint8_t*, uint8_t, uint8_t) {
  return 0;
}
uint8_t PrioritySetGet(int32_t, int32_t*, uint8_t, uint8_t) { return 0; }
uint8_t ImagePointSetGet(MapContext*, int32_t, TCanvas*, int32_t, int32_t, uint8_t) { return 0; }

}  // namespace brinvel
