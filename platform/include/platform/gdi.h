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
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a created object; false for null, stock or still-selected objects.
PLATFORM_API bool DeleteObject(HGDIOBJ object);
PLATFORM_API bool BeginPath(HDC dc);
PLATFORM_API bool EndPath(HDC dc);
// Fills the closed figures of the path with the selected brush (even-odd
// rule), then strokes them with the selected pen, and discards the path.
PLATFORM_API bool StrokeAndFillPath(HDC dc);

namespace platform {
// Number of created pens, brushes and fonts not yet deleted (for leak tests).
PLATFORM_API int LiveGdiObjects();
}  // namespace platform
