// The guard puts back every library-wide table a test changes, and a change
// left behind is named.
#include "testing/style_tables_guard.h"

#include <gtest/gtest.h>

#include "projection/projection.h"

namespace brinvel {
namespace {

TEST(StyleTablesGuard, PutsBackRowsAndTheDefaultProjection) {
  const testing::LibraryTables before = testing::LibraryTables::Now();
  {
    testing::StyleTablesGuard guard;
    testing::PolygonRow(0x4b).minLevel = 99;
    testing::PoiRow(0x2a00).typeName = "changed";
    PolylineStyles[kPolylineStyleCount - 1].priority ^= 1;
    DefaultProjection = DefaultProjection == PlainProjection ? MercatorProjection : PlainProjection;
    EXPECT_EQ(before.DifferenceFromNow(), "PolylineStyles row 52 (type 0x10fff) differs");
    guard.Restore();
    EXPECT_EQ(before.DifferenceFromNow(), "");
    DefaultProjection = 7;
    EXPECT_EQ(before.DifferenceFromNow(), "DefaultProjection differs");
  }
  EXPECT_EQ(before.DifferenceFromNow(), "");
}

// Run by ctest alone (testing_tables_left_changed), which expects the test
// main to fail it for the table it leaves changed.
TEST(StyleTablesGuard, DISABLED_LeavesARowChanged) { testing::PolygonRow(0x4b).minLevel = 99; }

}  // namespace
}  // namespace brinvel
