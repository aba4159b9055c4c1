// The scan pass: header keys, what counts as an object and where, the box
// and the grid scale, and the bucket tables.
#include "formats/textmap/scan_text_map.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/textmap/text_scanner.h"
#include "projection/projection.h"
#include "testing/style_tables_guard.h"
#include "testing/text_map_loading.h"

namespace brinvel {
namespace {

using namespace testing;

constexpr int32_t kUntouchedScale = 777;

TEST(ScanHeaderTest, LevelKeys) {
  struct Case {
    std::string header;
    int32_t levelCount;
    int32_t scales[4];  // LevelScales[0..3]; kUntouchedScale where no line applies
  } cases[] = {
      {"Levels=4\nLevel0=24\nLevel1=27\n", 4, {120, kUntouchedScale, kUntouchedScale, kUntouchedScale}},
      {"Level0=24\n", 1, {120, kUntouchedScale, kUntouchedScale, kUntouchedScale}},
      {"Level3:18\n", 1, {kUntouchedScale, kUntouchedScale, kUntouchedScale, 5000}},  // the "=" is not examined
      {"Levels=abc\n", 1, {kUntouchedScale, kUntouchedScale, kUntouchedScale, kUntouchedScale}},
      {"Levels= -3\n", -3, {kUntouchedScale, kUntouchedScale, kUntouchedScale, kUntouchedScale}},
      {"Level0=0\nLevel1=9\nLevel2=10\nLevel3=26\n", 1, {2000000, 2000000, 1200000, 15}},
      {"Level0=x\nLevel1=-1\nLevel2=4294967296\n", 1, {kUntouchedScale, kUntouchedScale, 2000000, kUntouchedScale}},
      {"LEVEL1=21\nlevels=3\nLevelX=3\n", 1, {kUntouchedScale, kUntouchedScale, kUntouchedScale, kUntouchedScale}},
      {"Levels=2\nLevels=5\n", 5, {kUntouchedScale, kUntouchedScale, kUntouchedScale, kUntouchedScale}},
  };
  for (const Case& c : cases) {
    ScannedText scanned;
    for (int32_t& scale : scanned.map->LevelScales) scale = kUntouchedScale;
    const std::string text = "[IMG ID]\n" + c.header + "[END-IMG ID]\n";
    std::vector<unsigned char> image(text.begin(), text.end());
    ScanTextMap(*scanned.map, image.data(), static_cast<int32_t>(image.size()), scanned.buckets);
    EXPECT_EQ(scanned.map->LevelCount, c.levelCount) << c.header;
    for (int level = 0; level < 4; ++level) EXPECT_EQ(scanned.map->LevelScales[level], c.scales[level]) << c.header;
  }
}

TEST(ScanHeaderTest, KeysOnlyInsideTheFirstHeader) {
  auto scanned = ScanText(
      "Name=before\n[IMG ID]\nName=\xcc\xee\xf1\xea\xe2\xe0\r\nCopyright=(c) Lorix\n[END-IMG ID]\n"
      "Name=after\n[IMG ID]\nName=second\nLevels=7\n[END-IMG ID]\n");
  EXPECT_EQ(scanned->map->Name, "\xcc\xee\xf1\xea\xe2\xe0");  // code page 1251 bytes kept as they are
  EXPECT_EQ(scanned->map->Copyright, "(c) Lorix");
  EXPECT_EQ(scanned->map->LevelCount, 1);
}

TEST(ScanHeaderTest, HeaderWithoutEndTagRunsToTheEndInBothPasses) {
  auto map = LoadText("[IMG ID]\nName=open\n[POLYLINE]\nData0=(1,2),(3,4)\n[END]\n");
  EXPECT_EQ(map->Name, "open");
  EXPECT_EQ(map->PolylineCount[0], 0);
  EXPECT_EQ(map->LowestLevel, 100);
}

TEST(ScanCountTest, ObjectLinesPerSectionAndLevel) {
  struct Case {
    std::string text;
    int level;
    int32_t polylines, polylineWords, pois, poiWords, areas, areaWords, details, detailWords, coverage;
  } cases[] = {
      {"[POLYLINE]\nType=0x1\nData0=(55.75,37.61),(55.76,37.62)\n[END]", 0, 1, 11, 0, 0, 0, 0, 0, 0, 0},
      {"[POLYLINE]\nData0=(55.75 , 37.61),(x,y),(55.76,37.62)\n[END]", 0, 1, 11, 0, 0, 0, 0, 0, 0, 0},
      {"[POLYLINE]\nData0=(55.75,37.61),\n[END]", 0, 1, 9, 0, 0, 0, 0, 0, 0, 0},
      {"[RGN40]\nData2=(1,2),(3,4),(5,6)\n[END-RGN40]", 2, 1, 13, 0, 0, 0, 0, 0, 0, 0},
      {"[POI]\nData1=(1,2),(3,4),(5,6)\n[END]", 1, 0, 0, 1, 9, 0, 0, 0, 0, 0},
      {"[RGN10]\nOrigin1=(1,2),(3,4),(5,6)\n[END-RGN10]", 1, 0, 0, 1, 9, 0, 0, 0, 0, 0},
      {"[RGN10]\nData1=(1,2)\n[END-RGN10]", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // RGN10 takes OriginN= only
      {"[POI]\nOrigin1=(1,2)\n[END]", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"[POLYGON]\nType=0x4b\nData0=(1,2),(3,4),(5,6)\n[END]", 0, 0, 0, 0, 0, 1, 13, 0, 0, 1},
      {"[RGN80]\nType=0x13\nData3=(1,2),(3,4),(5,6)\n[END-RGN80]", 3, 0, 0, 0, 0, 0, 0, 1, 13, 0},
      {"[POLYGON]\nType=0x1234\nData0=(1,2),(3,4)\n[END]", 0, 0, 0, 0, 0, 1, 11, 0, 0, 0},
      {"[POLYLINE]\n;Data0=(1,2)\n[END]", 0, 1, 9, 0, 0, 0, 0, 0, 0, 0},  // keys in comment lines count
      {"[POLYLINE]\nxxData0=(1,2)\n[END]", 0, 1, 9, 0, 0, 0, 0, 0, 0, 0},  // keys count anywhere in a line
      {"[POLYLINE]\nDATA0=(1,2)\ndata0=(1,2)\nDataX=(1,2)\n[END]", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"[RGN20]\nData0=(1,2)\n[END-RGN20]\nData0=(3,4)\n", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"[POLYLINE]\nData0=(1,2)\nData0=(3,4)\n", 0, 2, 18, 0, 0, 0, 0, 0, 0, 0},  // no end tag: to the end
      // Text values are taken whole, so keys inside them are no keys.
      {"[POLYLINE]\nLabel=Data0=(1,2)\n[END]", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"[POLYGON]\nStreetDesc=x Data0=(1,2)\nHouseNumber=[END] Data0=(1,2)\n[END]", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto map = LoadText(c.text);
    const int L = c.level;
    EXPECT_EQ(map->PolylineCount[L], c.polylines) << c.text;
    EXPECT_EQ(map->PolylineWords[L], c.polylineWords) << c.text;
    EXPECT_EQ(map->PoiCount[L], c.pois) << c.text;
    EXPECT_EQ(map->PoiWords[L], c.poiWords) << c.text;
    EXPECT_EQ(map->AreaCount[L], c.areas) << c.text;
    EXPECT_EQ(map->AreaWords[L], c.areaWords) << c.text;
    EXPECT_EQ(map->DetailCount[L], c.details) << c.text;
    EXPECT_EQ(map->DetailWords[L], c.detailWords) << c.text;
    EXPECT_EQ(map->CoverageCount[L], c.coverage) << c.text;
  }
}

TEST(ScanCountTest, LevelRangeAndLineFindings) {
  struct Case {
    std::string text;
    int32_t lowest, highest, longest, maxVertices;
  } cases[] = {
      {"", 100, 0, 0, 1},
      {"[POLYLINE]\nData3=\n[END]", 3, 3, 0, 1},  // an empty value still sets the range
      {"[POLYLINE]\nData3=(x,y)\nData5=(a,b)\n[END]", 3, 5, 5, 1},
      {"[POI]\nData7=(1,2),(3,4)\nData2=(1,2)\n[END]", 2, 7, 11, 2},
      {"[POLYLINE]\nData0=(1,2),(3,4),(5,6)\r\nData9=(1,2)\n[END]", 0, 9, 17, 3},
      {"[POLYLINE]\nData4", 4, 4, 0, 1},  // the key's last character lies behind the image
  };
  for (const Case& c : cases) {
    auto map = LoadText(c.text);
    EXPECT_EQ(map->LowestLevel, c.lowest) << c.text;
    EXPECT_EQ(map->HighestLevel, c.highest) << c.text;
    EXPECT_EQ(map->LongestDataLine, c.longest + 10) << c.text;  // the object pass adds its margin
    EXPECT_EQ(map->MaxVertexCount, c.maxVertices) << c.text;
  }
}

// The type of a section is its first "Type=" value that parses to a
// non-zero code; both passes read it alike, so the scan pass's bucket and
// the stored type word agree.
TEST(ScanTypeTest, FirstNonZeroParsedTypeWinsInBothPasses) {
  struct Case {
    const char* lines;
    int32_t type;
  } cases[] = {
      {"type=0x2\n", 0x0},  {"Type=2\n", 0x0},   {"Type=0X2\n", 0x0},  {"Type=1E\n", 0x0},
      {"Type=0x1E\n", 0x1e}, {"Type=0x0\nType=0x1\nType=0x2\n", 0x1}, {"Type=0x4b\nType=0x1\n", 0x4b},
      {"Type=0x0\nType=0x4b\n", 0x4b},
      {"Type=zz\nType=0x5\n", 0x5}, {"Type=0x 6\n", 0x6}, {"Type=0x0x7\n", 0x7},
      {"Type=0x1                                Type=0x2\n", 0x1},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("[POLYLINE]\n") + c.lines + "Data0=(1,2),(3,4)\n[END]\n";
    auto scanned = ScanText(text);
    const int row = StyleRowOf(PolylineStyles, kPolylineStyleCount, c.type);
    const PriorityBucket* table = scanned->buckets.polylineTables[0];
    const int bucket = BucketOf(table, scanned->buckets.polylineCount, PolylineStyles[row].priority);
    EXPECT_EQ(table[bucket].objectCount, 1) << c.lines;
    auto map = LoadText(text);
    ASSERT_EQ(map->PolylineCount[0], 1) << c.lines;
    EXPECT_EQ(map->PolylineStream[0][kWordType], c.type) << c.lines;
    EXPECT_EQ(map->PolylineDisplay[0][0].styleRow, row) << c.lines;

    // A polygon section tries its keys in another order, and the type also
    // decides the category: type 0 takes the area row of code 0x0, detail
    // types go to the detail stream, and 0x4b is a coverage area.
    auto polygon = LoadText(std::string("[POLYGON]\n") + c.lines + "Data0=(1,2),(3,4),(5,6)\n[END]\n");
    int polygon_row = 0;
    ASSERT_TRUE(FindTypeStyle(PolygonStyles, kPolygonStyleCount, c.type, &polygon_row)) << c.lines;
    const bool detail = PolygonStyles[polygon_row].detail == 1;
    ASSERT_EQ(polygon->DetailCount[0] + polygon->AreaCount[0], 1) << c.lines;
    ASSERT_EQ(polygon->DetailCount[0], detail ? 1 : 0) << c.lines;
    EXPECT_EQ((detail ? polygon->DetailStream : polygon->AreaStream)[0][kWordType], c.type) << c.lines;
    EXPECT_EQ((detail ? polygon->DetailDisplay : polygon->AreaDisplay)[0][0].styleRow, polygon_row) << c.lines;
    EXPECT_EQ(polygon->CoverageCount[0], c.type == kCoverageTypeCode ? 1 : 0) << c.lines;
  }
}

TEST(ScanBucketTest, DefaultTablesAndChangedPriorities) {
  auto scanned = ScanText("");
  ASSERT_EQ(scanned->buckets.polygonCount, 3);
  ASSERT_EQ(scanned->buckets.polylineCount, 8);
  for (int level = 0; level < kLevels; ++level) {
    for (int e = 0; e < 3; ++e) EXPECT_EQ(scanned->buckets.polygonTables[level][e].priority, e);
    for (int e = 0; e < 8; ++e) EXPECT_EQ(scanned->buckets.polylineTables[level][e].priority, e + 1);
  }
  // A priority set before the open decides the table.
  StyleTablesGuard tables;
  PolylineStyles[0].priority = 9;
  auto changed = ScanText("");
  tables.Restore();
  for (int level = 0; level < kLevels; ++level) {
    EXPECT_EQ(changed->buckets.polylineTables[level][changed->buckets.polylineCount - 1].priority, 9);
  }
}

TEST(ScanBoxTest, BoxCentreAndScaleOfAFile) {
  // On the equator the cosine is 1: two degrees of longitude, no height.
  auto map = LoadText("[POLYLINE]\nData0=(0,10),(0,12)\n[END]\n");
  EXPECT_EQ(map->West, 10);
  EXPECT_EQ(map->East, 12);
  EXPECT_EQ(map->South, 0);
  EXPECT_EQ(map->North, 0);
  EXPECT_EQ(map->CentreLon, 11);
  EXPECT_EQ(map->CentreLat, 0);
  EXPECT_EQ(map->CentreCos, 1.0);
  EXPECT_EQ(map->UnitsPerDegree, 1073741823);
  EXPECT_GT(map->BaseScale, 0.0);  // scale parameters follow the grid scale

  // Without any valid pair the box stays at 0 and the grid at its finest.
  auto empty = LoadText("[POLYLINE]\nData0=(x,y)\n[END]\n");
  EXPECT_EQ(empty->West, 0);
  EXPECT_EQ(empty->North, 0);
  EXPECT_EQ(empty->UnitsPerDegree, 2147483647);
}

TEST(ScanBoxTest, MercatorExtentCanDecideTheScale) {
  // One degree of latitude far north: the Mercator extent (times the centre
  // cosine) exceeds one degree, so the grid is coarser than 2^31 - 1.
  auto map = LoadText("[POLYLINE]\nData0=(70,10),(71,10.1)\n[END]\n");
  EXPECT_LT(map->UnitsPerDegree, 2147483647);
  EXPECT_GT(map->UnitsPerDegree, 2147483647 / 2);
}

TEST(ScanBoxTest, ScaleTakesTheCentreCosineInExtendedPrecision) {
  // The merge, whose cosine is formed in double, gives this box 100000000.
  auto map = LoadText("[POLYLINE]\nData0=(42.75,0),(43.25,29.363133628032621)\n[END]\n");
  ASSERT_EQ(map->East, 29.363133628032621);
  EXPECT_EQ(map->UnitsPerDegree, 99999999);
}

// A pair that is no point on the earth is no vertex in either pass and does
// not widen the box: a latitude beyond a pole would turn the centre cosine
// negative and mirror the grid, a huge one or a pole would make the grid's
// units per degree 0.
TEST(ScanBoxTest, PairsOffTheEarthNeitherCountNorWidenTheBox) {
  const std::string clean =
      "[POI]\nType=0x2a00\nData0=(55.75,37.65)\n[END]\n"
      "[POLYLINE]\nType=0x1\nData0=(55.70,37.60),(55.80,37.70)\n[END]\n";
  const char* const impossible[] = {"255.75,37.61", "1e15,37.61",  "-90,37.61",   "90,37.61",   "-90.5,37.61",
                                    "55.75,180.0001", "55.75,-181", "55.75,1e300", "-1e15,-1e15"};
  for (uint8_t projection : {PlainProjection, MercatorProjection}) {
    auto expected = LoadText(clean, projection);
    ASSERT_GT(expected->UnitsPerDegree, 0);
    for (const char* pair : impossible) {
      SCOPED_TRACE(std::string(pair) + (projection == MercatorProjection ? " mercator" : " plain"));
      const std::string p = pair;
      auto map = LoadText(
          "[POI]\nType=0x2a00\nData0=(55.75,37.65)\n[END]\n"
          "[POI]\nType=0x2a00\nData0=(" + p + ")\n[END]\n"
          "[POLYLINE]\nType=0x1\nData0=(55.70,37.60),(" + p + "),(55.80,37.70)\n[END]\n",
          projection);
      EXPECT_EQ(map->West, expected->West);
      EXPECT_EQ(map->East, expected->East);
      EXPECT_EQ(map->South, expected->South);
      EXPECT_EQ(map->North, expected->North);
      EXPECT_EQ(map->UnitsPerDegree, expected->UnitsPerDegree);
      EXPECT_EQ(map->CentreCos, expected->CentreCos);
      EXPECT_EQ(map->PoiCount[0], 1);
      ASSERT_EQ(map->PolylineWords[0], expected->PolylineWords[0]);
      for (int32_t i = 0; i < map->PolylineWords[0]; ++i) {
        EXPECT_EQ(map->PolylineStream[0][i], expected->PolylineStream[0][i]) << "word " << i;
      }
    }
  }
}

TEST(ScanLineLimitTest, IsTheImageSizeUpTo200MillionBytesThenAQuarterOfIt) {
  EXPECT_EQ(ScanLineLimit(300000000), 75000000);
  EXPECT_EQ(ScanLineLimit(200000000), 200000000);
  EXPECT_EQ(ScanLineLimit(200000001), 50000000);
  EXPECT_EQ(ScanLineLimit(1000), 1000);
}

}  // namespace
}  // namespace brinvel
