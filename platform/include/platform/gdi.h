// Device-context calls in the manner of the Windows GDI, drawn through cairo:
// shapes without antialiasing, even-odd fill, the classic cosmetic dash patterns.
#pragma once

#include "platform/wintypes.h"

PLATFORM_API int SetBkMode(HDC dc, int mode);  // returns the previous mode, 0 on a null dc
PLATFORM_API HPEN CreatePenIndirect(const LOGPEN* pen);
PLATFORM_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
PLATFORM_API HFONT CreateFontIndirectA(const LOGFONTA* font);
// Selects a pen, brush or font into the context; returns the object of the
// same kind that it replaced (the context's stock object the first time).
// Regions are refused here (null): SelectClipRgn makes one the clip.
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a created object; false for null, stock or still-selected objects.
PLATFORM_API bool DeleteObject(HGDIOBJ object);

// Regions: sets of pixels made of rectangles, deleted with DeleteObject.
// The rectangle's right and bottom edges lie outside it; reversed corners
// are put in order.
PLATFORM_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
// dest := src1 combined with src2 (src2 unused for RGN_COPY); dest may be one
// of the sources. Returns NULLREGION, SIMPLEREGION (one rectangle),
// COMPLEXREGION, or RGN_ERROR for a bad handle or mode.
PLATFORM_API int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
// Makes a copy of the region the context's clip region: from then on every
// drawing call (lines, fills, rectangles, text, pixels, icons) changes only
// pixels inside it. A null region removes the clip. Returns the kind of the
// new clip (SIMPLEREGION when there is none), RGN_ERROR for a bad handle.
PLATFORM_API int SelectClipRgn(HDC dc, HRGN region);
// Copies the context's clip region into region: 1 when there is one, 0 when
// the context has none (region untouched), -1 for a bad handle.
PLATFORM_API int GetClipRgn(HDC dc, HRGN region);
PLATFORM_API bool BeginPath(HDC dc);
PLATFORM_API bool EndPath(HDC dc);
// Fills the closed figures of the path with the selected brush (even-odd
// rule), then strokes them with the selected pen, and discards the path.
PLATFORM_API bool StrokeAndFillPath(HDC dc);

namespace platform {
// Number of created pens, brushes, fonts and regions not yet deleted (for
// leak tests).
PLATFORM_API int LiveGdiObjects();
}  // namespace platform
