// Passes 1 and 2: area polygons and detail polygons, filled and outlined as
// paths, with their label anchors.
#include "render/area_pass.h"

#include "context/type_styles.h"
#include "platform/gdi.h"
#include "projection/view.h"
#include "render/drawing_tools.h"
#include "render/render_frame.h"

namespace brinvel {

namespace {

// Draws one polygon's outline path with the row's pen and fills it with the
// brush; the fill turns red when the object is selected, the outline keeps
// its colour.
void FillPolygon(RenderFrame& f, const StreamObject& object, const TypeStyle& row, bool selected,
                 ObjectCategory category) {
  f.brush->lbColor = selected ? kSelectionColor : row.color1;
  f.pen->lopnStyle = static_cast<uint32_t>(row.penStyle);
  f.pen->lopnWidth.x = row.width;
  f.pen->lopnColor = row.color2;
  SelectedObject pen(f.dc, CreatePenIndirect(f.pen));

  const PixelPoint first = f.Pixel(object.X(1), object.Y(1));
  if (category == ObjectCategory::Area) {
    f.canvas->MoveTo(first.x, first.y);
    BeginPath(f.dc);
  } else {
    BeginPath(f.dc);
    f.canvas->MoveTo(first.x, first.y);
  }
  for (int32_t k = 2; k <= object.vertexCount; ++k) {
    const PixelPoint p = f.Pixel(object.X(k), object.Y(k));
    f.canvas->LineTo(p.x, p.y);
  }
  f.canvas->LineTo(first.x, first.y);
  EndPath(f.dc);

  SelectedObject brush(f.dc, CreateBrushIndirect(f.brush));
  StrokeAndFillPath(f.dc);
}

// An area polygon reads its second vertex for an edge label, so it needs two
// vertices; a detail polygon reads only its first (its label goes to the box
// centre), so one is enough. Records with fewer are walked over, not drawn.
constexpr int32_t kMinAreaVertices = 2;
constexpr int32_t kMinDetailVertices = 1;

void DrawPolygon(RenderFrame& f, const StreamObject& object, DisplayRecord& display,
                 const RcString* labels, ObjectCategory category) {
  const TypeStyle& row = StyleTableOf(category).RowOf(display);
  const int32_t minVertices = category == ObjectCategory::Area ? kMinAreaVertices : kMinDetailVertices;
  if (row.minLevel > f.drawingLevel || object.vertexCount < minVertices ||
      !BoxMeetsEither(f.windows, object.minX(), object.minY(), object.maxX(), object.maxY())) {
    display.labelVisible = 0;
    return;
  }
  FillPolygon(f, object, row, display.selected != 0, category);

  const bool labelEmpty = labels == nullptr || labels[object.index].empty();
  if (row.labelLevel >= f.scaleLevel || labelEmpty) {
    display.labelVisible = 0;
    return;
  }
  display.labelVisible = 1;
  if (category == ObjectCategory::Area && row.labelOnEdge != 0) {
    const LabelAnchor a = EdgeAnchor(f.Pixel(object.X(1), object.Y(1)), f.Pixel(object.X(2), object.Y(2)));
    display.labelX = a.x;
    display.labelY = a.y;
    display.labelAngle = a.angle;
    return;
  }
  const LabelAnchor a = BoxCentreAnchor(object.minX(), object.minY(), object.maxX(), object.maxY(),
                                        f.map.UnitsPerPixel, f.map.OriginX, f.map.OriginY);
  display.labelX = a.x;
  display.labelY = a.y;
  if (category == ObjectCategory::Area) display.labelAngle = 0;  // detail labels are always level
}

}  // namespace

void DrawAreaPolygons(RenderFrame& f) {
  const RcString* labels = CategoryAt(f.map, ObjectCategory::Area, f.level).labels.get();
  DrawingPass(f, ObjectCategory::Area, [&](const StreamObject& object, DisplayRecord& display) {
    DrawPolygon(f, object, display, labels, ObjectCategory::Area);
  });
}

void DrawDetailPolygons(RenderFrame& f) {
  if (f.drawingLevel <= kDetailPolygonLevel) return;
  const RcString* labels = CategoryAt(f.map, ObjectCategory::Detail, f.level).labels.get();
  DrawingPass(f, ObjectCategory::Detail, [&](const StreamObject& object, DisplayRecord& display) {
    DrawPolygon(f, object, display, labels, ObjectCategory::Detail);
  });
}

}  // namespace brinvel
