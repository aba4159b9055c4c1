// The library-wide style rows per type code of polylines, polygons and POIs,
// and the search that every lookup goes through.
#pragma once

#include <cstdint>

namespace brinvel {

typedef uint32_t Colorref;  // 0x00BBGGRR

struct TypeStyle {
  int32_t typeCode;
  Colorref color1;
  Colorref color2;
  int32_t width;
  int32_t innerWidth;
  int32_t penStyle;
  int32_t minLevel;
  uint8_t detail;
  uint8_t priority;
  uint8_t labelOnEdge;
  uint8_t labelLevel;
  int32_t fontSize;
  int32_t fontWeight;
  uint8_t italic;
  uint8_t underline;
  Colorref labelColor;
  uint8_t fontFace;
  const char* typeName;  // code page 1251
};

constexpr int kPolylineStyleCount = 53;
constexpr int kPolygonStyleCount = 104;
constexpr int kPoiStyleCount = 366;

extern TypeStyle PolylineStyles[kPolylineStyleCount];
extern TypeStyle PolygonStyles[kPolygonStyleCount];
extern TypeStyle PoiStyles[kPoiStyleCount];

// The key the style tables are sorted and searched by.
inline int32_t TypeCodeOf(const TypeStyle& row) { return row.typeCode; }

// Whether a polygon row's types are detail polygons (buildings and the
// like): they keep the order of their source, take no priority bucket and
// are drawn and selected only at the detailed drawing levels.
inline bool IsDetailRow(const TypeStyle& row) { return row.detail == 1; }

enum ObjectKind : uint8_t { kKindPolyline = 0, kKindPolygon = 1, kKindPoi = 2 };

// Finds the row of a type code with FindInSortedTable: the last row is
// probed first, then the table is bisected. On a miss returns false; callers
// then take the last row.
bool FindTypeStyle(const TypeStyle* table, int count, int32_t code, int* index);

// The row index of a code, the table's last (fallback) row when it is absent.
int StyleRowOf(const TypeStyle* table, int count, int32_t code);

}  // namespace brinvel
