// Test fixture of the selection tests: saves and restores the library-wide
// style tables around each test and gives the rows the tests rely on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "context/type_styles.h"
#include "selection/selection.h"
#include "selection/selection_text.h"
#include "selection/test_map_builder.h"

namespace brinvel::testmaps {

// Type codes of the hand-built maps; their rows get minLevel 1 in SetUp.
constexpr int32_t kShop = 0x2f00;     // POI
constexpr int32_t kCafe = 0x2c00;     // POI
constexpr int32_t kStreet = 0x6;      // polyline
constexpr int32_t kTown = 0x1;        // area polygon
constexpr int32_t kBuilding = 0x13;   // detail polygon
constexpr int32_t kCoverage = 0x4b;   // never selected: minLevel 50

inline TypeStyle& RowOf(TypeStyle* table, int count, int32_t code) {
  return table[StyleRowOf(table, count, code)];
}
inline TypeStyle& PoiRow(int32_t code) { return RowOf(PoiStyles, kPoiStyleCount, code); }
inline TypeStyle& PolylineRow(int32_t code) { return RowOf(PolylineStyles, kPolylineStyleCount, code); }
inline TypeStyle& PolygonRow(int32_t code) { return RowOf(PolygonStyles, kPolygonStyleCount, code); }

class StyleTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(PolylineStyles), std::end(PolylineStyles), savedPolylines_);
    std::copy(std::begin(PolygonStyles), std::end(PolygonStyles), savedPolygons_);
    std::copy(std::begin(PoiStyles), std::end(PoiStyles), savedPois_);
    for (TypeStyle* row : {&PoiRow(kShop), &PoiRow(kCafe), &PolylineRow(kStreet), &PolygonRow(kTown),
                           &PolygonRow(kBuilding)}) {
      row->minLevel = 1;
    }
  }
  void TearDown() override {
    std::copy(std::begin(savedPolylines_), std::end(savedPolylines_), PolylineStyles);
    std::copy(std::begin(savedPolygons_), std::end(savedPolygons_), PolygonStyles);
    std::copy(std::begin(savedPois_), std::end(savedPois_), PoiStyles);
  }

  // One selection call on a 200 x 200 bitmap; the text comes back in text_.
  uint8_t Select(MapContext& map, int32_t x, int32_t y) {
    std::memset(text_, 'x', sizeof text_);
    return SelectObjectsAt(map, bitmap_, x, y, text_);
  }
  std::string Text() const { return std::string(text_); }

  TBitmap bitmap_{200, 200};
  char text_[kTextBufferSize];

 private:
  TypeStyle savedPolylines_[kPolylineStyleCount];
  TypeStyle savedPolygons_[kPolygonStyleCount];
  TypeStyle savedPois_[kPoiStyleCount];
};

}  // namespace brinvel::testmaps
