// The four category passes of the selection. The cheap tests come first and
// work on the stored grid units: the record's point or box against HitWindow
// (for polygons first the click against the box), then the style row's
// minLevel; only records that pass are converted to pixels. The record is
// read before its display record, so the many records outside the view cost
// one read each.
#include "selection/selection_passes.h"

#include "context/object_category.h"
#include "context/record_cursor.h"
#include "context/type_styles.h"
#include "projection/view.h"
#include "selection/hit_geometry.h"

namespace brinvel {

namespace {

// The window tests combine their comparisons with "&" rather than "&&": the
// objects of a level lie at random on either side of the view, so one
// well-predicted branch per record beats four poorly predicted ones.
bool BoxMeetsWindow(const SelectionView& v, const int32_t* record) {
  const GridWindow& w = v.hitWindow;
  return (record[kWordMaxX] >= w.left) & (record[kWordMinX] <= w.right) & (record[kWordMaxY] >= w.top) &
         (record[kWordMinY] <= w.bottom);
}

bool PointInWindow(const SelectionView& v, int32_t x, int32_t y) {
  const GridWindow& w = v.hitWindow;
  return (x >= w.left) & (x <= w.right) & (y >= w.top) & (y <= w.bottom);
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
PassResult HitPolygons(const SelectionView& v, ObjectCategory category) {
  PassResult result;
  const ConstCategoryLevel polygons = CategoryAt(v.map, category, v.level);
  const DisplayRecord* display = polygons.display.get();
  if (display == nullptr) return result;
  const StyleTable styles = StyleTableOf(category);
  const int32_t* stream = polygons.stream.get();
  const HitPoint point{static_cast<double>(v.x), static_cast<double>(v.y)};
  const int32_t count = polygons.count;
  RecordCursor records(stream, polygons.words, category);
  // Damage ends the pass: nothing after it can be located.
  while (records.records() < count && records.Next() == RecordStep::Record) {
    const ObjectRecord& r = records.record();
    if (!ClickInsideBox(v, r.words)) continue;
    if (!BoxMeetsWindow(v, r.words)) continue;
    if (styles.RowOf(display[r.index]).minLevel > v.drawingLevel) continue;
    const uint8_t place = PointInPolygon(v.map, stream, r.offset, r.vertexCount, point.x, point.y);
    if (place == Inside || place == OnBoundary) Record(result, r.index, r.words);
  }
  return result;
}

// Whether a segment of a polyline of n vertices lies closer than reach to
// the point; segments with both ends on the same outer side of the window
// are passed over.
bool PolylineReaches(const SelectionView& v, const int32_t* record, int32_t n, double reach, HitPoint point) {
  const int32_t* xy = record + kWordVertices;
  unsigned previous = n > 0 ? Outcode(v.hitWindow, xy[0], xy[1]) : 0;
  for (int32_t k = 1; k < n; ++k) {
    const unsigned code = Outcode(v.hitWindow, xy[2 * k], xy[2 * k + 1]);
    const bool sameOuterSide = (code & previous) != 0;
    previous = code;
    if (sameOuterSide) continue;
    // Later segments could only hit the same polyline again.
    if (DistanceToSegment(point, VertexPixel(v, record, k), VertexPixel(v, record, k - 1)) < reach) return true;
  }
  return false;
}

}  // namespace

PassResult HitPois(const SelectionView& v) {
  PassResult result;
  const ConstCategoryLevel pois = CategoryAt(v.map, ObjectCategory::Poi, v.level);
  const DisplayRecord* display = pois.display.get();
  if (display == nullptr) return result;
  const StyleTable styles = StyleTableOf(ObjectCategory::Poi);
  const int32_t count = pois.count;
  RecordCursor records(pois.stream.get(), pois.words, ObjectCategory::Poi);
  // Damage ends the pass: nothing after it can be located.
  while (records.records() < count && records.Next() == RecordStep::Record) {
    const ObjectRecord& r = records.record();
    const int32_t gx = r.vertices()[0];
    const int32_t gy = r.vertices()[1];
    if (!PointInWindow(v, gx, gy)) continue;
    if (styles.RowOf(display[r.index]).minLevel > v.drawingLevel) continue;
    const HitPoint pixel = VertexPixel(v, r.words, 0);
    const double x = v.x;
    const double y = v.y;
    if (pixel.x - kPoiHitPixels < x && x < pixel.x + kPoiHitPixels && pixel.y - kPoiHitPixels < y &&
        y < pixel.y + kPoiHitPixels) {
      Record(result, r.index, r.words);
    }
  }
  return result;
}

PassResult HitPolylines(const SelectionView& v) {
  PassResult result;
  const ConstCategoryLevel lines = CategoryAt(v.map, ObjectCategory::Polyline, v.level);
  const DisplayRecord* display = lines.display.get();
  if (display == nullptr) return result;
  const StyleTable styles = StyleTableOf(ObjectCategory::Polyline);
  const HitPoint point{static_cast<double>(v.x), static_cast<double>(v.y)};
  const int32_t count = lines.count;
  RecordCursor records(lines.stream.get(), lines.words, ObjectCategory::Polyline);
  // Damage ends the pass: nothing after it can be located.
  while (records.records() < count && records.Next() == RecordStep::Record) {
    const ObjectRecord& r = records.record();
    if (!BoxMeetsWindow(v, r.words)) continue;
    const TypeStyle& style = styles.RowOf(display[r.index]);
    if (style.minLevel > v.drawingLevel) continue;
    const double reach = style.width / 2 + kPolylineHitSlack;
    if (PolylineReaches(v, r.words, r.vertexCount, reach, point)) Record(result, r.index, r.words);
  }
  return result;
}

PassResult HitDetailPolygons(const SelectionView& v) {
  if (v.drawingLevel <= kDetailPolygonLevel) return PassResult{};
  return HitPolygons(v, ObjectCategory::Detail);
}

PassResult HitAreaPolygons(const SelectionView& v) { return HitPolygons(v, ObjectCategory::Area); }

}  // namespace brinvel
