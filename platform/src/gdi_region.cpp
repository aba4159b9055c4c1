// Regions and the clip region of a device context.
#include <algorithm>
#include <climits>

#include "clip_region.h"
#include "platform/gdi.h"

namespace platform {

// Rectangles are half-open, so zero width or height, or an inverted rectangle, counts as empty.
bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// The result is inverted, and so empty, when a and b do not meet: {0,0,5,5} with {7,0,9,5} gives
// left 7 and right 5.
RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

namespace {

// Appends the parts of r outside cut: up to four bands, above, below, left
// and right of the overlap.
void AppendDifference(const RECT& r, const RECT& cut, RectSet& out) {
  const RECT overlap = Intersection(r, cut);
  if (IsEmpty(overlap)) {
    out.push_back(r);
    return;
  }
  // The top and bottom bands span the full width of r; the side bands cover only the overlap's
  // rows, so no two pieces overlap. Example: r {0,0,10,10} cut by {3,3,6,6} gives areas 30, 40, 9
  // and 12, which sum to 91 = 100 − 9.
  if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
  if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
  if (r.left < overlap.left) out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < r.right) out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}

}  // namespace

// Counts rectangles, not shapes: two pieces that together form one rectangle still count as
// complex.
int Complexity(const RectSet& rects) {
  if (rects.empty()) return NULLREGION;
  return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RectSet IntersectRects(const RectSet& a, const RectSet& b) {
  // Pieces of rectangles that do not overlap do not overlap either.
  RectSet out;
  for (const RECT& x : a) {
    for (const RECT& y : b) {
      const RECT r = Intersection(x, y);
      if (!IsEmpty(r)) out.push_back(r);
    }
  }
  return out;
}

// Each cut is applied to every piece so far, and one piece can split into as many as four.
RectSet SubtractRects(const RectSet& a, const RectSet& b) {
  RectSet current = a;
  for (const RECT& cut : b) {
    RectSet next;
    for (const RECT& r : current) AppendDifference(r, cut, next);
    current.swap(next);
  }
  return current;
}

// Only the parts of b outside a are added, which keeps all rectangles disjoint.
RectSet UniteRects(const RectSet& a, const RectSet& b) {
  RectSet out = a;
  const RectSet added = SubtractRects(b, a);
  out.insert(out.end(), added.begin(), added.end());
  return out;
}

// Without a clip region, one rectangle spanning the whole int32 range is stored in the caller's
// whole, which must outlive the returned span.
std::span<const RECT> ClipRects(const DeviceContext& dc, RECT& whole) {
  if (dc.clipped) return dc.clip;
  whole = RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  return {&whole, 1};
}

bool ClipAllows(const DeviceContext& dc, int64_t x, int64_t y) {
  if (!dc.clipped) return true;
  return std::any_of(dc.clip.begin(), dc.clip.end(), [&](const RECT& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}

void ClipCairo(cairo_t* cr, const DeviceContext& dc) {
  if (!dc.clipped) return;
  // Sizes are read from the target as an image surface, and the clip rectangles are cut to them.
  const int width = cairo_image_surface_get_width(cairo_get_target(cr));
  const int height = cairo_image_surface_get_height(cairo_get_target(cr));
  const RECT surface{0, 0, width, height};
  cairo_new_path(cr);
  for (const RECT& c : dc.clip) {
    // Cut to the surface first: cairo's coordinates do not reach far past it.
    const RECT r = Intersection(c, surface);
    if (!IsEmpty(r)) cairo_rectangle(cr, r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top);
  }
  // An empty path clips everything away, as an empty region should.
  cairo_clip(cr);
}

}  // namespace platform

namespace {

bool IsRegion(HGDIOBJ object) {
  return platform::IsLiveObject(object) && object->kind == GdiKind::Region;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Corners are put in order, so (10,10,0,0) equals (0,0,10,10); a region with zero width keeps no
  // rectangles and is a null region.
  const RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  auto* o = new GdiObject{GdiKind::Region};
  if (!platform::IsEmpty(r)) o->rects.push_back(r);
  return platform::RegisterObject(o);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  if (!IsRegion(dest) || !IsRegion(src1)) return RGN_ERROR;
  // Copying reads only src1, so src2 may be any handle here.
  if (mode == RGN_COPY) {
    dest->rects = src1->rects;
    return platform::Complexity(dest->rects);
  }
  if (!IsRegion(src2)) return RGN_ERROR;
  const platform::RectSet& a = src1->rects;
  const platform::RectSet& b = src2->rects;
  platform::RectSet result;
  switch (mode) {
    case RGN_AND: result = platform::IntersectRects(a, b); break;
    case RGN_OR: result = platform::UniteRects(a, b); break;
    case RGN_DIFF: result = platform::SubtractRects(a, b); break;
    // Exclusive or is built as (a − b) joined with (b − a).
    case RGN_XOR: result = platform::UniteRects(platform::SubtractRects(a, b), platform::SubtractRects(b, a)); break;
    default: return RGN_ERROR;
  }
  // The result is complete before dest changes, so dest may be the same handle as either source.
  dest->rects.swap(result);
  return platform::Complexity(dest->rects);
}

int SelectClipRgn(HDC dc, HRGN region) {
  if (!platform::IsLiveDeviceContext(dc)) return RGN_ERROR;
  // A null region removes clipping altogether.
  if (region == nullptr) {
    dc->clipped = false;
    dc->clip.clear();
    return SIMPLEREGION;
  }
  if (!IsRegion(region)) return RGN_ERROR;
  // The rectangles are copied, so later changes to the region, or its deletion, leave the
  // context's clip as it is.
  dc->clip = region->rects;
  dc->clipped = true;
  return platform::Complexity(dc->clip);
}

int GetClipRgn(HDC dc, HRGN region) {
  // A bad handle gives −1, no clip gives 0 with the region left untouched, and a copied clip gives
  // 1.
  if (!platform::IsLiveDeviceContext(dc) || !IsRegion(region)) return -1;
  if (!dc->clipped) return 0;
  region->rects = dc->clip;
  return 1;
}
