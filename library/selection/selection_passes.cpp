// The four category passes of the selection. The cheap tests come first and
// work on the stored grid units: the record's point or box against HitWindow
// (for polygons first the click against the box), then the style row's
// minLevel; only records that pass are converted to pixels. The record is
// read before its display record, so the many records outside the view cost
// one read each.
#include "selection/selection_passes.h"

#include "context/type_styles.h"
#include "projection/projection.h"
#include "selection/hit_geometry.h"
#include "selection/stream_records.h"

namespace brinvel {

namespace {

// Outcode bits of a grid point against HitWindow; the right and bottom
// edges count as outside.
constexpr unsigned kOutLeft = 1;
constexpr unsigned kOutTop = 2;
constexpr unsigned kOutRight = 4;
constexpr unsigned kOutBottom = 8;

unsigned Outcode(const SelectionView& v, int32_t x, int32_t y) {
  unsigned code = 0;
  if (x < v.left) {
    code |= kOutLeft;
  } else if (x >= v.right) {
    code |= kOutRight;
  }
  if (y < v.top) {
    code |= kOutTop;
  } else if (y >= v.bottom) {
    code |= kOutBottom;
  }
  return code;
}

// The window tests combine their comparisons with "&" rather than "&&": the
// objects of a level lie at random on either side of the view, so one
// well-predicted branch per record beats four poorly predicted ones.
bool BoxMeetsWindow(const SelectionView& v, const int32_t* record) {
  return (record[kWordMaxX] >= v.left) & (record[kWordMinX] <= v.right) &
         (record[kWordMaxY] >= v.top) & (record[kWordMinY] <= v.bottom);
}

bool PointInWindow(const SelectionView& v, int32_t x, int32_t y) {
  return (x >= v.left) & (x <= v.right) & (y >= v.top) & (y <= v.bottom);
}

// The click strictly inside a record's box.
bool ClickInsideBox(const SelectionView& v, const int32_t* record) {
  return (record[kWordMinX] < v.cx) & (v.cx < record[kWordMaxX]) & (record[kWordMinY] < v.cy) &
         (v.cy < record[kWordMaxY]);
}

HitPoint VertexPixel(const SelectionView& v, const int32_t* record, int32_t k) {
  const int32_t* xy = record + kWordVertices + 2 * k;
  return HitPoint{static_cast<double>(GridToViewPixel(xy[0], v.unitsPerPixel, v.map.OriginX)),
                  static_cast<double>(GridToViewPixel(xy[1], v.unitsPerPixel, v.map.OriginY))};
}

void Record(PassResult& result, int32_t index, const int32_t* record) {
  ++result.hits;
  result.last = index;
  result.record = record;
}

// Area and detail polygons: the click lies strictly inside the box, the box
// meets the window, the style row's level, then the ring test.
PassResult HitPolygons(const SelectionView& v, const int32_t* stream, int32_t words,
                       const DisplayRecord* display, int32_t count) {
  PassResult result;
  if (display == nullptr) return result;
  const HitPoint point{static_cast<double>(v.x), static_cast<double>(v.y)};
  ForEachRecord(stream, words, count, false,
                [&](const int32_t* record, int32_t n, int32_t offset, int32_t index) {
                  if (!ClickInsideBox(v, record)) return;
                  if (!BoxMeetsWindow(v, record)) return;
                  if (StyleOf(PolygonStyles, kPolygonStyleCount, display[index]).minLevel > v.drawingLevel) {
                    return;
                  }
                  const uint8_t place = PointInPolygon(v.map, stream, offset, n, point.x, point.y);
                  if (place == Inside || place == OnBoundary) Record(result, index, record);
                });
  return result;
}

}  // namespace

PassResult HitPois(const SelectionView& v) {
  PassResult result;
  const MapContext& map = v.map;
  const DisplayRecord* display = map.PoiDisplay[v.level].get();
  if (display == nullptr) return result;
  ForEachRecord(map.PoiStream[v.level].get(), map.PoiWords[v.level], map.PoiCount[v.level], true,
                [&](const int32_t* record, int32_t, int32_t, int32_t index) {
                  const int32_t gx = record[kWordVertices];
                  const int32_t gy = record[kWordVertices + 1];
                  if (!PointInWindow(v, gx, gy)) return;
                  if (StyleOf(PoiStyles, kPoiStyleCount, display[index]).minLevel > v.drawingLevel) return;
                  const HitPoint pixel = VertexPixel(v, record, 0);
                  const double x = v.x;
                  const double y = v.y;
                  if (pixel.x - kPoiHitPixels < x && x < pixel.x + kPoiHitPixels &&
                      pixel.y - kPoiHitPixels < y && y < pixel.y + kPoiHitPixels) {
                    Record(result, index, record);
                  }
                });
  return result;
}

PassResult HitPolylines(const SelectionView& v) {
  PassResult result;
  const MapContext& map = v.map;
  const DisplayRecord* display = map.PolylineDisplay[v.level].get();
  if (display == nullptr) return result;
  const HitPoint point{static_cast<double>(v.x), static_cast<double>(v.y)};
  ForEachRecord(map.PolylineStream[v.level].get(), map.PolylineWords[v.level],
                map.PolylineCount[v.level], false,
                [&](const int32_t* record, int32_t n, int32_t, int32_t index) {
                  if (!BoxMeetsWindow(v, record)) return;
                  const TypeStyle& style = StyleOf(PolylineStyles, kPolylineStyleCount, display[index]);
                  if (style.minLevel > v.drawingLevel) return;
                  const double reach = style.width / 2 + kPolylineHitSlack;
                  const int32_t* xy = record + kWordVertices;
                  unsigned previous = n > 0 ? Outcode(v, xy[0], xy[1]) : 0;
                  for (int32_t k = 1; k < n; ++k) {
                    const unsigned code = Outcode(v, xy[2 * k], xy[2 * k + 1]);
                    const bool sameOuterSide = (code & previous) != 0;
                    previous = code;
                    if (sameOuterSide) continue;
                    // Later segments could only hit the same polyline again.
                    if (DistanceToSegment(point, VertexPixel(v, record, k), VertexPixel(v, record, k - 1)) < reach) {
                      Record(result, index, record);
                      return;
                    }
                  }
                });
  return result;
}

PassResult HitDetailPolygons(const SelectionView& v) {
  if (v.drawingLevel <= kDetailSelectionLevel) return PassResult{};
  const MapContext& map = v.map;
  return HitPolygons(v, map.DetailStream[v.level].get(), map.DetailWords[v.level],
                     map.DetailDisplay[v.level].get(), map.DetailCount[v.level]);
}

PassResult HitAreaPolygons(const SelectionView& v) {
  const MapContext& map = v.map;
  return HitPolygons(v, map.AreaStream[v.level].get(), map.AreaWords[v.level],
                     map.AreaDisplay[v.level].get(), map.AreaCount[v.level]);
}

}  // namespace brinvel
