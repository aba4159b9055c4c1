// Basic types and constants of the drawing and kernel calls that the map
// library and its hosts share: colours, handles, pen, brush and font records.
#pragma once

#include <cstdint>

#define PLATFORM_API __attribute__((visibility("default")))

typedef uint32_t COLORREF;  // 0x00BBGGRR
typedef int32_t TColor;     // same layout as COLORREF

constexpr COLORREF MakeRGB(uint8_t r, uint8_t g, uint8_t b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t((c >> 16) & 0xFF); }

struct POINT {
  int32_t x;
  int32_t y;
};

struct TSize {
  int32_t cx;
  int32_t cy;
};

// A pixel rectangle; right and bottom lie outside it.
struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Handles are opaque pointers to objects owned by the platform library.
struct GdiObject;
struct DeviceContext;
typedef GdiObject* HGDIOBJ;
typedef GdiObject* HPEN;
typedef GdiObject* HBRUSH;
typedef GdiObject* HFONT;
typedef GdiObject* HRGN;
typedef DeviceContext* HDC;

// Pen styles.
constexpr uint32_t PS_SOLID = 0;
constexpr uint32_t PS_DASH = 1;
constexpr uint32_t PS_DOT = 2;
constexpr uint32_t PS_DASHDOT = 3;
constexpr uint32_t PS_DASHDOTDOT = 4;
constexpr uint32_t PS_NULL = 5;

// Brush styles.
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;
constexpr uint32_t BS_HOLLOW = BS_NULL;

// Region combination modes, and the results that describe a region.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Font weights and character sets used by the label pass.
constexpr int32_t FW_DONTCARE = 0;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t RUSSIAN_CHARSET = 204;

struct LOGPEN {
  uint32_t lopnStyle;
  POINT lopnWidth;  // only x is used
  COLORREF lopnColor;
};

struct LOGBRUSH {
  uint32_t lbStyle;
  COLORREF lbColor;
  uintptr_t lbHatch;
};

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  int32_t lfHeight;       // negative: character height in pixels
  int32_t lfWidth;
  int32_t lfEscapement;   // tenths of a degree, counter-clockwise
  int32_t lfOrientation;
  int32_t lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};
