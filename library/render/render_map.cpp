// RenderMap: derives the view's scale, levels and redraw windows, then runs
// the five drawing passes and the label pass with the canvas locked.
#include "render/render_map.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "context/type_styles.h"
#include "platform/gdi.h"
#include "projection/view.h"
#include "render/area_pass.h"
#include "render/drawing_tools.h"
#include "render/label_pass.h"
#include "render/poi_pass.h"
#include "render/polyline_pass.h"
#include "render/render_frame.h"

namespace brinvel {

namespace {

// A POI's selection box reaches this far from its point, its icon one less.
constexpr int64_t kPoiMarkReach = 9;
// Grid units become pixels by truncation: a mark may land one pixel further.
constexpr int64_t kRoundingReach = 1;
// Beyond this a reach covers any bitmap.
constexpr int64_t kMaxMarkReach = int64_t{1} << 20;

// How many pixels any mark can reach beyond its object's box: half the
// widest pen (pens have round caps and joins), or a POI's selection box.
int32_t MarkReach() {
  int64_t widest = 0;
  for (const TypeStyle& row : PolylineStyles) widest = std::max<int64_t>(widest, row.width);
  for (const TypeStyle& row : PolygonStyles) widest = std::max<int64_t>(widest, row.width);
  const int64_t reach = std::max(kPoiMarkReach, (widest + 1) / 2) + kRoundingReach;
  return static_cast<int32_t>(std::min(reach, kMaxMarkReach));
}

// The window whose objects a pan draws: its strip widened by reach toward
// the rest of the bitmap, since an object there may reach into the strip with
// a wide pen, an icon or a selection box; the clip keeps its marks in the
// strip. It stays within the bitmap, whose own edges a full drawing keeps.
PixelWindow ReachWindow(const PixelWindow& strip, int32_t reach, int32_t width, int32_t height) {
  if (strip.left >= strip.right || strip.top >= strip.bottom) return strip;  // an empty strip
  auto widen = [](int32_t value, int64_t by, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + by, low, high));
  };
  return PixelWindow{widen(strip.left, -int64_t{reach}, 0, width), widen(strip.top, -int64_t{reach}, 0, height),
                     widen(strip.right, reach, 0, width), widen(strip.bottom, reach, 0, height)};
}

}  // namespace

bool RenderMap(MapContext& map, TBitmap& bitmap, int32_t dx, int32_t dy, TNotifyEvent progress,
               const volatile uint8_t* abortFlag) {
  TCanvas* canvas = bitmap.Canvas();
  CanvasLock lock(canvas);

  // A zoom of 0 or a damaged view gives an infinite or undefined scale; it is
  // refused like a scale of 0 and leaves the map with no view.
  const double unitsPerPixel = RefreshUnitsPerPixel(map);
  if (unitsPerPixel == 0.0) return false;

  PixelWindow columns;
  PixelWindow rows;
  PanWindows(bitmap.Width(), bitmap.Height(), dx, dy, &columns, &rows);
  const bool pan = dx != 0 || dy != 0;
  PixelWindow drawColumns = columns;
  PixelWindow drawRows = rows;
  if (pan) {
    const int32_t reach = MarkReach();
    drawColumns = ReachWindow(columns, reach, bitmap.Width(), bitmap.Height());
    drawRows = ReachWindow(rows, reach, bitmap.Width(), bitmap.Height());
  }
  LocalBlock<LOGPEN> pen;
  LocalBlock<LOGBRUSH> brush;
  brush->lbStyle = BS_SOLID;

  RenderFrame frame{map,
                    canvas,
                    canvas->Handle(),
                    map.CurrentLevel,
                    ScaleLevel(map),
                    DrawingLevel(map),
                    {ToGridWindow(drawColumns, map.OriginX, map.OriginY, unitsPerPixel),
                     ToGridWindow(drawRows, map.OriginX, map.OriginY, unitsPerPixel)},
                    ToGridWindow(PixelWindow{0, 0, bitmap.Width(), bitmap.Height()}, map.OriginX,
                                 map.OriginY, unitsPerPixel),
                    progress,
                    abortFlag,
                    pen.get(),
                    brush.get()};

  // A pan changes only its strips: every pass, labels included, draws through
  // a clip of the strips, so that objects reaching into them are cut at their
  // edges instead of being drawn over the rest of the bitmap, which the host
  // has scrolled and keeps.
  std::optional<ClipToRects> stripClip;
  if (pan) stripClip.emplace(frame.dc, std::initializer_list<RECT>{ToRect(columns), ToRect(rows)});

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
