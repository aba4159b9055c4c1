// Pixel and grid arithmetic of the renderer: redraw windows, vertex-to-pixel
// conversion and the label anchors of edges and boxes.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"
#include "projection/view.h"

namespace brinvel {

// The column and row windows of one call, in pixels then in grid units.
struct RedrawWindows {
  GridWindow columns;
  GridWindow rows;
};

struct PixelWindow {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct PixelPoint {
  int32_t x;
  int32_t y;
};

// Where and at what angle a label goes.
struct LabelAnchor {
  int32_t x;
  int32_t y;
  int32_t angle;  // tenths of a degree, counter-clockwise
};

// Pixel windows of a pan: the whole bitmap when dx and dy are 0, else the
// strip dx wide at the left (dx > 0) or right (dx < 0) edge, and the strip dy
// high at the top (dy > 0) or bottom (dy < 0); a zero pan gives a zero-wide strip.
void PanWindows(int32_t width, int32_t height, int32_t dx, int32_t dy, PixelWindow* columns,
                PixelWindow* rows);

// A pixel window as a rectangle of pixels: right and bottom lie outside it.
inline RECT ToRect(const PixelWindow& w) { return RECT{w.left, w.top, w.right, w.bottom}; }

// A pixel window in grid units: trunc((p - origin) * unitsPerPixel).
GridWindow ToGridWindow(const PixelWindow& window, int32_t originX, int32_t originY,
                        double unitsPerPixel);

// True when the box meets a redraw window, edges included.
inline bool BoxMeets(const GridWindow& w, int64_t minX, int64_t minY, int64_t maxX, int64_t maxY) {
  return maxX >= w.left && minX <= w.right && maxY >= w.top && minY <= w.bottom;
}

inline bool BoxMeetsEither(const RedrawWindows& windows, int64_t minX, int64_t minY, int64_t maxX,
                           int64_t maxY) {
  return BoxMeets(windows.columns, minX, minY, maxX, maxY) ||
         BoxMeets(windows.rows, minX, minY, maxX, maxY);
}

// Grid point to pixel: the quotient is truncated before the origin is added.
PixelPoint GridToPixel(int32_t x, int32_t y, double unitsPerPixel, int32_t originX, int32_t originY);

// The centre of a record's box in pixels; here the origin is added before
// truncation. The angle is 0.
LabelAnchor BoxCentreAnchor(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY,
                            double unitsPerPixel, int32_t originX, int32_t originY);

// The anchor on the first edge from p1 to p2: the left end of the edge, and
// the edge's angle as a font escapement.
LabelAnchor EdgeAnchor(PixelPoint p1, PixelPoint p2);

}  // namespace brinvel
