// Regions as sets of non-overlapping pixel rectangles, and the clip region of
// a device context as every drawing call applies it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

#include "gdi_internal.h"

namespace platform {

using RectSet = std::vector<RECT>;

bool IsEmpty(const RECT& r);
RECT Intersection(const RECT& a, const RECT& b);
// NULLREGION, SIMPLEREGION or COMPLEXREGION for a set of rectangles.
int Complexity(const RectSet& rects);

// Set operations; each result again holds non-empty rectangles that do not
// overlap.
RectSet IntersectRects(const RectSet& a, const RectSet& b);
RectSet SubtractRects(const RectSet& a, const RectSet& b);
RectSet UniteRects(const RectSet& a, const RectSet& b);

// The rectangles that drawing on the context may change: its clip region's,
// or `whole`, set to cover every coordinate, when it has none. Callers still
// keep to the bitmap.
std::span<const RECT> ClipRects(const DeviceContext& dc, RECT& whole);

// True when the clip (if any) lets drawing change pixel (x, y); the bitmap's
// own bounds are the caller's to test.
bool ClipAllows(const DeviceContext& dc, int64_t x, int64_t y);

// Confines cairo's drawing to the context's clip region; does nothing when
// the context has none. Call between cairo_save and cairo_restore, before any
// transformation, as it replaces the current path.
void ClipCairo(cairo_t* cr, const DeviceContext& dc);

}  // namespace platform
