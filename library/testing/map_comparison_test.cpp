// The stored-map comparator finds every kind of difference and names it, so
// that a round trip cannot pass while a field, word or text came back wrong.
#include "testing/map_comparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/map_builder.h"

namespace brinvel {
namespace {

TEST(SameStoredMap, NamesEachKindOfDifference) {
  const struct {
    const char* named;  // a part of the failure message
    std::function<void(MapContext&)> change;
  } cases[] = {
      {"Name: \"Other\", expected \"Test map\"", [](MapContext& m) { m.Name = "Other"; }},
      {"LevelScales[9]", [](MapContext& m) { m.LevelScales[9] = 1; }},
      {"Projection: 0, expected 1", [](MapContext& m) { m.Projection = 0; }},
      {"South", [](MapContext& m) { m.South += 1e-9; }},
      {"level 1 polyline stream word 9: 70, expected 7", [](MapContext& m) { m.PolylineStream[1][9] = 70; }},
      {"level 0 area label #0: \"Pork\", expected \"Park\"", [](MapContext& m) { m.AreaLabels[0][0] = std::string("Pork"); }},
      {"level 0 detail description #1", [](MapContext& m) { m.DetailDescriptions[0][1] = std::string("x"); }},
      {"level 1 coverage word 0", [](MapContext& m) { m.Coverage[1][0] = 4; }},
      {"level 1 POI count: 0, expected 1", [](MapContext& m) { m.PoiCount[1] = 0; }},
      {"level 0 polyline stream missing from the actual map", [](MapContext& m) { m.PolylineStream[0].reset(); }},
  };
  const auto expected = testing::SampleMap();
  EXPECT_TRUE(testing::SameStoredMap(*expected, *testing::SampleMap()));
  for (const auto& c : cases) {
    auto actual = testing::SampleMap();
    c.change(*actual);
    const ::testing::AssertionResult same = testing::SameStoredMap(*expected, *actual);
    EXPECT_FALSE(same) << c.named;
    EXPECT_NE(std::string(same.message()).find(c.named), std::string::npos) << same.message();
  }
}

TEST(SameStoredMap, TheStoredFormDecidesWhatComesBack) {
  // A form that keeps four characters of a text and moves degrees by 1e-7.
  const testing::StoredForm form{.degrees = [](double d) { return d + 1e-7; }, .longestString = 4};
  auto expected = testing::MapBuilder().Poi(0, 0x2a00, 1, 1, "Cafe Central").Build();
  expected->Name = "Named";
  auto actual = testing::MapBuilder().Poi(0, 0x2a00, 1, 1, "Cafe").Build();
  actual->Name = "Name";
  EXPECT_FALSE(testing::SameStoredMap(*expected, *actual, form)) << "the box has not moved";
  for (double* d : {&actual->West, &actual->South, &actual->East, &actual->North, &actual->CentreLon,
                    &actual->CentreLat}) {
    *d += 1e-7;
  }
  EXPECT_TRUE(testing::SameStoredMap(*expected, *actual, form));
  EXPECT_FALSE(testing::SameStoredMap(*expected, *actual));
}

}  // namespace
}  // namespace brinvel
