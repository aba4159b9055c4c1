// Pixel and grid arithmetic of the renderer.
#include "render/render_geometry.h"

#include <cmath>
#include <limits>

#include "projection/view.h"

namespace brinvel {

namespace {

// Degrees per radian as the label angles use it: a rounded 57.3, not 180/pi,
// so that escapements match the ones that hosts already show.
constexpr double kEdgeDegreesPerRadian = 57.3;

}  // namespace


void PanWindows(int32_t width, int32_t height, int32_t dx, int32_t dy, PixelWindow* columns,
                PixelWindow* rows) {
  if (dx == 0 && dy == 0) {
    *columns = {0, 0, width, height};
    *rows = {0, 0, width, height};
    return;
  }
  *columns = dx >= 0 ? PixelWindow{0, 0, dx, height} : PixelWindow{Low32(int64_t{width} + dx), 0, width, height};
  *rows = dy >= 0 ? PixelWindow{0, 0, width, dy} : PixelWindow{0, Low32(int64_t{height} + dy), width, height};
}

GridWindow ToGridWindow(const PixelWindow& w, int32_t originX, int32_t originY, double unitsPerPixel) {
  return GridWindow{PixelToGrid(w.left, originX, unitsPerPixel), PixelToGrid(w.top, originY, unitsPerPixel),
                    PixelToGrid(w.right, originX, unitsPerPixel), PixelToGrid(w.bottom, originY, unitsPerPixel)};
}

PixelPoint GridToPixel(int32_t x, int32_t y, double unitsPerPixel, int32_t originX, int32_t originY) {
  return PixelPoint{GridToViewPixel(x, unitsPerPixel, originX), GridToViewPixel(y, unitsPerPixel, originY)};
}

LabelAnchor BoxCentreAnchor(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY,
                            double unitsPerPixel, int32_t originX, int32_t originY) {
  auto px = [&](int32_t x) { return int64_t{Low32(TruncSaturating(x / unitsPerPixel + originX))}; };
  auto py = [&](int32_t y) { return int64_t{Low32(TruncSaturating(y / unitsPerPixel + originY))}; };
  // Sums in 64 bits: two pixel values near the int32 limits must not overflow.
  return LabelAnchor{static_cast<int32_t>((px(minX) + px(maxX)) / 2),
                     static_cast<int32_t>((py(minY) + py(maxY)) / 2), 0};
}

LabelAnchor EdgeAnchor(PixelPoint p1, PixelPoint p2) {
  const int64_t ddx = int64_t{p2.x} - p1.x;
  const int64_t ddy = int64_t{p2.y} - p1.y;
  int64_t degrees;
  if (ddx != 0) {
    degrees = TruncSaturating(std::atan(static_cast<double>(ddy) / static_cast<double>(ddx)) *
                           kEdgeDegreesPerRadian);
  } else {
    degrees = ddy >= 0 ? 90 : -90;
  }
  const PixelPoint start = ddx < 0 ? p2 : p1;
  return LabelAnchor{start.x, start.y, static_cast<int32_t>(-10 * degrees)};
}

}  // namespace brinvel
