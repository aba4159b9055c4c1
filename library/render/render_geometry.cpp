// Pixel and grid arithmetic of the renderer.
#include "render/render_geometry.h"

#include <cmath>
#include <limits>

namespace brinvel {

namespace {

// Degrees per radian as the label angles use it: a rounded 57.3, not 180/pi,
// so that escapements match the ones that hosts already show.
constexpr double kEdgeDegreesPerRadian = 57.3;

// The first double that no longer fits an int64 (2^63).
constexpr double kInt64Limit = 9223372036854775808.0;

int64_t Sum64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

int64_t TruncToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= kInt64Limit) return std::numeric_limits<int64_t>::max();
  if (value < -kInt64Limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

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
  auto gx = [&](int32_t px) { return TruncToInt64(static_cast<double>(int64_t{px} - originX) * unitsPerPixel); };
  auto gy = [&](int32_t py) { return TruncToInt64(static_cast<double>(int64_t{py} - originY) * unitsPerPixel); };
  return GridWindow{gx(w.left), gy(w.top), gx(w.right), gy(w.bottom)};
}

PixelPoint GridToPixel(int32_t x, int32_t y, double unitsPerPixel, int32_t originX, int32_t originY) {
  return PixelPoint{Low32(Sum64(TruncToInt64(x / unitsPerPixel), originX)),
                    Low32(Sum64(TruncToInt64(y / unitsPerPixel), originY))};
}

LabelAnchor BoxCentreAnchor(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY,
                            double unitsPerPixel, int32_t originX, int32_t originY) {
  auto px = [&](int32_t x) { return int64_t{Low32(TruncToInt64(x / unitsPerPixel + originX))}; };
  auto py = [&](int32_t y) { return int64_t{Low32(TruncToInt64(y / unitsPerPixel + originY))}; };
  // Sums in 64 bits: two pixel values near the int32 limits must not overflow.
  return LabelAnchor{static_cast<int32_t>((px(minX) + px(maxX)) / 2),
                     static_cast<int32_t>((py(minY) + py(maxY)) / 2), 0};
}

LabelAnchor EdgeAnchor(PixelPoint p1, PixelPoint p2) {
  const int64_t ddx = int64_t{p2.x} - p1.x;
  const int64_t ddy = int64_t{p2.y} - p1.y;
  int64_t degrees;
  if (ddx != 0) {
    degrees = TruncToInt64(std::atan(static_cast<double>(ddy) / static_cast<double>(ddx)) *
                           kEdgeDegreesPerRadian);
  } else {
    degrees = ddy >= 0 ? 90 : -90;
  }
  const PixelPoint start = ddx < 0 ? p2 : p1;
  return LabelAnchor{start.x, start.y, static_cast<int32_t>(-10 * degrees)};
}

}  // namespace brinvel
