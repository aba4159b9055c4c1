// Tests of SelectObjectsAt: hit rules per category, the winning object, the
// marks, the changed result and the description text.
#include "selection/selection.h"

#include <gtest/gtest.h>

#include <string>

#include "projection/map_grid.h"
#include "testing/selection_fixture.h"

namespace brinvel {
namespace {

using namespace testing;

using Selection = SelectionTest;

std::string PoiText(int32_t code, const std::string& name, const std::string& label = "") {
  char head[64];
  std::snprintf(head, sizeof head, " (0x%x)", static_cast<unsigned>(code));
  return "POI\r\n" + name + head + (label.empty() ? "" : "\r\n" + label);
}

struct PoiReach {
  int32_t x, y;
  bool hit;
};

TEST_F(Selection, PoiIsHitWithinSevenPixelsAndMissedAtEight) {
  const PoiReach cases[] = {
      {100, 100, true}, {107, 100, true},  {108, 100, false}, {93, 100, true},
      {92, 100, false}, {100, 107, true},  {100, 108, false}, {100, 93, true},
      {100, 92, false}, {107, 107, true},  {108, 93, false},
  };
  for (const PoiReach& c : cases) {
    auto map = MapBuilder().Poi(0, kShop, 100, 100, "Магазин").Build();
    EXPECT_EQ(Select(*map, c.x, c.y), c.hit ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(Text(), c.hit ? PoiText(kShop, PoiRow(kShop).typeName, "Магазин") : "") << c.x << "," << c.y;
    EXPECT_EQ(map->PoiDisplay[0][0].selected, c.hit ? 1 : 0);
    EXPECT_EQ(map->Selected.Poi, c.hit ? 1 : 0);
  }
}

TEST_F(Selection, LaterOfTwoPoisWinsAndCountsAsAChangeEveryTime) {
  auto map = MapBuilder().Poi(0, kShop, 100, 100, "first").Poi(0, kCafe, 103, 100, "second").Build();
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(Select(*map, 101, 100), 1) << "call " << call;
    EXPECT_EQ(Text(), PoiText(kCafe, PoiRow(kCafe).typeName, "second"));
    EXPECT_EQ(map->SelectedIndex.Poi, 1);
    EXPECT_EQ(map->PoiDisplay[0][0].selected, 0);
    EXPECT_EQ(map->PoiDisplay[0][1].selected, 1);
  }
}

TEST_F(Selection, ResultTellsWhetherTheSelectionChanged) {
  auto map = MapBuilder().Poi(0, kShop, 100, 100).Build();
  EXPECT_EQ(Select(*map, 100, 100), 1);
  EXPECT_EQ(Select(*map, 101, 101), 0);  // the same object again
  EXPECT_EQ(map->PoiDisplay[0][0].selected, 1);
  EXPECT_EQ(Select(*map, 150, 150), 1);  // empty ground clears it
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(map->PoiDisplay[0][0].selected, 0);
  EXPECT_EQ(map->Selected.Poi, 0);
  EXPECT_EQ(Select(*map, 150, 150), 0);  // nothing before, nothing now
}

TEST_F(Selection, SameIndexOnAnotherLevelIsAChange) {
  auto map = MapBuilder().Poi(1, kShop, 100, 100).Poi(2, kShop, 100, 100).Build();
  map->CurrentLevel = 1;
  EXPECT_EQ(Select(*map, 100, 100), 1);
  map->CurrentLevel = 2;
  // Index 0 again, but another object: its mark must be drawn.
  EXPECT_EQ(Select(*map, 100, 100), 1);
  EXPECT_EQ(map->PoiDisplay[1][0].selected, 0);
  EXPECT_EQ(map->PoiDisplay[2][0].selected, 1);
  EXPECT_EQ(map->SelectedLevel.Poi, 2);
  EXPECT_EQ(Select(*map, 100, 100), 0);
}

TEST_F(Selection, PoiWinsOverThePolylineUnderIt) {
  auto map = MapBuilder().Polyline(0, kStreet, {{0, 100}, {200, 100}}, "Тверская").Poi(0, kShop, 100, 100).Build();
  EXPECT_EQ(Select(*map, 100, 100), 1);
  EXPECT_EQ(map->Selected.Poi, 1);
  EXPECT_EQ(map->Selected.Polyline, 0);
  EXPECT_EQ(map->PolylineDisplay[0][0].selected, 0);
  // Away from the POI the polyline is found, and the POI's mark goes.
  EXPECT_EQ(Select(*map, 20, 100), 1);
  EXPECT_EQ(map->Selected.Poi, 0);
  EXPECT_EQ(map->PoiDisplay[0][0].selected, 0);
  EXPECT_EQ(map->PolylineDisplay[0][0].selected, 1);
  EXPECT_EQ(Text(), "Polyline\r\n" + std::string(PolylineRow(kStreet).typeName) + " (0x6)\r\nТверская");
}

struct LineReach {
  int32_t width;
  int32_t distance;
  bool hit;
};

TEST_F(Selection, PolylineReachGrowsWithHalfItsWidth) {
  const LineReach cases[] = {
      {1, 0, true}, {1, 2, true}, {1, 3, false},  // (1 div 2) + 3 = 3
      {8, 6, true}, {8, 7, false},                // (8 div 2) + 3 = 7
      {7, 5, true}, {7, 6, false},                // (7 div 2) + 3 = 6
  };
  for (const LineReach& c : cases) {
    PolylineRow(kStreet).width = c.width;
    auto map = MapBuilder().Polyline(0, kStreet, {{20, 100}, {180, 100}}).Build();
    EXPECT_EQ(Select(*map, 60, 100 + c.distance), c.hit ? 1 : 0) << c.width << " " << c.distance;
    // Beyond an end the distance is measured to the end point.
    auto again = MapBuilder().Polyline(0, kStreet, {{20, 100}, {180, 100}}).Build();
    EXPECT_EQ(Select(*again, 180 + c.distance, 100), c.hit ? 1 : 0) << c.width << " " << c.distance;
  }
}

TEST_F(Selection, PolylineHitTwiceKeepsItsIndexAndReportsNoChange) {
  // Two polylines cross at (100, 100): the later one wins; polylines take
  // only their last hit, so a repeat is no change.
  auto map = MapBuilder()
                 .Polyline(0, kStreet, {{0, 100}, {200, 100}})
                 .Polyline(0, kStreet, {{100, 0}, {100, 200}})
                 .Build();
  EXPECT_EQ(Select(*map, 100, 100), 1);
  EXPECT_EQ(map->SelectedIndex.Polyline, 1);
  EXPECT_EQ(Select(*map, 100, 100), 0);
  EXPECT_EQ(map->PolylineDisplay[0][1].selected, 1);
  EXPECT_EQ(map->PolylineDisplay[0][0].selected, 0);
}

TEST_F(Selection, SegmentsOutsideTheBitmapOnOneSideAreNotMeasured) {
  // The first segment runs just left of the bitmap, within reach of a click
  // at x = 0, but both its ends lie beyond the left edge; the polyline's box
  // meets the bitmap through its second segment.
  auto map = MapBuilder().Polyline(0, kStreet, {{-2, 190}, {-2, 10}, {50, 10}}).Build();
  EXPECT_EQ(Select(*map, 0, 100), 0);
  // A segment with one end inside is measured.
  auto crossing = MapBuilder().Polyline(0, kStreet, {{-2, 190}, {1, 10}}).Build();
  EXPECT_EQ(Select(*crossing, 0, 100), 1);
}

TEST_F(Selection, SegmentsOnTheRightOrBottomEdgeCountAsOutsideTheBitmap) {
  // The 200 x 200 bitmap spans grid units 0 to 200; a segment whose two ends
  // lie on its right or bottom edge is passed over although the box meets
  // the window and the click is within reach.
  struct Case {
    const char* name;
    Points line;
    int32_t x, y;
    uint8_t expected;
  } cases[] = {
      {"vertical on the right edge", {{200, 10}, {200, 190}}, 199, 100, 0},
      {"vertical one unit inside it", {{199, 10}, {199, 190}}, 198, 100, 1},
      {"horizontal on the bottom edge", {{10, 200}, {190, 200}}, 100, 199, 0},
      {"horizontal one unit inside it", {{10, 199}, {190, 199}}, 100, 198, 1},
      {"vertical on the left edge", {{0, 10}, {0, 190}}, 1, 100, 1},
      {"horizontal on the top edge", {{10, 0}, {190, 0}}, 100, 1, 1},
  };
  for (const Case& c : cases) {
    auto map = MapBuilder().Polyline(0, kStreet, c.line).Build();
    EXPECT_EQ(Select(*map, c.x, c.y), c.expected) << c.name;
  }
}

TEST_F(Selection, ObjectsBesideTheBitmapAreNotSelectedByAClickBesideIt) {
  // Both objects lie at grid x 250 to 350; the click at (300, 100) is on
  // them, inside a 400-wide bitmap but beside a 200-wide one.
  const Points square = {{250, 50}, {350, 50}, {350, 150}, {250, 150}};
  const Points street = {{250, 100}, {350, 100}};
  for (int32_t width : {200, 400}) {
    TBitmap bitmap(width, 200);
    char text[kTextBufferSize];
    auto area = MapBuilder().Area(0, kTown, square).Build();
    EXPECT_EQ(SelectObjectsAt(*area, bitmap, 300, 100, text), width == 400 ? 1 : 0) << width;
    auto line = MapBuilder().Polyline(0, kStreet, street).Build();
    EXPECT_EQ(SelectObjectsAt(*line, bitmap, 300, 100, text), width == 400 ? 1 : 0) << width;
  }
}

TEST_F(Selection, DetailPolygonsTakePartOnlyAboveDrawingLevel7) {
  const Points block = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
  const Points house = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
  struct Case {
    int drawingLevel;
    uint8_t allLevels;
    bool detail;
  } cases[] = {{7, 0, false}, {8, 0, true}, {1, 1, true}};
  for (const Case& c : cases) {
    auto map = MapBuilder().Area(0, kTown, block, "Квартал").Detail(0, kBuilding, house, "12", "ул. Ленина").Build();
    MapBuilder::SetDrawingLevel(*map, c.drawingLevel);
    map->AllLevels = c.allLevels;
    EXPECT_EQ(Select(*map, 100, 100), 1);
    EXPECT_EQ(map->Selected.Detail, c.detail ? 1 : 0) << c.drawingLevel;
    EXPECT_EQ(map->Selected.Area, c.detail ? 0 : 1) << c.drawingLevel;
  }
}

TEST_F(Selection, StyleRowMinLevelAboveTheDrawingLevelIsPassedOver) {
  PoiRow(kShop).minLevel = 9;
  auto map = MapBuilder().Poi(0, kShop, 100, 100).Build();
  MapBuilder::SetDrawingLevel(*map, 8);
  EXPECT_EQ(Select(*map, 100, 100), 0);
  MapBuilder::SetDrawingLevel(*map, 9);
  EXPECT_EQ(Select(*map, 100, 100), 1);
}

TEST_F(Selection, CoverageAndSelectionAreasAreNeverSelected) {
  // Their rows carry minLevel 50; the drawing level never exceeds 20.
  ASSERT_EQ(PolygonRow(kCoverage).minLevel, 50);
  ASSERT_EQ(PolygonRow(0x4a).minLevel, 50);
  const Points square = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
  auto map = MapBuilder().Area(0, kCoverage, square).Area(0, 0x4a, square).Build();
  map->AllLevels = 1;
  EXPECT_EQ(Select(*map, 100, 100), 0);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(map->Selected.Area, 0);
}

TEST_F(Selection, PolygonPointMustLieStrictlyInsideItsBox) {
  const Points triangle = {{20, 20}, {180, 20}, {20, 180}};
  auto map = MapBuilder().Area(0, kTown, triangle).Build();
  EXPECT_EQ(Select(*map, 100, 100), 1);  // on the slanted edge: a hit
  EXPECT_EQ(Select(*map, 150, 150), 1);  // outside the triangle, inside the box
  EXPECT_EQ(map->Selected.Area, 0);
  EXPECT_EQ(Select(*map, 20, 100), 0);   // on the box's edge: never
}

TEST_F(Selection, DescriptionListsDescriptionBeforeLabel) {
  const Points house = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
  const std::string heading = "Polygon\r\n" + std::string(PolygonRow(kBuilding).typeName) + " (0x13)";
  struct Case {
    const char* label;
    const char* description;
    std::string text;
  } cases[] = {
      {"12", "ул. Ленина", heading + "\r\nул. Ленина\r\n12"},
      {"12", "", heading + "\r\n12"},
      {"", "ул. Ленина", heading + "\r\nул. Ленина"},
      {"", "", heading},
  };
  for (const Case& c : cases) {
    auto map = MapBuilder().Detail(0, kBuilding, house, c.label, c.description).Build();
    EXPECT_EQ(Select(*map, 100, 100), 1);
    EXPECT_EQ(Text(), c.text);
  }
}

TEST_F(Selection, UnknownTypeShowsTheFallbackNameWithItsOwnCode) {
  auto map = MapBuilder().Poi(0, 0x7abc1, 100, 100).Build();
  PoiStyles[kPoiStyleCount - 1].minLevel = 1;
  EXPECT_EQ(Select(*map, 100, 100), 1);
  EXPECT_EQ(Text(), PoiText(0x7abc1, PoiStyles[kPoiStyleCount - 1].typeName));
}

TEST_F(Selection, LongDescriptionIsCutTo1023CharactersAndZeroFilled) {
  const std::string description(700, 'D');
  const std::string label(700, 'L');
  auto map = MapBuilder().Detail(0, kBuilding, {{50, 50}, {150, 50}, {150, 150}, {50, 150}}, label, description).Build();
  EXPECT_EQ(Select(*map, 100, 100), 1);
  const std::string heading = "Polygon\r\n" + std::string(PolygonRow(kBuilding).typeName) + " (0x13)";
  const std::string whole = heading + "\r\n" + description + "\r\n" + label;
  EXPECT_EQ(Text(), whole.substr(0, 1023));
  EXPECT_EQ(text_[1023], '\0');
  // A short text leaves zeros, not the old bytes, behind it.
  auto shortMap = MapBuilder().Poi(0, kShop, 100, 100).Build();
  Select(*shortMap, 100, 100);
  EXPECT_EQ(std::string(text_ + Text().size(), sizeof text_ - Text().size()),
            std::string(sizeof text_ - Text().size(), '\0'));
}

TEST_F(Selection, ViewWithoutScaleKeepsTheMarks) {
  auto map = MapBuilder().Poi(0, kShop, 100, 100).Build();
  ASSERT_EQ(Select(*map, 100, 100), 1);
  map->BaseScale = 0.0;
  EXPECT_EQ(Select(*map, 150, 150), 0);
  EXPECT_EQ(text_[0], '\0');
  EXPECT_EQ(map->UnitsPerPixel, 0.0);
  EXPECT_EQ(map->Selected.Poi, 1);
  EXPECT_EQ(map->PoiDisplay[0][0].selected, 1);
  // A zoom of 0 has no scale either.
  map->BaseScale = kPi;  // the unit view's scale again
  map->Zoom = 0.0;
  EXPECT_EQ(Select(*map, 150, 150), 0);
  EXPECT_EQ(map->UnitsPerPixel, 0.0);
  EXPECT_EQ(map->PoiDisplay[0][0].selected, 1);
}

TEST_F(Selection, ScaleAndOriginPlaceObjectsAndTheHitWindow) {
  // Zoom 0.5 gives 2 grid units per pixel; the origin shifts every pixel.
  auto map = MapBuilder().Poi(0, kShop, 200, 200).Build();
  map->Zoom = 0.5;
  map->OriginX = 10;
  map->OriginY = 20;
  EXPECT_EQ(Select(*map, 117, 120), 1);  // the POI sits at pixel (110, 120)
  EXPECT_EQ(map->UnitsPerPixel, 2.0);
  EXPECT_EQ(Select(*map, 118, 120), 1);  // cleared: a change
  EXPECT_EQ(map->Selected.Poi, 0);
}

TEST_F(Selection, PoisOutsideTheBitmapAreNotSelected) {
  struct Case {
    int32_t poiX;
    int32_t clickX;
    bool hit;
  } cases[] = {
      {-1, 3, false},  // left of the bitmap
      {0, 3, true},    // on its left edge
      {200, 196, true},  // on its right edge: edges belong to the window
      {201, 196, false},
  };
  for (const auto& c : cases) {
    auto map = MapBuilder().Poi(0, kShop, c.poiX, 100).Build();
    EXPECT_EQ(Select(*map, c.clickX, 100), c.hit ? 1 : 0) << c.poiX;
  }
}

TEST_F(Selection, LevelOutsideTheMapSelectsNothingButClearsTheMark) {
  auto map = MapBuilder().Poi(0, kShop, 100, 100).Build();
  ASSERT_EQ(Select(*map, 100, 100), 1);
  map->CurrentLevel = 100;  // an empty map's level range
  EXPECT_EQ(Select(*map, 100, 100), 1);
  EXPECT_EQ(map->PoiDisplay[0][0].selected, 0);
  EXPECT_EQ(Select(*map, 100, 100), 0);
}

}  // namespace
}  // namespace brinvel
