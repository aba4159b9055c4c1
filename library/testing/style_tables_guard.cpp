// Saving, restoring and comparing the library-wide tables.
#include "testing/style_tables_guard.h"

#include <iterator>
#include <sstream>

#include "projection/projection.h"

namespace brinvel::testing {
namespace {

bool SameRow(const TypeStyle& a, const TypeStyle& b) {
  return a.typeCode == b.typeCode && a.color1 == b.color1 && a.color2 == b.color2 && a.width == b.width &&
         a.innerWidth == b.innerWidth && a.penStyle == b.penStyle && a.minLevel == b.minLevel &&
         a.detail == b.detail && a.priority == b.priority && a.labelOnEdge == b.labelOnEdge &&
         a.labelLevel == b.labelLevel && a.fontSize == b.fontSize && a.fontWeight == b.fontWeight &&
         a.italic == b.italic && a.underline == b.underline && a.labelColor == b.labelColor &&
         a.fontFace == b.fontFace && a.typeName == b.typeName;
}

// Walks the saved rows and reads the same index in the live array. It names the first row that
// differs, giving its index in decimal and its saved type code in hex, for example "PolylineStyles
// row 52 (type 0x10fff) differs". It returns empty when all rows match.
std::string TableDifference(const char* name, const std::vector<TypeStyle>& saved, const TypeStyle* now) {
  for (size_t row = 0; row < saved.size(); ++row) {
    if (SameRow(saved[row], now[row])) continue;
    std::ostringstream out;
    out << name << " row " << row << " (type 0x" << std::hex << saved[row].typeCode << ") differs";
    return out.str();
  }
  return {};
}

}  // namespace

// Copies each library array whole, from its first row to its last, so the saved vectors have
// exactly the arrays' sizes. Restore and TableDifference rely on that.
LibraryTables LibraryTables::Now() {
  LibraryTables t;
  t.polylines_.assign(std::begin(PolylineStyles), std::end(PolylineStyles));
  t.polygons_.assign(std::begin(PolygonStyles), std::end(PolygonStyles));
  t.pois_.assign(std::begin(PoiStyles), std::end(PoiStyles));
  t.defaultProjection_ = DefaultProjection;
  return t;
}

// Writes the rows back in place, over the same arrays that Now read.
void LibraryTables::Restore() const {
  std::copy(polylines_.begin(), polylines_.end(), PolylineStyles);
  std::copy(polygons_.begin(), polygons_.end(), PolygonStyles);
  std::copy(pois_.begin(), pois_.end(), PoiStyles);
  DefaultProjection = defaultProjection_;
}

// Checks polylines, then polygons, then POIs, then the projection, and reports only the first
// difference. So when rows in several tables changed, the polyline row is the one named.
std::string LibraryTables::DifferenceFromNow() const {
  for (const std::string& difference : {TableDifference("PolylineStyles", polylines_, PolylineStyles),
                                        TableDifference("PolygonStyles", polygons_, PolygonStyles),
                                        TableDifference("PoiStyles", pois_, PoiStyles)}) {
    if (!difference.empty()) return difference;
  }
  if (DefaultProjection != defaultProjection_) return "DefaultProjection differs";
  return {};
}

// The reference points straight into the library table, so a change through it lasts until a
// StyleTablesGuard or Restore puts the table back.
TypeStyle& PolylineRow(int32_t code) { return PolylineStyles[StyleRowOf(PolylineStyles, kPolylineStyleCount, code)]; }
TypeStyle& PolygonRow(int32_t code) { return PolygonStyles[StyleRowOf(PolygonStyles, kPolygonStyleCount, code)]; }
TypeStyle& PoiRow(int32_t code) { return PoiStyles[StyleRowOf(PoiStyles, kPoiStyleCount, code)]; }

}  // namespace brinvel::testing
