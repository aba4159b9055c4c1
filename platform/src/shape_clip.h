// Clipping of segments and polygons to a rectangle in doubles, so that cairo
// (whose fixed-point coordinates overflow past a few million) only ever sees
// coordinates near the bitmap.
#pragma once

#include <vector>

namespace platform {

struct PointD {
  double x;
  double y;
};

struct RectD {
  double left;
  double top;
  double right;
  double bottom;
};

// Clips the segment a-b to the rectangle (edges included); false when no part
// of it lies inside.
bool ClipSegment(PointD& a, PointD& b, const RectD& rect);

// Clips a closed polygon to the rectangle. Inside the rectangle the result
// covers the same points as the original under either fill rule; the edges it
// adds run along the rectangle's border.
std::vector<PointD> ClipPolygon(const std::vector<PointD>& polygon, const RectD& rect);

}  // namespace platform
