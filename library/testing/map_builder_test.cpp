// The map builder lays out maps as a loader does: records with their boxes,
// counts, labels, descriptions, coverage offsets and display records.
#include "testing/map_builder.h"

#include <gtest/gtest.h>

#include "context/record_cursor.h"
#include "context/type_styles.h"

namespace brinvel {
namespace {

using testing::DisplayRecords;
using testing::MapBuilder;

TEST(MapBuilder, RecordsCarryTheBoxOfTheirPoints) {
  // Type, 3 points, reserved 0, box -3 -2 5 7, then the points: 7 + 6 = 13 words.
  EXPECT_EQ(testing::RecordWords(0x6, {{5, -2}, {-3, 7}, {1, 1}}),
            (std::vector<int32_t>{0x6, 3, 0, -3, -2, 5, 7, 5, -2, -3, 7, 1, 1}));
  // One point gives the 9-word POI form, its box equal to the point.
  EXPECT_EQ(testing::RecordWords(0x2a00, {{4, 9}}), (std::vector<int32_t>{0x2a00, 1, 0, 4, 9, 4, 9, 4, 9}));
  // Without points, 7 words with a zero box.
  EXPECT_EQ(testing::RecordWords(0x13, {}), (std::vector<int32_t>{0x13, 0, 0, 0, 0, 0, 0}));
}

TEST(MapBuilder, LaysOutEveryCategoryAsALoaderLeavesIt) {
  const auto map = MapBuilder()
                       .Area(1, 0x1, {{0, 0}, {4, 0}, {4, 4}}, "town")
                       .Area(1, kCoverageTypeCode, {{0, 0}, {9, 9}})
                       .Detail(3, 0x13, {{1, 1}, {2, 2}}, "12", "street")
                       .Polyline(1, 0x6, {{0, 0}, {5, 5}}, "road")
                       .Poi(3, 0x2a00, 7, 8, "cafe")
                       .Build();
  // The range comes from the used levels 1 and 3. Level 2 stays empty inside it.
  EXPECT_EQ(map->LowestLevel, 1);
  EXPECT_EQ(map->HighestLevel, 3);
  // SetUnitView makes the lowest level current.
  EXPECT_EQ(map->CurrentLevel, 1);
  EXPECT_EQ(map->UnitsPerPixel, 1.0);
  // Each stream walks out to exactly its words and count.
  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory c : kAllCategories) {
      const ConstCategoryLevel objects = CategoryAt(static_cast<const MapContext&>(*map), c, l);
      RecordCursor records(objects.stream.get(), objects.words, c);
      RecordStep step;
      // Walks until the cursor stops giving records. It must stop at End, after exactly the
      // stream's counted objects.
      while ((step = records.Next()) == RecordStep::Record) {
      }
      EXPECT_EQ(step, RecordStep::End) << l << " " << IndexOf(c);
      EXPECT_EQ(records.records(), objects.count) << l << " " << IndexOf(c);
    }
  }
  EXPECT_EQ(map->AreaCount[1], 2);
  EXPECT_EQ(map->AreaLabels[1][0].str(), "town");
  ASSERT_EQ(map->CoverageCount[1], 1);
  EXPECT_EQ(map->Coverage[1][0], 13) << "the second area starts behind the first one's 13 words";
  EXPECT_EQ(map->DetailDescriptions[3][0].str(), "street");
  // One point, so RecordWords gives the POI record length.
  EXPECT_EQ(map->PoiWords[3], kPoiRecordWords);
  // Display records come from the style tables.
  EXPECT_EQ(map->PolylineDisplay[1][0].styleRow, StyleRowOf(PolylineStyles, kPolylineStyleCount, 0x6));
  EXPECT_EQ(map->PoiDisplay[3][0].styleRow, StyleRowOf(PoiStyles, kPoiStyleCount, 0x2a00));
}

TEST(MapBuilder, DamagedStreamsAndDisplayRecordsAsGiven) {
  MapBuilder builder;
  // The vertex count of 5 runs past the seven words given, so the stream does not walk out.
  builder.Record(ObjectCategory::Polyline, 0, {0x6, 5, 0, 0, 0, 0, 0}, "overrun").Shown(7, true);
  builder.Poi(0, 0x2a00, 1, 1, "plain");
  // Seven words with no label, and the count forced to 3.
  builder.Words(ObjectCategory::Area, 2, {0x1, 0, 0, 0, 0, 0, 0}).Count(ObjectCategory::Area, 2, 3);
  // BuildDisplayRecords refuses the polyline stream, and Install turns that into logic_error.
  EXPECT_THROW(builder.Build(), std::logic_error) << "the overrun stream cannot take rows from the styles";

  const auto map = builder.Build(DisplayRecords::kAsGiven);
  // Exactly the seven words given.
  EXPECT_EQ(map->PolylineWords[0], 7);
  EXPECT_EQ(map->PolylineDisplay[0][0].styleRow, 7);
  EXPECT_EQ(map->PolylineDisplay[0][0].selected, 1);
  // The POI had no Shown() call, so kAsGiven leaves its record at zero.
  EXPECT_EQ(map->PoiDisplay[0][0].styleRow, 0);
  EXPECT_EQ(map->AreaCount[2], 3);
  EXPECT_EQ(map->AreaLabels[2][2].str(), "") << "the label array follows the count";
  // Words() and Count() at level 2 widen the used range.
  EXPECT_EQ(map->HighestLevel, 2);
}

TEST(MapBuilder, InstallReplacesTheObjectsAndKeepsHeaderAndView) {
  auto map = MapBuilder().SampleHeader().Poi(4, 0x2a00, 1, 1).Build();
  map->OriginX = 33;
  // A second builder installs into the same map. Its counts replace the old ones, so level 4 gets
  // no objects and no stream.
  MapBuilder().Levels(0, 1).Polyline(1, 0x6, {{0, 0}, {1, 1}}).Install(*map);
  EXPECT_EQ(map->Name, "Test map");
  // Install leaves the view and header fields alone.
  EXPECT_EQ(map->OriginX, 33);
  EXPECT_EQ(map->PoiCount[4], 0);
  EXPECT_EQ(map->PoiStream[4], nullptr);
  EXPECT_EQ(map->PolylineCount[1], 1);
  EXPECT_EQ(map->LowestLevel, 0);
  EXPECT_EQ(map->HighestLevel, 1);
}

}  // namespace
}  // namespace brinvel
