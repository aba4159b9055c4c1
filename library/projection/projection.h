// The scale parameters and view of a map, and the conversions between
// degrees and pixels; the grid and its degree conversions are in map_grid.h.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "projection/map_grid.h"

namespace brinvel {

// The projection given to maps opened from text; library-wide.
extern uint8_t DefaultProjection;

// Whether (lon, lat) in degrees is a point that a map can hold: latitude
// strictly between the poles (a pole has no Mercator ordinate, and beyond one
// the cosine of a box's centre turns negative and mirrors the grid),
// longitude within -180..180. NaN and infinities are none.
inline bool IsValidGeoPoint(double lon, double lat) {
  return lat > -90.0 && lat < 90.0 && lon >= -180.0 && lon <= 180.0;
}

// The cosine argument of UpdateScaleParameters that keeps the cosine of the
// centre latitude: a value above 1 is no cosine.
inline constexpr double kCosineFromCentre = 2.0;

// Derives the scale parameters from k, the box and the centre; a
// cosineOverride of at most 1 replaces the cosine of the centre latitude.
void UpdateScaleParameters(MapContext& map, double cosineOverride);
void ComputeZoomThresholds(MapContext& map);

double MercatorOrdinate(const MapContext& map, bool forward, double value, double unitsPerPixel);
// Workers of PrintPointMap and InversePointDll.
bool GeoToPixel(const MapContext& map, double& x, double& y, double zoom, double lon, double lat);
bool PixelToGeo(const MapContext& map, double& lon, double& lat, double x, double y);

// Worker of the SetParameters export.
bool SetParameters(MapContext& map, int32_t originX, int32_t originY, double zoom, int32_t& level,
                   double scale);
// Worker of the SetGetTypeProjections export.
bool SetGetTypeProjections(uint8_t& projection, bool set);

// Truncates toward zero to 64 bits; NaN gives 0 and values beyond the range
// saturate, so a damaged view never reaches an undefined conversion.
int64_t TruncSaturating(double value);

// A grid coordinate as a whole pixel of the view: trunc(grid / unitsPerPixel)
// + origin, kept to its low 32 bits.
int32_t GridToViewPixel(int32_t grid, double unitsPerPixel, int32_t origin);

// Recomputes UnitsPerPixel from BaseScale and Zoom, as drawing and selection
// do on every call, and stores it; a result that is not finite (a zoom of 0)
// is stored as 0, no view. Returns the stored value.
double RefreshUnitsPerPixel(MapContext& map);

// Scale level (1..13) of the current UnitsPerPixel, and the drawing level
// (20 when AllLevels is set, else the scale level).
int ScaleLevel(const MapContext& map);
int DrawingLevel(const MapContext& map);

}  // namespace brinvel
