// Workers of the three style exports: colours and fonts, priorities, icons.
#include "context/style_exports.h"

#include "platform/graphics.h"

namespace brinvel {

namespace {

// The style table of an object kind; null for a kind above 2.
TypeStyle* TableOf(uint8_t kind, int* rows) {
  switch (kind) {
    case kKindPolyline:
      *rows = kPolylineStyleCount;
      return PolylineStyles;
    case kKindPolygon:
      *rows = kPolygonStyleCount;
      return PolygonStyles;
    case kKindPoi:
      *rows = kPoiStyleCount;
      return PoiStyles;
    default:
      *rows = 0;
      return nullptr;
  }
}

// Copies one field into the row (set) or out of it (get). A null argument is
// neither read nor written, so a caller may leave out what it does not need.
template <typename Field, typename Arg>
void Move(Field& field, Arg* arg, bool set) {
  if (arg == nullptr) return;
  if (set) {
    field = static_cast<Field>(*arg);
  } else {
    *arg = static_cast<Arg>(field);
  }
}

}  // namespace

uint8_t PaletteColorSetGet(int32_t code, uint32_t* lineColor, uint32_t* secondColor, int32_t* width,
                           int32_t* innerWidth, int32_t* penStyle, int32_t* fontSize,
                           int32_t* fontWeight, uint8_t* italic, uint8_t* underline,
                           uint32_t* labelColor, uint8_t* fontFace, uint8_t kind, uint8_t set) {
  int rows = 0;
  TypeStyle* table = TableOf(kind, &rows);
  if (table == nullptr) return 1;  // a kind above 2 succeeds without effect
  int index = 0;
  if (!FindTypeStyle(table, rows, code, &index)) return 0;
  TypeStyle& row = table[index];
  const bool write = set != 0;
  if (kind != kKindPoi) {
    // Argument 2 is always the colour the line or outline is drawn with:
    // for polygons that is color2, so the two colours cross over.
    Move(kind == kKindPolyline ? row.color1 : row.color2, lineColor, write);
    Move(kind == kKindPolyline ? row.color2 : row.color1, secondColor, write);
    Move(row.width, width, write);
    Move(row.innerWidth, innerWidth, write);
    Move(row.penStyle, penStyle, write);
  }
  Move(row.fontSize, fontSize, write);
  Move(row.fontWeight, fontWeight, write);
  Move(row.italic, italic, write);
  Move(row.underline, underline, write);
  Move(row.labelColor, labelColor, write);
  Move(row.fontFace, fontFace, write);
  return 1;
}

uint8_t PrioritySetGet(int32_t code, int32_t& value, uint8_t kind, uint8_t set) {
  int rows = 0;
  TypeStyle* table = TableOf(kind, &rows);
  if (table == nullptr) return 1;  // a kind above 2 succeeds without effect
  int index = 0;
  if (!FindTypeStyle(table, rows, code, &index)) return 0;
  if (set != 0) {
    table[index].priority = static_cast<uint8_t>(value);  // the low byte: 300 becomes 44
  } else {
    value = table[index].priority;
  }
  return 1;
}

bool IsStyleKind(uint8_t kind) {
  int rows = 0;
  return TableOf(kind, &rows) != nullptr;
}

bool IsPoiType(int32_t code) {
  int index = 0;
  return FindTypeStyle(PoiStyles, kPoiStyleCount, code, &index);
}

uint8_t DrawPoiIcon(const MapContext& map, int32_t code, TCanvas& canvas, int32_t x, int32_t y) {
  int index = 0;
  if (!FindTypeStyle(PoiStyles, kPoiStyleCount, code, &index)) return 0;
  // A map without its icons has nothing to draw: say so.
  if (map.PoiIcons == nullptr) return 0;
  map.PoiIcons->Draw(&canvas, x, y, PoiStyles[index].width, true);
  return 1;
}

}  // namespace brinvel
