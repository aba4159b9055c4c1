// RenderMap: derives the view's scale, levels and redraw windows, then runs
// the five drawing passes and the label pass with the canvas locked.
#include "render/render_map.h"

#include <cmath>
#include <optional>

#include "platform/gdi.h"
#include "projection/projection.h"
#include "render/drawing_tools.h"
#include "render/render_frame.h"

namespace brinvel {

bool RenderMap(MapContext& map, TBitmap* bitmap, int32_t dx, int32_t dy, TNotifyEvent progress,
               const volatile uint8_t* abortFlag) {
  if (bitmap == nullptr) return false;
  TCanvas* canvas = bitmap->Canvas();
  CanvasLock lock(canvas);

  // A zoom of 0 or a damaged view gives an infinite or undefined scale; it is
  // refused like a scale of 0 and leaves the map with no view.
  const double unitsPerPixel = RefreshUnitsPerPixel(map);
  if (unitsPerPixel == 0.0) return false;

  PixelWindow columns;
  PixelWindow rows;
  PanWindows(bitmap->Width(), bitmap->Height(), dx, dy, &columns, &rows);
  LocalBlock<LOGPEN> pen;
  LocalBlock<LOGBRUSH> brush;
  brush->lbStyle = BS_SOLID;

  RenderFrame frame{map,
                    canvas,
                    canvas->Handle(),
                    map.CurrentLevel,
                    ScaleLevel(map),
                    DrawingLevel(map),
                    {ToGridWindow(columns, map.OriginX, map.OriginY, unitsPerPixel),
                     ToGridWindow(rows, map.OriginX, map.OriginY, unitsPerPixel)},
                    progress,
                    abortFlag,
                    pen.get(),
                    brush.get()};

  // A pan changes only its strips: every pass, labels included, draws through
  // a clip of the strips, so that objects reaching into them are cut at their
  // edges instead of being drawn over the rest of the bitmap, which the host
  // has scrolled and keeps.
  std::optional<ClipToRects> stripClip;
  if (dx != 0 || dy != 0) stripClip.emplace(frame.dc, std::initializer_list<RECT>{ToRect(columns), ToRect(rows)});

  SetBkMode(frame.dc, TRANSPARENT);
  // A level outside the ten that a map holds has no objects to draw.
  if (frame.level >= 0 && frame.level < kLevels) {
    DrawAreaPolygons(frame);
    DrawDetailPolygons(frame);
    DrawPolylines(frame);
    DrawInnerLines(frame);
    DrawPois(frame);
    pen.Free();
    brush.Free();
    frame.pen = nullptr;
    frame.brush = nullptr;
    DrawLabels(frame);
  }
  return !frame.Aborted();
}

}  // namespace brinvel
