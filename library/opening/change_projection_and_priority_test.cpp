// How a new projection and a re-sort combine on an open map.
#include "opening/change_projection_and_priority.h"

#include <gtest/gtest.h>

#include <memory>

#include "projection/projection.h"
#include "projection/view.h"
#include "testing/map_builder.h"

namespace brinvel {
namespace {

TEST(ChangeProjectionAndPriority, ResultIsThatOfEveryStepAsked) {
  struct Case {
    const char* what;
    bool changeProjection, changePriorities, damaged;
    Refusal result;
    uint8_t projection;
    bool sorted;
  };
  const Case cases[] = {
      {"nothing asked", false, false, false, Refusal::kNone, PlainProjection, false},
      {"re-sort only", false, true, false, Refusal::kNone, PlainProjection, true},
      {"re-sort only, counts broken", false, true, true, Refusal::kFewerRecordsThanCount, PlainProjection, false},
      {"both asked", true, true, false, Refusal::kNone, MercatorProjection, true},
      // The re-projection's changes stay when the re-sort fails.
      {"both asked, counts broken", true, true, true, Refusal::kFewerRecordsThanCount, MercatorProjection, false},
      {"re-projection only, counts broken", true, false, true, Refusal::kNone, MercatorProjection, false},
  };
  for (const Case& c : cases) {
    // Polyline priorities by default: 0x1 is 7, 0x0 is 1.
    std::unique_ptr<MapContext> map = testing::MapBuilder()
                                          .SampleHeader()
                                          .Polyline(0, 0x1, {{10, 10}, {20, 20}})
                                          .Polyline(0, 0x0, {{30, 30}, {40, 40}})
                                          .Build();
    map->Projection = PlainProjection;
    UpdateScaleParameters(*map);
    const int32_t k = map->UnitsPerDegree;
    const double cosine = map->CentreCos;
    int32_t level = 0;
    ASSERT_TRUE(SetParameters(*map, 15, 25, 2.0, level, 1000));
    if (c.damaged) map->PolylineCount[0] = 3;

    EXPECT_EQ(ChangeProjectionAndPriority(*map, c.changeProjection, MercatorProjection, c.changePriorities).refusal,
              c.result)
        << c.what;
    EXPECT_EQ(map->Projection, c.projection) << c.what;
    EXPECT_EQ(map->PolylineStream[0][kWordType], c.sorted ? 0x0 : 0x1) << c.what;
    // A new projection keeps the map's own grid and box.
    EXPECT_EQ(map->UnitsPerDegree, k) << c.what;
    EXPECT_EQ(map->CentreCos, cosine) << c.what;
    EXPECT_EQ(map->West, 37.5) << c.what;
    EXPECT_EQ(map->North, 55.625) << c.what;
    // Only a re-projection resets the host's view.
    EXPECT_EQ(map->OriginX, c.changeProjection ? 0 : 15) << c.what;
    EXPECT_EQ(map->Zoom, c.changeProjection ? 1.0 : 2.0) << c.what;
  }
}

}  // namespace
}  // namespace brinvel
