// The fixture of the selection tests: the type codes of their hand-built
// maps, made selectable from scale level 1 for the test's duration, and one
// selection call on a 200 x 200 bitmap.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "context/type_styles.h"
#include "selection/selection.h"
#include "selection/selection_text.h"
#include "testing/map_builder.h"
#include "testing/style_tables_guard.h"

namespace brinvel::testing {

// Type codes of the hand-built maps; their rows get minLevel 1 in SetUp.
constexpr int32_t kShop = 0x2f00;     // POI
constexpr int32_t kCafe = 0x2c00;     // POI
constexpr int32_t kStreet = 0x6;      // polyline
constexpr int32_t kTown = 0x1;        // area polygon
constexpr int32_t kBuilding = 0x13;   // detail polygon
constexpr int32_t kCoverage = 0x4b;   // never selected: minLevel 50

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (TypeStyle* row : {&PoiRow(kShop), &PoiRow(kCafe), &PolylineRow(kStreet), &PolygonRow(kTown),
                           &PolygonRow(kBuilding)}) {
      row->minLevel = 1;
    }
  }

  // One selection call; the text comes back in text_.
  uint8_t Select(MapContext& map, int32_t x, int32_t y) {
    std::memset(text_, 'x', sizeof text_);
    return SelectObjectsAt(map, bitmap_, x, y, text_);
  }
  std::string Text() const { return std::string(text_); }

  StyleTablesGuard tables_;
  TBitmap bitmap_{200, 200};
  char text_[kTextBufferSize];
};

}  // namespace brinvel::testing
