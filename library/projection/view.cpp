// The view of a map: the level choice of SetParameters, the scale and
// drawing levels, and the conversions between pixels, grid units and degrees.
#include "projection/view.h"

#include <cmath>
#include <limits>

#include "projection/map_grid.h"

namespace brinvel {

namespace {

// Which level a view may show; CurrentLevel indexes the ten per-level arrays.
constexpr int32_t kHighestMapLevel = kLevels - 1;

// The level the automatic choice falls back to when the map's range names no
// level (a map without objects keeps LowestLevel 100): level 0 exists on every map.
constexpr int32_t kFallbackLevel = 0;

// The drawing level of a view that chose its map level itself: above every
// minLevel of the style rows except the never-drawn 50.
constexpr int kAllLevelsDrawingLevel = 20;

bool UsableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0.0; }

// The highest declared level whose scale denominator does not exceed the
// view's, kept within the map's range; LowestLevel when none qualifies.
// LevelCount comes from the map file as written: only the ten entries of
// LevelScales are looked at, and a count of 0 or less declares none.
int32_t AutomaticLevel(const MapContext& map, double scale) {
  const int32_t declared = map.LevelCount < 0 ? 0 : (map.LevelCount < kLevels ? map.LevelCount : kLevels);
  for (int32_t i = declared - 1; i >= 0; --i) {
    if (map.LevelScales[i] <= scale) {
      int32_t level = i;
      if (level > map.HighestLevel) level = map.HighestLevel;
      if (level < map.LowestLevel) level = map.LowestLevel;
      return level;
    }
  }
  return map.LowestLevel;
}

}  // namespace

bool SetParameters(MapContext& map, int32_t originX, int32_t originY, double zoom, int32_t& level,
                   double scale) {
  // A zoom that is not a positive number gives no view; the old view stays.
  if (!UsableZoom(zoom)) return false;
  map.UnitsPerPixel = UnitsPerPixelOf(map.BaseScale, zoom);
  map.OriginX = originX;
  map.OriginY = originY;
  map.Zoom = zoom;

  if (level >= 0 && level <= kHighestMapLevel) {
    map.CurrentLevel = level;
    map.AllLevels = 0;
  } else {
    int32_t chosen;
    if (map.LowestLevel == map.HighestLevel) {
      map.AllLevels = 0;
      chosen = map.LowestLevel;
    } else {
      map.AllLevels = 1;
      chosen = AutomaticLevel(map, scale);
    }
    // A map without objects (LowestLevel 100) names no level; the renderer
    // and selection index per-level arrays with CurrentLevel.
    if (chosen < 0 || chosen > kHighestMapLevel) chosen = kFallbackLevel;
    level = chosen;
    map.CurrentLevel = chosen;
  }
  return map.UnitsPerPixel != 0.0;
}

int64_t TruncSaturating(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(kInt64Limit)) return std::numeric_limits<int64_t>::max();
  if (value < -static_cast<double>(kInt64Limit)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

int32_t GridToViewPixel(int32_t grid, double unitsPerPixel, int32_t origin) {
  // The sum wraps in 64 bits and keeps its low 32, as pixel arithmetic does.
  const uint64_t sum = static_cast<uint64_t>(TruncSaturating(grid / unitsPerPixel)) +
                       static_cast<uint64_t>(int64_t{origin});
  return Low32(static_cast<int64_t>(sum));
}

double RefreshUnitsPerPixel(MapContext& map) {
  const double unitsPerPixel = UnitsPerPixelOf(map.BaseScale, map.Zoom);
  map.UnitsPerPixel = std::isfinite(unitsPerPixel) ? unitsPerPixel : 0.0;
  return map.UnitsPerPixel;
}

int ScaleLevel(const MapContext& map) {
  int count = 0;
  while (count < kZoomThresholdCount && map.ZoomThresholds[count] >= map.UnitsPerPixel) ++count;
  return count > 0 ? count : 1;
}

int DrawingLevel(const MapContext& map) { return map.AllLevels != 0 ? kAllLevelsDrawingLevel : ScaleLevel(map); }

double MercatorOrdinate(const MapContext& map, bool forward, double value, double unitsPerPixel) {
  double t;
  if (forward) {
    t = map.NorthOrdinate - MercatorY(value);
    t = map.MercatorUnits * t;
    return t / unitsPerPixel;
  }
  t = value - map.OriginY;
  t = unitsPerPixel * t;
  t = t / map.UnitsPerDegreeX;
  t = kDegToRad * t;
  t = map.NorthOrdinate - t;
  return kRadToDeg * std::atan(std::sinh(t));
}

bool GeoToPixel(const MapContext& map, double& x, double& y, double zoom, double lon, double lat) {
  // A zoom that is not a positive number has no pixel grid: refused.
  if (!UsableZoom(zoom)) return false;
  const double d = map.UnitsPerMetre / zoom;
  if (d == 0.0) return false;
  double t = lon - map.West;
  t = map.UnitsPerDegreeX * t;
  x = t / d;
  if (map.Projection == PlainProjection) {
    t = map.North - lat;
    t = map.UnitsPerDegree * t;
    y = t / d;
    return true;
  }
  if (map.Projection == MercatorProjection) {
    y = MercatorOrdinate(map, true, lat, d);
    return true;
  }
  return false;
}

bool PixelToGeo(const MapContext& map, double& lon, double& lat, double x, double y) {
  if (map.UnitsPerPixel == 0.0) return false;
  double t = x - map.OriginX;
  t = map.UnitsPerPixel * t;
  t = t / map.UnitsPerDegreeX;
  lon = t + map.West;
  if (map.Projection == PlainProjection) {
    t = y - map.OriginY;
    t = map.UnitsPerPixel * t;
    t = t / map.UnitsPerDegree;
    lat = map.North - t;
    return true;
  }
  if (map.Projection == MercatorProjection) {
    lat = MercatorOrdinate(map, false, y, map.UnitsPerPixel);
    return true;
  }
  return false;
}

}  // namespace brinvel
