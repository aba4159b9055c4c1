// Workers of the three style exports: colours and fonts, priorities, icons.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/type_styles.h"

class TCanvas;

namespace brinvel {

uint8_t PaletteColorSetGet(int32_t code, uint32_t* lineColor, uint32_t* secondColor, int32_t* width,
                           int32_t* innerWidth, int32_t* penStyle, int32_t* fontSize,
                           int32_t* fontWeight, uint8_t* italic, uint8_t* underline,
                           uint32_t* labelColor, uint8_t* fontFace, uint8_t kind, uint8_t set);
uint8_t PrioritySetGet(int32_t code, int32_t* value, uint8_t kind, uint8_t set);
uint8_t ImagePointSetGet(MapContext* map, int32_t code, TCanvas* canvas, int32_t x, int32_t y,
                         uint8_t skip);

}  // namespace brinvel
