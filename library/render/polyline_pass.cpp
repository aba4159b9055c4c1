// Passes 3 and 4: polylines (outer line and first-edge label anchor) and
// their inner lines, with segments off the bitmap skipped by outcodes.
#include "render/polyline_pass.h"

#include "context/type_styles.h"
#include "platform/gdi.h"
#include "render/drawing_tools.h"
#include "render/render_frame.h"

namespace brinvel {

namespace {

// A polyline needs two vertices to have a segment; records with fewer are
// walked over but never drawn.
constexpr int32_t kMinPolylineVertices = 2;

// The inner line is drawn only when it leaves more than one pixel of outer
// line visible.
constexpr int64_t kInnerLineMargin = 1;

// Strokes the vertices with the pen built from the description. A segment
// whose ends both lie on the same outer side of the bitmap is skipped with a
// MoveTo; every other segment is drawn whole and the device context clips
// it. A pan tests against the whole bitmap too, not its strips, so that it
// skips the same segments as a full drawing and dashed pens keep the same
// pattern in the strips.
void StrokePolyline(RenderFrame& f, const StreamObject& object) {
  SelectedObject pen(f.dc, CreatePenIndirect(f.pen));
  const GridWindow& w = f.bitmapWindow;
  unsigned previous = Outcode(w, object.X(1), object.Y(1));
  const PixelPoint first = f.Pixel(object.X(1), object.Y(1));
  f.canvas->MoveTo(first.x, first.y);
  for (int32_t k = 2; k <= object.vertexCount; ++k) {
    const int32_t x = object.X(k);
    const int32_t y = object.Y(k);
    const unsigned code = Outcode(w, x, y);
    const PixelPoint p = f.Pixel(x, y);
    if ((previous & code) != 0) {
      f.canvas->MoveTo(p.x, p.y);
    } else {
      f.canvas->LineTo(p.x, p.y);
    }
    previous = code;
  }
}

void DrawPolyline(RenderFrame& f, const StreamObject& object, DisplayRecord& display, const RcString* labels) {
  const TypeStyle& row = StyleTableOf(ObjectCategory::Polyline).RowOf(display);
  if (row.minLevel > f.drawingLevel || object.vertexCount < kMinPolylineVertices ||
      !BoxMeetsEither(f.windows, object.minX(), object.minY(), object.maxX(), object.maxY())) {
    display.labelVisible = 0;
    display.innerLine = 0;
    return;
  }
  display.innerLine = int64_t{row.width} - row.innerWidth > kInnerLineMargin ? 1 : 0;
  f.pen->lopnColor = display.selected != 0 ? kSelectionColor : row.color1;
  f.pen->lopnWidth.x = row.width;
  f.pen->lopnStyle = static_cast<uint32_t>(row.penStyle);
  StrokePolyline(f, object);

  const bool labelEmpty = labels == nullptr || labels[object.index].empty();
  if (row.labelLevel >= f.scaleLevel || labelEmpty) {
    display.labelVisible = 0;
    return;
  }
  display.labelVisible = 1;
  const LabelAnchor a = EdgeAnchor(f.Pixel(object.X(1), object.Y(1)), f.Pixel(object.X(2), object.Y(2)));
  display.labelX = a.x;
  display.labelY = a.y;
  display.labelAngle = a.angle;
}

}  // namespace

void DrawPolylines(RenderFrame& f) {
  const RcString* labels = CategoryAt(f.map, ObjectCategory::Polyline, f.level).labels.get();
  DrawingPass(f, ObjectCategory::Polyline, [&](const StreamObject& object, DisplayRecord& display) {
    DrawPolyline(f, object, display, labels);
  });
}

// Draws the inner line of every polyline that pass 3 of this call marked;
// pass 3 has already applied the level and window tests.
void DrawInnerLines(RenderFrame& f) {
  DrawingPass(f, ObjectCategory::Polyline, [&](const StreamObject& object, DisplayRecord& display) {
    if (display.innerLine != 1 || object.vertexCount < kMinPolylineVertices) return;
    const TypeStyle& row = StyleTableOf(ObjectCategory::Polyline).RowOf(display);
    f.pen->lopnColor = display.selected != 0 ? kSelectionColor : row.color2;
    f.pen->lopnWidth.x = row.innerWidth;
    f.pen->lopnStyle = static_cast<uint32_t>(row.penStyle);
    StrokePolyline(f, object);
  });
}

}  // namespace brinvel
