// Outlines and fills with the pen and brush selected into a device context:
// cosmetic pens pixel by pixel, wider pens and fills through cairo without
// antialiasing.
#pragma once

#include <vector>

#include "gdi_internal.h"

namespace platform {

// Draws the line from `from` to `to` with the selected pen, the end pixel of
// a one-pixel line left out. Continues the context's dash phase.
void StrokeSegment(DeviceContext& dc, POINT from, POINT to);

// Fills the figures with the selected brush under the even-odd rule; a
// vertex at (x, y) is the top-left corner of pixel (x, y), so the pixels
// right of and below the outline are not filled.
void FillFigures(DeviceContext& dc, const std::vector<PathFigure>& figures);

// Strokes each figure, closed, with the selected pen.
void StrokeClosedFigures(DeviceContext& dc, const std::vector<PathFigure>& figures);

// The pixel rectangle left..right-1, top..bottom-1 filled with the brush and
// outlined with the pen.
void DrawRectangle(DeviceContext& dc, int64_t left, int64_t top, int64_t right, int64_t bottom);

}  // namespace platform
