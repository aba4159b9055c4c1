// Projections, scale parameters, view and point conversions.
#include "projection/projection.h"

namespace brinvel {

uint8_t DefaultProjection = PlainProjection;

int32_t TruncToGrid(double) { return 0; }
int32_t TruncToGrid(long double) { return 0; }
double MercatorY(double) { return 0; }
bool UpdateScaleParameters(MapContext&, double) { return true; }
void ComputeZoomThresholds(MapContext&) {}
void GeoToGrid(double, double, int32_t, double, double, double, uint8_t, int32_t*, int32_t*) {}
void GeoToGridExact(double, double, int32_t, double, double, double, uint8_t, double*, double*) {}
void GridToGeo(const MapContext&, double, double, double*, double*) {}
double MercatorOrdinate(const MapContext&, bool, double, double) { return 0; }
bool GeoToPixel(const MapContext&, double*, double*, double, double, double) { return false; }
bool PixelToGeo(const MapContext&, double*, double*, double, double) { return false; }
bool SetParameters(MapContext&, int32_t, int32_t, double, int32_t*, double) { return false; }
bool SetGetTypeProjections(uint8_t*, bool) { return false; }
int ScaleLevel(const MapContext&) { return 1; }
int DrawingLevel(const MapContext&) { return 1; }

}  // namespace brinvel
