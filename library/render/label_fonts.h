// The label fonts: the size steps per scale level, the pixel height of a
// label, and the three font descriptions that labels are created from.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace brinvel {

constexpr int kLabelSizeStepCount = 14;
// Points added to a row's font size at scale levels 1..13 (index 0 unused).
extern const int32_t LabelSizeSteps[kLabelSizeStepCount];

constexpr int kFontFaceCount = 3;
// The face names of fontFace 0, 1 and 2.
extern const char* const kLabelFontFaces[kFontFaceCount];

// The font height of a label: the negated pixel size (96 pixels per inch) of
// fontSize plus the step of the scale level, which is clamped to 1..13.
int32_t LabelFontHeight(int32_t fontSize, int scaleLevel);

// The description index of a row's fontFace; faces outside 0..2 draw with face 0.
int FontFaceIndex(uint8_t fontFace);

// The top-left point of a text of the given extent centred on (x, y); the
// halves are taken by arithmetic shift.
inline void CentredTextOrigin(int32_t x, int32_t y, TSize extent, int32_t* left, int32_t* top) {
  *left = static_cast<int32_t>(int64_t{x} - (extent.cx >> 1));
  *top = static_cast<int32_t>(int64_t{y} - (extent.cy >> 1));
}

// Fills the fields that stay the same for every label of a face: character
// set, quality and face name; the block must be zero-filled.
void PrepareFontDescription(LOGFONTA& font, int face);

}  // namespace brinvel
