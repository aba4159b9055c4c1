// The hit tests of the selection, one pass per object category over the
// records of the view's level.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "projection/view.h"

namespace brinvel {

// The view of one selection call: scale, drawing level, the host bitmap's
// rectangle in grid units (HitWindow) and the clicked pixel.
struct SelectionView {
  const MapContext& map;
  int32_t level;         // CurrentLevel, 0..9
  double unitsPerPixel;  // non-zero and finite
  int drawingLevel;
  GridWindow hitWindow;  // edges inside for boxes and points; right and bottom outside for outcodes
  int32_t x;  // the point in pixels
  int32_t y;
  int64_t cx;  // the point in grid units
  int64_t cy;
};

// What a pass found: how many objects it hit, and the object index and
// record of the last one.
struct PassResult {
  int32_t hits = 0;
  int32_t last = -1;
  const int32_t* record = nullptr;
};

// A POI is hit when the point lies less than this many pixels from it in
// both directions.
constexpr int32_t kPoiHitPixels = 8;
// A polyline is hit closer than (width div 2) + this many pixels.
constexpr int32_t kPolylineHitSlack = 3;
PassResult HitPois(const SelectionView& view);
PassResult HitPolylines(const SelectionView& view);
PassResult HitDetailPolygons(const SelectionView& view);
PassResult HitAreaPolygons(const SelectionView& view);

}  // namespace brinvel
