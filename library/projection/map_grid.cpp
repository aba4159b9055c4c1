// Conversions between degrees and a map's grid units.
#include "projection/map_grid.h"

#include <cmath>

namespace brinvel {

MapGrid GridOf(const MapContext& map) {
  return MapGrid{map.UnitsPerDegree, map.CentreCos, map.West, map.North, map.Projection};
}

TargetGrid::TargetGrid(const MapGrid& onto)
    : grid(onto), mercatorFactor(ExtendedTimes180OverPi(onto.cosine)), mercatorNorth(MercatorY(onto.north)) {}

int32_t TruncToGrid(long double value) {
  // Values that fit no int64 (and NaN) give the integer indefinite
  // 0x8000000000000000 of the x86 conversion, whose low 32 bits are 0.
  if (!(value >= -kInt64Limit && value < kInt64Limit)) return 0;
  const int64_t whole = static_cast<int64_t>(value);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

int32_t TruncToGrid(double value) { return TruncToGrid(static_cast<long double>(value)); }

double MercatorY(double phi) {
  const double r = phi * kDegToRad;
  return std::log(std::tan(r * 0.5 + kQuarterPi));
}

double ExtendedTimes180OverPi(double value) {
  return static_cast<double>(static_cast<long double>(value) * 180.0L * kOneOverPi);
}

void GeoToGridExact(double lon, double lat, const TargetGrid& onto, double* x, double* y) {
  const MapGrid& grid = onto.grid;
  double t = lon - grid.west;
  t = grid.cosine * t;
  *x = grid.k * t;
  if (grid.projection == MercatorProjection) {
    t = onto.mercatorNorth - MercatorY(lat);
    t = onto.mercatorFactor * t;
  } else {
    t = grid.north - lat;
  }
  *y = grid.k * t;
}

void GeoToGrid(double lon, double lat, const TargetGrid& onto, int32_t* x, int32_t* y) {
  double exactX = 0.0;
  double exactY = 0.0;
  GeoToGridExact(lon, lat, onto, &exactX, &exactY);
  *x = TruncToGrid(exactX);
  *y = TruncToGrid(exactY);
}

void GridToGeo(const MapContext& map, double x, double y, double* lon, double* lat) {
  const double k = map.UnitsPerDegree;
  *lon = ((x / k) / map.CentreCos) + map.West;
  double t = y / k;
  if (map.Projection == MercatorProjection) {
    t = t / map.MercatorCos;
    t = map.NorthOrdinate - t;
    *lat = kRadToDeg * std::atan(std::sinh(t));
  } else {
    // Unknown projection codes are read as plain, as GeoToGrid writes them.
    *lat = map.North - t;
  }
}

int32_t UnitsPerDegreeOfBox(double width, double height) {
  if (!(width > 1.0) && !(height > 1.0)) return kLargestUnitsPerDegree;
  const double larger = width > height ? width : height;
  return TruncToGrid(static_cast<double>(kLargestUnitsPerDegree) / larger);
}

void SetMapBox(MapContext& map, const GeoBox& box) {
  map.West = box.west;
  map.South = box.south;
  map.East = box.east;
  map.North = box.north;
  map.CentreLon = (box.east + box.west) * 0.5;
  map.CentreLat = (box.north + box.south) * 0.5;
}

int32_t UnitsPerDegreeOfBox(const GeoBox& box, double cosine, double mercatorFactor) {
  const double width = (box.east - box.west) * cosine;
  double height = box.north - box.south;
  const double mercator = mercatorFactor * (MercatorY(box.north) - MercatorY(box.south));
  // Takes the Mercator extent only when it is strictly larger: NaN and an
  // equal extent (of either sign of zero) keep the plain height.
  if (mercator > height) height = mercator;
  return UnitsPerDegreeOfBox(width, height);
}

}  // namespace brinvel
