// Workers of the three style exports: colours and fonts, priorities, icons.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/type_styles.h"

class TCanvas;

namespace brinvel {

// A null field argument is left out: neither read nor written.
uint8_t PaletteColorSetGet(int32_t code, uint32_t* lineColor, uint32_t* secondColor, int32_t* width,
                           int32_t* innerWidth, int32_t* penStyle, int32_t* fontSize,
                           int32_t* fontWeight, uint8_t* italic, uint8_t* underline,
                           uint32_t* labelColor, uint8_t* fontFace, uint8_t kind, uint8_t set);
uint8_t PrioritySetGet(int32_t code, int32_t& value, uint8_t kind, uint8_t set);

// Whether kind names a style table (0 polyline, 1 polygon, 2 POI).
bool IsStyleKind(uint8_t kind);

// ImagePointSetGet asks for the icon of a POI type: whether the code is one
// (all that is asked when the drawing is skipped), and drawing its icon
// with the top-left corner at (x, y); 0 when the code is no POI type.
bool IsPoiType(int32_t code);
uint8_t DrawPoiIcon(const MapContext& map, int32_t code, TCanvas& canvas, int32_t x, int32_t y);

}  // namespace brinvel
