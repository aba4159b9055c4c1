// The integer grid a map keeps its objects on, and the conversions between
// degrees and grid units with the numbers they are computed from.
#pragma once

#include <cstdint>

#include "context/map_context.h"

namespace brinvel {

enum ProjectionCode : uint8_t { PlainProjection = 0, MercatorProjection = 1 };

// The numbers of the projection formulas, as every stored grid was computed
// with them. A stored grid word depends on the rounding of each arithmetic
// step before its truncation, so every formula here and in its users keeps
// its steps apart, in their order and precision: merging or reordering two
// of them moves points by a unit.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kQuarterPi = 0.7853981633974483;
// Held in extended precision: a product with one of these is formed in
// long double and only the finished product is stored as a double.
inline constexpr long double kOneOver180 = 1.0L / 180.0L;
inline constexpr long double kOneOverPi = 0.318309886183790671537767526745028724L;

// The most grid units a map's extent may span (the int32 limit), and the
// grid units per degree of a map that spans no more than one degree.
inline constexpr int32_t kLargestUnitsPerDegree = 2147483647;

// Bounds of an int64 as long double; both are powers of two and exact.
inline constexpr long double kInt64Limit = 9223372036854775808.0L;

// Where a map's grid lies and how degrees scale onto it: grid point (0, 0)
// is the north-west corner (west, north); X grows eastward by k x cosine
// units per degree of longitude, Y southward by k units per degree of
// latitude, or by the Mercator ordinate in the Mercator projection.
struct MapGrid {
  int32_t k = 0;        // UnitsPerDegree
  double cosine = 1.0;  // the longitude scale: cosine of the centre latitude
  double west = 0.0;
  double north = 0.0;
  uint8_t projection = PlainProjection;  // any code but Mercator lays out plain
};

// The grid a map's objects lie on now.
MapGrid GridOf(const MapContext& map);

// A grid that points are converted onto, one after another: the grid with
// the two Mercator values that every point on it shares, formed once.
struct TargetGrid {
  explicit TargetGrid(const MapGrid& onto);

  MapGrid grid;
  double mercatorFactor;  // cosine x 180 x (1/pi), formed in extended precision
  // MercatorY(north). Not the map's NorthOrdinate, whose radian factor
  // differs in its last bits.
  double mercatorNorth;
};

// Truncates toward zero to a 64-bit integer and keeps its low 32 bits; NaN,
// infinities and values beyond 64 bits give a defined result.
int32_t TruncToGrid(double value);
int32_t TruncToGrid(long double value);

// The Mercator ordinate of a latitude in degrees: ln(tan(phi in radians / 2 + pi/4)).
double MercatorY(double phi);
// A value times 180 x (1/pi), formed in extended precision and stored as a
// double: the Mercator factor of a cosine.
double ExtendedTimes180OverPi(double value);

// Degrees to grid units on the target grid. GeoToGridExact is the same
// computation without the final truncation, for re-projection.
void GeoToGrid(double lon, double lat, const TargetGrid& onto, int32_t* x, int32_t* y);
void GeoToGridExact(double lon, double lat, const TargetGrid& onto, double* x, double* y);

// The map's grid units back to degrees, with the map's current k, CentreCos,
// West, North and the NorthOrdinate and MercatorCos derived from them.
void GridToGeo(const MapContext& map, double x, double y, double* lon, double* lat);

// The grid scale of a box's extent: the largest units per degree divided by
// the larger of the width (times the centre cosine) and the height (the
// larger of the plain and the Mercator extent), truncated;
// kLargestUnitsPerDegree when neither exceeds one degree.
int32_t UnitsPerDegreeOfBox(double width, double height);

// A box in degrees.
struct GeoBox {
  double west = 0.0;
  double south = 0.0;
  double east = 0.0;
  double north = 0.0;
};

// The grid scale of a box measured with a longitude scale: the width is
// (east - west) x cosine, the height the larger of north - south and
// mercatorFactor x (MercatorY(north) - MercatorY(south)), whatever the
// projection. The cosine and its Mercator factor (cosine x 180/pi) are the
// caller's: the text reader and the merge each form them in their own
// precision, and every grid they stored depends on the last bits of both.
int32_t UnitsPerDegreeOfBox(const GeoBox& box, double cosine, double mercatorFactor);

// Gives the map the box and the box's middle as its centre.
void SetMapBox(MapContext& map, const GeoBox& box);

}  // namespace brinvel
