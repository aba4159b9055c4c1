// Pass 5: POIs, each an icon centred on its point over the selection box of a
// selected POI, with the label anchor below the point.
#include "render/poi_pass.h"

#include "context/type_styles.h"
#include "platform/gdi.h"
#include "render/drawing_tools.h"
#include "render/render_frame.h"

namespace brinvel {

namespace {

// The selection box reaches this many pixels left of and above the point
// (18 x 18 pixels with the platform's exclusive right and bottom edges).
constexpr int32_t kSelectionBoxHalf = 9;
// Icons are 16 x 16; their top-left corner goes this far up and left.
constexpr int32_t kIconHalf = 8;
// A POI label starts this many pixels below the point.
constexpr int32_t kPoiLabelDrop = 4;

int32_t Offset(int32_t value, int32_t delta) { return Low32(int64_t{value} + delta); }

void DrawPoi(RenderFrame& f, const StreamObject& object, DisplayRecord& display) {
  const TypeStyle& row = StyleTableOf(ObjectCategory::Poi).RowOf(display);
  const int32_t x = object.X(1);
  const int32_t y = object.Y(1);
  // A POI record always spans 9 words, so its point is inside the record even
  // when the count is damaged; a count of 0 still means there is no point.
  if (row.minLevel > f.drawingLevel || object.vertexCount < 1 || !BoxMeetsEither(f.windows, x, y, x, y)) {
    display.labelVisible = 0;
    return;
  }
  const PixelPoint p = f.Pixel(x, y);
  if (display.selected != 0) {
    SelectedObject brush(f.dc, CreateBrushIndirect(f.brush));
    SelectedObject pen(f.dc, CreatePenIndirect(f.pen));
    f.canvas->Rectangle(Offset(p.x, -kSelectionBoxHalf), Offset(p.y, -kSelectionBoxHalf),
                        Offset(p.x, kSelectionBoxHalf), Offset(p.y, kSelectionBoxHalf));
  }
  if (f.map.PoiIcons != nullptr) {
    f.map.PoiIcons->Draw(f.canvas, Offset(p.x, -kIconHalf), Offset(p.y, -kIconHalf), row.width, true);
  }
  if (row.labelLevel < f.scaleLevel) {
    display.labelVisible = 1;
    display.labelX = p.x;
    display.labelY = Offset(p.y, kPoiLabelDrop);
  } else {
    display.labelVisible = 0;
  }
}

}  // namespace

void DrawPois(RenderFrame& f) {
  f.pen->lopnStyle = PS_SOLID;
  f.pen->lopnWidth.x = 1;
  f.pen->lopnColor = kSelectionColor;
  f.brush->lbColor = kPoiSelectionFill;
  DrawingPass(f, ObjectCategory::Poi,
              [&](const StreamObject& object, DisplayRecord& display) { DrawPoi(f, object, display); });
}

}  // namespace brinvel
