// The view of a map: origin, zoom, level and units per pixel, the scale and
// drawing levels derived from them, and the conversions between pixels of
// the view, grid units and degrees that drawing, selection and the exports
// share.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "projection/map_grid.h"

namespace brinvel {

// Detail polygons are drawn, labelled and selectable only above this drawing level.
constexpr int kDetailPolygonLevel = 7;

// Worker of the SetParameters export: stores origin and zoom, and the level
// (a requested level 0..9, else one chosen from the view's scale).
bool SetParameters(MapContext& map, int32_t originX, int32_t originY, double zoom, int32_t& level,
                   double scale);

// The grid units per pixel of a view: BaseScale / (zoom x pi).
inline double UnitsPerPixelOf(double baseScale, double zoom) { return baseScale / (zoom * kPi); }

// Recomputes UnitsPerPixel from BaseScale and Zoom, as drawing and selection
// do on every call, and stores it; a result that is not finite (a zoom of 0)
// is stored as 0, no view. Returns the stored value.
double RefreshUnitsPerPixel(MapContext& map);

// Scale level (1..13) of the current UnitsPerPixel, and the drawing level
// (20 when AllLevels is set, else the scale level).
int ScaleLevel(const MapContext& map);
int DrawingLevel(const MapContext& map);

// Truncates toward zero to 64 bits; NaN gives 0 and values beyond the range
// saturate, so a damaged view never reaches an undefined conversion.
int64_t TruncSaturating(double value);

// The low 32 bits of a 64-bit value, as the pixel arithmetic keeps them.
inline int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// A grid coordinate as a whole pixel of the view: trunc(grid / unitsPerPixel)
// + origin, kept to its low 32 bits.
int32_t GridToViewPixel(int32_t grid, double unitsPerPixel, int32_t origin);

// A pixel coordinate of the view in grid units: trunc((pixel - origin) x unitsPerPixel).
inline int64_t PixelToGrid(int64_t pixel, int32_t origin, double unitsPerPixel) {
  return TruncSaturating(static_cast<double>(pixel - origin) * unitsPerPixel);
}

// A rectangle of the view in grid units; which edges count as inside is up
// to each test.
struct GridWindow {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
};

// Outcode bits of a grid point against a window: a segment whose two ends
// share a bit lies wholly off one side. Here the right and bottom edges
// count as outside.
constexpr unsigned kOutLeft = 1;
constexpr unsigned kOutTop = 2;
constexpr unsigned kOutRight = 4;
constexpr unsigned kOutBottom = 8;

inline unsigned Outcode(const GridWindow& w, int64_t x, int64_t y) {
  unsigned code = 0;
  if (x < w.left) {
    code |= kOutLeft;
  } else if (x >= w.right) {
    code |= kOutRight;
  }
  if (y < w.top) {
    code |= kOutTop;
  } else if (y >= w.bottom) {
    code |= kOutBottom;
  }
  return code;
}

// The Mercator ordinate of the view: forward, a latitude in degrees to
// pixels below the map's north edge at unitsPerPixel; backward, a pixel row
// of the view (its OriginY taken off) to a latitude.
double MercatorOrdinate(const MapContext& map, bool forward, double value, double unitsPerPixel);

// Workers of PrintPointMap and InversePointDll.
bool GeoToPixel(const MapContext& map, double& x, double& y, double zoom, double lon, double lat);
bool PixelToGeo(const MapContext& map, double& lon, double& lat, double x, double y);

}  // namespace brinvel
