// The library-wide projection and the scale parameters of a map; the grid
// and its degree conversions are in map_grid.h, the view in view.h.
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

// Derives the scale parameters from k, the box and the cosine of the centre
// latitude, which becomes the map's CentreCos.
void UpdateScaleParameters(MapContext& map);
// The same with a longitude scale that another box decided (the grid a map
// was re-projected onto): cosine becomes CentreCos as given.
void UpdateScaleParametersWithCosine(MapContext& map, double cosine);
void ComputeZoomThresholds(MapContext& map);

// Worker of the SetGetTypeProjections export.
bool SetGetTypeProjections(uint8_t& projection, bool set);

}  // namespace brinvel
