// The object pass: records, labels, descriptions, display records and
// coverage lists, placed in priority order on the map's grid.
#include "formats/textmap/text_map_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "projection/projection.h"
#include "testing/text_map_loading.h"

namespace brinvel {
namespace {

using namespace testing;

TEST(ObjectPassTest, EveryDataLineIsItsOwnObjectWithTheSectionAttributes) {
  auto map = LoadText("[POLYLINE]\nType=0x1\nLabel=A\nData0=(55.75,37.61),(55.76,37.62)\nData1=(55.75,37.61),(55.76,37.62)\n[END]\n");
  for (int level : {0, 1}) {
    ASSERT_EQ(map->PolylineCount[level], 1) << level;
    EXPECT_EQ(map->PolylineStream[level][kWordType], 0x1);
    EXPECT_EQ(map->PolylineLabels[level][0].str(), "A");
  }
}

TEST(ObjectPassTest, LabelsAndDescriptionsInFileOrder) {
  struct Case {
    std::string body;
    const char* label;
    const char* description;
  } cases[] = {
      {"Data0=(1,2),(1,3),(2,2)\nLabel=late\n", "", ""},  // attributes behind a data line do not reach it
      {"HouseNumber=12\nStreetDesc=Main\nData0=(1,2),(1,3),(2,2)\n", "12", "Main"},
      {"HouseNumber=12\nLabel=Block\nData0=(1,2),(1,3),(2,2)\n", "Block", ""},
      {"Label=Block\nHouseNumber=12\nData0=(1,2),(1,3),(2,2)\n", "12", ""},
      {"Label=\xd3\xeb. \xcb\xe5\xed\xe8\xed\xe0\r\nData0=(1,2),(1,3),(2,2)\r\n", "\xd3\xeb. \xcb\xe5\xed\xe8\xed\xe0", ""},
  };
  for (const Case& c : cases) {
    auto map = LoadText("[POLYGON]\nType=0x13\n" + c.body + "[END]\n");
    ASSERT_EQ(map->DetailCount[0], 1) << c.body;
    EXPECT_EQ(map->DetailLabels[0][0].str(), c.label) << c.body;
    EXPECT_EQ(map->DetailDescriptions[0][0].str(), c.description) << c.body;
  }
}

TEST(ObjectPassTest, LabelsAreCutAt1023Characters) {
  const std::string long_label(1500, 'x');
  auto map = LoadText("[POI]\nLabel=" + long_label + "\nData0=(1,2)\n[END]\n");
  ASSERT_EQ(map->PoiCount[0], 1);
  EXPECT_EQ(map->PoiLabels[0][0].str(), std::string(1023, 'x'));
}

TEST(ObjectPassTest, AttributesDoNotCarryIntoTheNextSection) {
  auto map = LoadText(
      "[POLYLINE]\nType=0x1\nLabel=first\nData0=(1,2),(1,3)\n[END]\n"
      "[POLYLINE]\nData0=(1,2),(1,3)\n[END]\n");
  ASSERT_EQ(map->PolylineCount[0], 2);
  // Type 0x0 has priority 1, type 0x1 priority 7: the unlabelled one comes first.
  EXPECT_EQ(map->PolylineStream[0][kWordType], 0x0);
  EXPECT_EQ(map->PolylineLabels[0][0].str(), "");
  EXPECT_EQ(map->PolylineLabels[0][1].str(), "first");
}

TEST(ObjectPassTest, AreaPolygonsAndPolylinesInPriorityOrderTiesInFileOrder) {
  // Polyline priorities: 0x1 is 7, 0x0 is 1, 0x6 is 3.
  auto map = LoadText(
      "[POLYLINE]\nType=0x1\nLabel=p7\nData0=(1,2),(1,3)\n[END]\n"
      "[POLYLINE]\nType=0x0\nLabel=p1a\nData0=(1,2),(1,3),(1,4)\n[END]\n"
      "[POLYLINE]\nType=0x6\nLabel=p3\nData0=(1,2),(1,3)\n[END]\n"
      "[POLYLINE]\nType=0x0\nLabel=p1b\nData0=(1,2),(1,3)\n[END]\n");
  ASSERT_EQ(map->PolylineCount[0], 4);
  const std::vector<int32_t> offsets = RecordOffsets(map->PolylineStream[0].get(), map->PolylineWords[0]);
  ASSERT_EQ(offsets, (std::vector<int32_t>{0, 13, 24, 35}));
  const char* labels[] = {"p1a", "p1b", "p3", "p7"};
  const int32_t types[] = {0x0, 0x0, 0x6, 0x1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(map->PolylineLabels[0][i].str(), labels[i]);
    EXPECT_EQ(map->PolylineStream[0][offsets[i] + kWordType], types[i]);
    EXPECT_EQ(map->PolylineDisplay[0][i].styleRow, StyleRowOf(PolylineStyles, kPolylineStyleCount, types[i]));
    EXPECT_EQ(map->PolylineDisplay[0][i].selected, 0);
  }

  // Polygon priorities: 0x1 is 1, 0x4b and the fallback row are 2; 0x13 is
  // a detail type and keeps file order in its own stream.
  auto areas = LoadText(
      "[POLYGON]\nType=0x4b\nData2=(1,2),(1,3),(2,2)\n[END]\n"
      "[POLYGON]\nType=0x13\nData2=(1,2),(1,3),(2,2)\n[END]\n"
      "[POLYGON]\nType=0x1234\nData2=(1,2),(1,3),(2,2)\n[END]\n"
      "[POLYGON]\nType=0x1\nData2=(1,2),(1,3),(2,2),(2,3)\n[END]\n");
  ASSERT_EQ(areas->AreaCount[2], 3);
  ASSERT_EQ(areas->DetailCount[2], 1);
  const std::vector<int32_t> area_offsets = RecordOffsets(areas->AreaStream[2].get(), areas->AreaWords[2]);
  ASSERT_EQ(area_offsets, (std::vector<int32_t>{0, 15, 28}));
  EXPECT_EQ(areas->AreaStream[2][0], 0x1);
  EXPECT_EQ(areas->AreaStream[2][15], 0x4b);
  EXPECT_EQ(areas->AreaStream[2][28], 0x1234);
  EXPECT_EQ(areas->AreaDisplay[2][2].styleRow, kPolygonStyleCount - 1);  // the fallback row
  // The coverage list points at the type word of the 0x4b polygon.
  ASSERT_EQ(areas->CoverageCount[2], 1);
  EXPECT_EQ(areas->Coverage[2][0], 15);
  EXPECT_EQ(areas->AreaStream[2][areas->Coverage[2][0]], kCoverageTypeCode);
  EXPECT_EQ(areas->DetailStream[2][kWordType], 0x13);
}

TEST(ObjectPassTest, PoiStoresItsFirstPointWithABoxOverAllPairs) {
  auto map = LoadText("[POLYLINE]\nData0=(54,36),(57,39)\n[END]\n[POI]\nType=0x2a00\nData0=(55.0,37.0),(56.0,38.0)\n[END]\n");
  ASSERT_EQ(map->PoiCount[0], 1);
  ASSERT_EQ(map->PoiWords[0], 9);
  int32_t x1, y1, x2, y2;
  const TargetGrid grid(GridOf(*map));
  GeoToGrid(37.0, 55.0, grid, &x1, &y1);
  GeoToGrid(38.0, 56.0, grid, &x2, &y2);
  const std::vector<int32_t> record = RecordAt(map->PoiStream[0].get(), 0, true);
  EXPECT_EQ(record, (std::vector<int32_t>{0x2a00, 1, 0, x1, y2, x2, y1, x1, y1}));
  EXPECT_EQ(map->PoiDisplay[0][0].styleRow, StyleRowOf(PoiStyles, kPoiStyleCount, 0x2a00));
}

TEST(ObjectPassTest, InvalidPairsAreLeftOutOfTheirObject) {
  auto map = LoadText("[POLYLINE]\nData0=(10,20),(x,y),(11,21)\n[END]\n");
  ASSERT_EQ(map->PolylineCount[0], 1);
  EXPECT_EQ(map->PolylineWords[0], 11);
  EXPECT_EQ(map->PolylineStream[0][kWordCount], 2);
  EXPECT_EQ(map->PolylineStream[0][kWordReserved], 0);
}

TEST(ObjectPassTest, GridStartsAtTheNorthWestCornerInBothProjections) {
  for (uint8_t projection : {PlainProjection, MercatorProjection}) {
    auto map = LoadText("[POLYLINE]\nData0=(56,37),(55,38),(55.5,37.5)\n[END]\n", projection);
    ASSERT_EQ(map->PolylineCount[0], 1);
    const int32_t* r = map->PolylineStream[0].get();
    // (56,37) is the north-west corner, (55,38) the south-east one.
    EXPECT_EQ(r[kWordVertices + 0], 0) << int(projection);
    EXPECT_EQ(r[kWordVertices + 1], 0) << int(projection);
    EXPECT_GT(r[kWordVertices + 2], 0);
    EXPECT_GT(r[kWordVertices + 3], 0);
    EXPECT_GT(r[kWordVertices + 5], 0);  // further south: positive y
    EXPECT_LT(r[kWordVertices + 5], r[kWordVertices + 3]);
    // The record's box is that of its points.
    EXPECT_EQ(r[kWordMinX], 0);
    EXPECT_EQ(r[kWordMinY], 0);
    EXPECT_EQ(r[kWordMaxX], r[kWordVertices + 2]);
    EXPECT_EQ(r[kWordMaxY], r[kWordVertices + 3]);
    // The grid fills the int32 range along the larger extent.
    const int32_t far = std::max(r[kWordMaxX], r[kWordMaxY]);
    EXPECT_LE(far, 2147483647);
    EXPECT_GE(far, 2147483647 - map->UnitsPerDegree);
  }
}

TEST(ObjectPassTest, SectionTagDirectlyBehindAnEndTag) {
  // "[POI]" is tried before "[POLYLINE]" at one position, so a POI section
  // glued to a polyline's end tag is passed over, the other way round not.
  auto missed = LoadText("[POLYLINE]\nData0=(1,2),(1,3)\n[END][POI]\nData0=(1,2)\n[END]\n");
  EXPECT_EQ(missed->PolylineCount[0], 1);
  EXPECT_EQ(missed->PoiCount[0], 0);
  auto found = LoadText("[POI]\nData0=(1,2)\n[END][POLYLINE]\nData0=(1,2),(1,3)\n[END]\n");
  EXPECT_EQ(found->PolylineCount[0], 1);
  EXPECT_EQ(found->PoiCount[0], 1);
}

TEST(ObjectPassTest, DisplayRecordsAgreeWithTheStreamWalk) {
  auto map = LoadText(
      "[POLYGON]\nType=0x6c\nData0=(1,2),(1,3),(2,2)\n[END]\n[POLYGON]\nType=0x50\nData0=(1,2),(1,3),(2,2)\n[END]\n"
      "[POI]\nType=0x9999\nData0=(1,2)\n[END]\n[POLYLINE]\nType=0x14\nData0=(1,2),(1,3)\n[END]\n");
  std::vector<uint16_t> rows;
  for (auto* display : {&map->AreaDisplay[0], &map->DetailDisplay[0], &map->PoiDisplay[0], &map->PolylineDisplay[0]}) {
    ASSERT_TRUE(*display);
    rows.push_back((*display)[0].styleRow);
  }
  ASSERT_TRUE(BuildDisplayRecords(*map));
  EXPECT_EQ(map->AreaDisplay[0][0].styleRow, rows[0]);
  EXPECT_EQ(map->DetailDisplay[0][0].styleRow, rows[1]);
  EXPECT_EQ(map->PoiDisplay[0][0].styleRow, kPoiStyleCount - 1);
  EXPECT_EQ(map->PoiDisplay[0][0].styleRow, rows[2]);
  EXPECT_EQ(map->PolylineDisplay[0][0].styleRow, rows[3]);
}

// The byte offset of the value of the n-th (from 0) "Data0=" line of text.
int64_t DataValueAt(const std::string& text, int n) {
  size_t at = text.find("Data0=");
  while (n-- > 0) at = text.find("Data0=", at + 1);
  return int64_t(at + 6);
}

// Runs the scan pass over scanned and the object pass over written.
RefusedObjects LoadAgainstAnotherScan(MapContext& map, const std::string& scanned, const std::string& written) {
  TextMapBuckets buckets;
  ScanTextMap(map, reinterpret_cast<const unsigned char*>(scanned.data()), static_cast<int32_t>(scanned.size()), buckets);
  AllocateLevelArrays(map);
  return LoadTextMapObjects(map, reinterpret_cast<const unsigned char*>(written.data()),
                            static_cast<int32_t>(written.size()), GridOf(map), buckets);
}

// The object pass writes only into the room that the scan pass reserved:
// loading a different text than the one scanned must be refused object by
// object, never written past an array (AddressSanitizer watches this test).
TEST(ObjectPassTest, GuardRefusesObjectsBeyondTheReservedRoom) {
  const std::string scanned =
      "[POLYLINE]\nData0=(1,2),(1,3)\n[END]\n[POI]\nData0=(1,2)\n[END]\n"
      "[POLYGON]\nType=0x13\nData0=(1,2),(1,3),(2,2)\n[END]\n";
  const std::string written =
      "[POLYLINE]\nData0=(1,2),(1,3),(1,4)\n[END]\n"  // 13 words where 11 were reserved
      + scanned                                           // fits exactly
      + scanned                                           // no object left in any count
      + "[POLYLINE]\nData0=(1,2),(1,3),(1,4),(1,5)\n[END]\n";  // more pairs than any scanned line
  MapContext map;
  const RefusedObjects refused = LoadAgainstAnotherScan(map, scanned, written);
  EXPECT_EQ(refused.count, 5);
  EXPECT_EQ(refused.first.refusal, Refusal::kObjectBeyondReservation);
  EXPECT_EQ(refused.first.offset, DataValueAt(written, 0));
  EXPECT_EQ(map.PolylineCount[0], 1);
  EXPECT_EQ(map.PolylineWords[0], 11);
  EXPECT_EQ(map.PoiCount[0], 1);
  EXPECT_EQ(map.DetailCount[0], 1);
  EXPECT_TRUE(BuildDisplayRecords(map));
}

// Each way an object can miss its room, alone: the reason and the value it
// was refused at. A refused object may leave room that the scan pass gave
// it unwritten, which is why a load with any refusal is refused as a whole.
TEST(ObjectPassTest, EachRefusalNamesItsReasonAndTheValue) {
  const std::string oneLine = "[POLYLINE]\nData0=(1,2),(1,3)\n[END]\n";
  const std::string onePoi = "[POI]\nData0=(1,2)\n[END]\n";
  // 0x4a and 0x4b share a priority, so both take room in one bucket.
  const std::string coverageAndSelection =
      "[POLYGON]\nType=0x4b\nData0=(1,2),(1,3),(2,2)\n[END]\n"
      "[POLYGON]\nType=0x4a\nData0=(1,2),(1,3),(2,2)\n[END]\n";
  const std::string twoCoverages =
      "[POLYGON]\nType=0x4b\nData0=(1,2),(1,3),(2,2)\n[END]\n"
      "[POLYGON]\nType=0x4b\nData0=(1,2),(1,3),(2,2)\n[END]\n";
  const struct {
    const char* what;
    std::string scanned;
    std::string written;
    Refusal refusal;
    int dataLine;  // the refused object's line among the written Data0= lines
  } cases[] = {
      {"more pairs than any scanned line", oneLine, "[POLYLINE]\nData0=(1,2),(1,3),(1,4)\n[END]\n",
       Refusal::kMorePairsThanScanned, 0},
      {"one POI more than scanned", onePoi, onePoi + onePoi, Refusal::kObjectBeyondReservation, 1},
      {"one coverage polygon more than scanned", coverageAndSelection, twoCoverages,
       Refusal::kCoverageBeyondReservation, 1},
  };
  for (const auto& c : cases) {
    MapContext map;
    const RefusedObjects refused = LoadAgainstAnotherScan(map, c.scanned, c.written);
    EXPECT_EQ(refused.count, 1) << c.what;
    EXPECT_EQ(refused.first.refusal, c.refusal) << c.what;
    EXPECT_EQ(refused.first.offset, DataValueAt(c.written, c.dataLine)) << c.what;
  }
  // A text scanned and written alike refuses nothing.
  MapContext map;
  const RefusedObjects none = LoadAgainstAnotherScan(map, coverageAndSelection, coverageAndSelection);
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.first.ok());
}

}  // namespace
}  // namespace brinvel
