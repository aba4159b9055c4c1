// One-pixel ("cosmetic") lines drawn pixel by pixel with the platform's dash
// patterns, clipped to the bitmap and the clip rectangles without walking the
// pixels outside them.
#pragma once

#include <cstdint>
#include <span>

#include "bitmap_impl.h"

namespace platform {

// Alternating on and off runs in pixels, starting with an on run.
struct DashPattern {
  const uint8_t* runs;
  int count;
  int length;  // sum of the runs
};

// The pattern of a cosmetic pen style; null for solid (and for unknown styles).
const DashPattern* CosmeticDashPattern(uint32_t style);
bool DashIsOn(const DashPattern& dash, int64_t position);

// Draws the pixels of the line from `from` towards `to`, the end pixel left
// out, that lie in the bitmap and in one of the areas (rectangles that do not
// overlap). `phase` is the dash position of the first pixel and is advanced
// past the whole line. Pixels in a dash gap get `gapPixel` when it is not null.
void DrawCosmeticLine(TBitmap::Impl& bitmap, std::span<const RECT> areas, POINT from, POINT to,
                      uint32_t pixel, const DashPattern* dash, int64_t& phase, const uint32_t* gapPixel);

}  // namespace platform
