// The library-wide projection and the scale parameters of a map.
#include "projection/projection.h"

#include <cmath>
#include <cstdint>

#include "projection/view.h"

namespace brinvel {

uint8_t DefaultProjection = PlainProjection;

namespace {

// The scale constants, held in extended precision like those of the grid
// formulas (projection/map_grid.h).
constexpr long double kTenMillionth = 1e-7L;
constexpr long double kOneOverScaleFactor = 1.0L / 282.2157L;

// pi x 10^7 / 111318.85: with it the grid units of one metre are k / 111318.85.
constexpr double kScaleFactor = 282.2157;

// Degrees per pixel x 10^7 of the 13 scale levels, coarsest first.
constexpr int32_t kZoomFactors[kZoomThresholdCount] = {50000, 45000, 25000, 15000, 11000, 2500, 750,
                                                       350,   75,    40,    30,    20,    10};

// The radian value of a latitude for the cosine and the north ordinate:
// degrees x pi x (1/180), formed in extended precision and stored as a double.
double ExtendedRadians(double degrees) {
  return static_cast<double>(static_cast<long double>(degrees) * kPi * kOneOver180);
}

}  // namespace

void UpdateScaleParameters(MapContext& map) {
  UpdateScaleParametersWithCosine(map, std::cos(ExtendedRadians(map.CentreLat)));
}

void UpdateScaleParametersWithCosine(MapContext& map, double cosine) {
  const long double k = map.UnitsPerDegree;
  map.BaseScale = static_cast<double>(k * kTenMillionth * kScaleFactor);
  map.ThresholdUnit = static_cast<double>(kOneOverScaleFactor * map.BaseScale);
  map.CentreCos = cosine;
  map.UnitsPerDegreeX = map.UnitsPerDegree * map.CentreCos;
  map.UnitsPerMetre = static_cast<double>(kOneOverPi * map.BaseScale);
  const double northRadians = ExtendedRadians(map.North);
  map.NorthOrdinate = std::log(std::tan(northRadians * 0.5 + kQuarterPi));
  map.MercatorUnits = ExtendedTimes180OverPi(map.UnitsPerDegreeX);
  map.MercatorCos = ExtendedTimes180OverPi(map.CentreCos);
}

void ComputeZoomThresholds(MapContext& map) {
  for (int i = 0; i < kZoomThresholdCount; ++i) {
    // Truncated straight from the extended product, never rounded to double.
    map.ZoomThresholds[i] =
        TruncToGrid(static_cast<long double>(kZoomFactors[i]) * static_cast<long double>(map.ThresholdUnit));
  }
  map.OriginX = 0;
  map.OriginY = 0;
  map.Zoom = 1.0;
  map.UnitsPerPixel = UnitsPerPixelOf(map.BaseScale, map.Zoom);
}

bool SetGetTypeProjections(uint8_t& projection, bool set) {
  if (set) {
    if (projection >= 2) return false;
    DefaultProjection = projection;
    return true;
  }
  projection = DefaultProjection;
  return true;
}

}  // namespace brinvel
