// Outlines and fills with the pen and brush selected into a device context.
#include "pen_stroke.h"

#include <cairo.h>

#include <algorithm>

#include "bitmap_impl.h"
#include "clip_region.h"
#include "cosmetic_line.h"
#include "shape_clip.h"

namespace platform {
namespace {

// The low four bits of a pen style name the line style.
constexpr uint32_t kPenStyleMask = 0xF;

struct Pen {
  bool visible = false;
  bool cosmetic = true;  // width 0 or 1: one pixel, dash patterns apply
  double width = 1;
  uint32_t pixel = 0;
  COLORREF color = 0;
  const DashPattern* dash = nullptr;
};

Pen DescribePen(const DeviceContext& dc) {
  Pen pen;
  if (!dc.pen) return pen;
  const LOGPEN& lp = dc.pen->pen;
  const uint32_t style = lp.lopnStyle & kPenStyleMask;
  if (style == PS_NULL) return pen;
  pen.visible = true;
  pen.color = lp.lopnColor;
  pen.pixel = PixelFromColor(lp.lopnColor);
  pen.cosmetic = lp.lopnWidth.x <= 1;
  pen.width = pen.cosmetic ? 1 : lp.lopnWidth.x;
  // Wider pens draw solid whatever their style, as on the platform.
  pen.dash = pen.cosmetic ? CosmeticDashPattern(style) : nullptr;
  return pen;
}

TBitmap::Impl& Surface(DeviceContext& dc) { return *dc.bitmap->impl(); }

// Shapes are clipped to the bitmap grown by this margin (plus the pen width),
// far enough out that the clipped edges and round caps never show.
constexpr double kClipMargin = 4;

RectD ClipRect(const TBitmap::Impl& b, double penWidth) {
  const double m = kClipMargin + penWidth;
  return RectD{-m, -m, b.width + m, b.height + m};
}

// Sharp pixels that replace what lies below, inside the context's clip.
void PrepareShapes(cairo_t* cr, const DeviceContext& dc) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  ClipCairo(cr, dc);
}

// Wide lines run through pixel centres with round caps and joins.
void StrokeWide(const DeviceContext& dc, TBitmap::Impl& b, const Pen& pen,
                const std::vector<std::vector<PointD>>& figures, bool closed) {
  cairo_t* cr = b.Cairo();
  cairo_save(cr);
  PrepareShapes(cr, dc);
  cairo_set_line_width(cr, pen.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetSourceColor(cr, pen.color);
  cairo_new_path(cr);
  for (const auto& f : figures) {
    if (f.empty()) continue;
    cairo_move_to(cr, f[0].x + 0.5, f[0].y + 0.5);
    for (size_t i = 1; i < f.size(); ++i) cairo_line_to(cr, f[i].x + 0.5, f[i].y + 0.5);
    if (closed) cairo_close_path(cr);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

const uint32_t* GapPixel(const DeviceContext& dc, uint32_t& storage) {
  if (dc.bkMode != OPAQUE) return nullptr;
  storage = PixelFromColor(kBackgroundColor);
  return &storage;
}

PointD ToD(POINT p) { return PointD{double(p.x), double(p.y)}; }

}  // namespace

void StrokeSegment(DeviceContext& dc, POINT from, POINT to) {
  const Pen pen = DescribePen(dc);
  if (!pen.visible || !dc.bitmap) return;
  TBitmap::Impl& b = Surface(dc);
  if (pen.cosmetic) {
    uint32_t gap;
    RECT whole;
    DrawCosmeticLine(b, ClipRects(dc, whole), from, to, pen.pixel, pen.dash, dc.dashPhase, GapPixel(dc, gap));
    return;
  }
  PointD a = ToD(from);
  PointD z = ToD(to);
  if (!ClipSegment(a, z, ClipRect(b, pen.width))) return;
  StrokeWide(dc, b, pen, {{a, z}}, false);
}

void FillFigures(DeviceContext& dc, const std::vector<PathFigure>& figures) {
  if (!dc.brush || !dc.bitmap || dc.brush->brush.lbStyle == BS_NULL) return;
  TBitmap::Impl& b = Surface(dc);
  const RectD rect = ClipRect(b, 0);
  cairo_t* cr = b.Cairo();
  cairo_save(cr);
  PrepareShapes(cr, dc);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetSourceColor(cr, dc.brush->brush.lbColor);
  cairo_new_path(cr);
  for (const PathFigure& f : figures) {
    std::vector<PointD> polygon;
    polygon.reserve(f.points.size());
    for (POINT p : f.points) polygon.push_back(ToD(p));
    const std::vector<PointD> clipped = ClipPolygon(polygon, rect);
    if (clipped.size() < 3) continue;
    cairo_move_to(cr, clipped[0].x, clipped[0].y);
    for (size_t i = 1; i < clipped.size(); ++i) cairo_line_to(cr, clipped[i].x, clipped[i].y);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

void StrokeClosedFigures(DeviceContext& dc, const std::vector<PathFigure>& figures) {
  const Pen pen = DescribePen(dc);
  if (!pen.visible || !dc.bitmap) return;
  TBitmap::Impl& b = Surface(dc);
  if (pen.cosmetic) {
    uint32_t gap;
    const uint32_t* gapPixel = GapPixel(dc, gap);
    RECT whole;
    const std::span<const RECT> areas = ClipRects(dc, whole);
    for (const PathFigure& f : figures) {
      const size_t n = f.points.size();
      int64_t phase = 0;
      for (size_t i = 0; i + 1 < n; ++i)
        DrawCosmeticLine(b, areas, f.points[i], f.points[i + 1], pen.pixel, pen.dash, phase, gapPixel);
      if (n > 1) DrawCosmeticLine(b, areas, f.points[n - 1], f.points[0], pen.pixel, pen.dash, phase, gapPixel);
    }
    return;
  }
  // The outline of a clipped figure follows the original inside the clip
  // rectangle; its extra edges lie on the rectangle, out of sight.
  const RectD rect = ClipRect(b, pen.width);
  std::vector<std::vector<PointD>> clipped;
  for (const PathFigure& f : figures) {
    std::vector<PointD> polygon;
    for (POINT p : f.points) polygon.push_back(ToD(p));
    clipped.push_back(ClipPolygon(polygon, rect));
  }
  StrokeWide(dc, b, pen, clipped, true);
}

void DrawRectangle(DeviceContext& dc, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (!dc.bitmap) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  TBitmap::Impl& b = Surface(dc);
  if (dc.brush && dc.brush->brush.lbStyle != BS_NULL) {
    // Clamped to the bitmap so that cairo sees small coordinates.
    const int64_t l = std::max<int64_t>(left, 0), t = std::max<int64_t>(top, 0);
    const int64_t r = std::min<int64_t>(right, b.width), btm = std::min<int64_t>(bottom, b.height);
    if (l < r && t < btm) {
      cairo_t* cr = b.Cairo();
      cairo_save(cr);
      PrepareShapes(cr, dc);
      SetSourceColor(cr, dc.brush->brush.lbColor);
      cairo_rectangle(cr, double(l), double(t), double(r - l), double(btm - t));
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  const Pen pen = DescribePen(dc);
  if (!pen.visible) return;
  // The outline runs through the border pixels: columns left and right-1,
  // rows top and bottom-1.
  const POINT corners[4] = {{int32_t(left), int32_t(top)},
                            {int32_t(right - 1), int32_t(top)},
                            {int32_t(right - 1), int32_t(bottom - 1)},
                            {int32_t(left), int32_t(bottom - 1)}};
  if (pen.cosmetic && right - left == 1 && bottom - top == 1) {
    // A one-pixel frame: its closed outline has no length, yet the pixel is drawn.
    if (b.Contains(left, top) && ClipAllows(dc, left, top)) {
      b.BeginDirect();
      b.Row(int(top))[left] = pen.pixel;
      b.EndDirect();
    }
    return;
  }
  StrokeClosedFigures(dc, {PathFigure{{corners[0], corners[1], corners[2], corners[3]}}});
}

}  // namespace platform
