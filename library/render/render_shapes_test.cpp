// Pixel probes of the drawing passes: colours, selection, inner lines, POI
// icons and boxes, level gates, and records with too few vertices.
#include <gtest/gtest.h>

#include "testing/render_fixture.h"

namespace brinvel {
namespace {

using namespace testing;

const Points kSquare{{10, 10}, {30, 10}, {30, 30}, {10, 30}};

using ShapesTest = RenderTest;

TEST_F(ShapesTest, AreaPolygonFilledWithColor1OutlinedWithColor2) {
  PolygonStyles[0] = Style(kGreen, kBlue, 1);
  Add(ObjectCategory::Area, 0, kSquare);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(20, 20), kGreen);
  EXPECT_EQ(At(10, 20), kBlue);
  EXPECT_EQ(At(20, 10), kBlue);
  EXPECT_EQ(At(5, 5), kBackground);
  EXPECT_EQ(At(40, 20), kBackground);
}

TEST_F(ShapesTest, SelectedPolygonsAreFilledRedAndKeepTheirOutline) {
  PolygonStyles[0] = Style(kGreen, kBlue, 1);
  Add(ObjectCategory::Area, 0, kSquare, "", true);
  Add(ObjectCategory::Area, 0, {{50, 10}, {70, 10}, {70, 30}, {50, 30}}, "", false);
  map_.AllLevels = 1;
  Add(ObjectCategory::Detail, 0, {{10, 50}, {30, 50}, {30, 70}, {10, 70}}, "", true);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(20, 20), kRed);
  EXPECT_EQ(At(10, 20), kBlue);
  EXPECT_EQ(At(60, 20), kGreen);  // the unselected one keeps its fill
  EXPECT_EQ(At(20, 60), kRed);
  EXPECT_EQ(At(10, 60), kBlue);
}

TEST_F(ShapesTest, WideOutlineAndPenStyleComeFromTheRow) {
  PolygonStyles[0] = Style(kGreen, kBlue, 5);
  Add(ObjectCategory::Area, 0, {{20, 20}, {60, 20}, {60, 60}, {20, 60}});
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(40, 18), kBlue);  // a 5-pixel outline reaches two pixels out
  EXPECT_EQ(At(40, 22), kBlue);
  EXPECT_EQ(At(40, 40), kGreen);
}

TEST_F(ShapesTest, PolylineOuterAndInnerLines) {
  struct Case {
    int width, innerWidth;
    bool inner;
  };
  const Case cases[] = {{8, 6, true}, {1, 1, false}, {3, 1, true}, {2, 1, false}, {4, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "/" << c.innerWidth);
    builder_ = MapBuilder();
    PolylineStyles[0] = Style(kBlue, kYellow, c.width, c.innerWidth);
    Add(ObjectCategory::Polyline, 0, {{10, 40}, {90, 40}});
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Display(ObjectCategory::Polyline, 0).innerLine, c.inner ? 1 : 0);
    EXPECT_EQ(CountInColumn(50, kYellow) > 0, c.inner);
    EXPECT_GT(CountInColumn(50, kBlue), 0);  // the outer line shows beside the inner one
    if (c.inner) {
      EXPECT_EQ(At(50, 40), kYellow);
    }
  }
}

TEST_F(ShapesTest, SelectedPolylineHasRedOuterAndInnerLines) {
  PolylineStyles[0] = Style(kBlue, kYellow, 8, 6);
  Add(ObjectCategory::Polyline, 0, {{10, 40}, {90, 40}}, "", true);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(CountInColumn(50, kBlue), 0);
  EXPECT_EQ(CountInColumn(50, kYellow), 0);
  EXPECT_GE(CountInColumn(50, kRed), 7);
  EXPECT_EQ(Display(ObjectCategory::Polyline, 0).innerLine, 1);
}

TEST_F(ShapesTest, PoiIconIsCentredOnItsPoint) {
  PoiStyles[0] = Style(0, 0, 1);  // width is the icon index
  AddPoi(0, {50, 40});
  ASSERT_TRUE(Draw());
  // The icon's block spans columns and rows 6..9 of an icon drawn from (42, 32).
  EXPECT_EQ(At(48, 38), kIconColor);
  EXPECT_EQ(At(51, 41), kIconColor);
  EXPECT_EQ(At(47, 38), kBackground);
  EXPECT_EQ(At(52, 41), kBackground);
  EXPECT_EQ(Count(kIconColor), 16);
  EXPECT_EQ(Count(kRed), 0);
  EXPECT_EQ(Count(kWhite), 0);
}

TEST_F(ShapesTest, SelectedPoiGetsAWhiteBoxWithARedBorderUnderItsIcon) {
  PoiStyles[0] = Style(0, 0, 0);
  AddPoi(0, {50, 40}, "", true);
  ASSERT_TRUE(Draw());
  // 18 x 18 pixels: columns 41..58, rows 31..48.
  for (int i = 41; i <= 58; ++i) {
    EXPECT_EQ(At(i, 31), kRed) << i;
    EXPECT_EQ(At(i, 48), kRed) << i;
  }
  for (int j = 31; j <= 48; ++j) {
    EXPECT_EQ(At(41, j), kRed) << j;
    EXPECT_EQ(At(58, j), kRed) << j;
  }
  EXPECT_EQ(At(40, 40), kBackground);
  EXPECT_EQ(At(59, 40), kBackground);
  EXPECT_EQ(At(50, 49), kBackground);
  EXPECT_EQ(At(43, 33), kWhite);
  EXPECT_EQ(At(49, 39), kIconColor);  // the icon lies over the box
  EXPECT_EQ(Count(kRed), 4 * 17);
  EXPECT_EQ(Count(kWhite), 16 * 16 - 16);
}

TEST_F(ShapesTest, MinLevelAgainstTheDrawingLevel) {
  struct Case {
    int minLevel, scaleLevel;
    uint8_t allLevels;
    bool drawn;
  };
  const Case cases[] = {
      {5, 4, 0, false}, {5, 5, 0, true}, {1, 13, 0, true}, {20, 13, 0, false},
      {20, 1, 1, true}, {21, 1, 1, false}, {50, 13, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "minLevel " << c.minLevel << " scale " << c.scaleLevel);
    builder_ = MapBuilder();
    PolygonStyles[0] = Style(kGreen, kGreen, 1);
    PolygonStyles[0].minLevel = c.minLevel;
    PolylineStyles[0] = Style(kBlue, kBlue, 3);
    PolylineStyles[0].minLevel = c.minLevel;
    PoiStyles[0] = Style(0, 0, 0);
    PoiStyles[0].minLevel = c.minLevel;
    Add(ObjectCategory::Area, 0, kSquare);
    Add(ObjectCategory::Polyline, 0, {{40, 60}, {90, 60}});
    AddPoi(0, {70, 20});
    SetView(1.0, c.scaleLevel);
    map_.AllLevels = c.allLevels;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(At(20, 20) == kGreen, c.drawn);
    EXPECT_EQ(At(60, 60) == kBlue, c.drawn);
    EXPECT_EQ(At(70, 20) == kIconColor, c.drawn);
  }
}

TEST_F(ShapesTest, DetailPolygonsOnlyAboveDrawingLevelSeven) {
  struct Case {
    int scaleLevel;
    uint8_t allLevels;
    bool drawn;
  };
  const Case cases[] = {{7, 0, false}, {8, 0, true}, {1, 1, true}, {13, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scaleLevel << " all " << int(c.allLevels));
    builder_ = MapBuilder();
    PolygonStyles[0] = Style(kYellow, kYellow, 1);
    Add(ObjectCategory::Detail, 0, kSquare);
    SetView(1.0, c.scaleLevel);
    map_.AllLevels = c.allLevels;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(At(20, 20) == kYellow, c.drawn);
  }
}

// Areas and polylines with 0 or 1 vertices and POIs with none are walked
// over without drawing; the objects after them are still drawn. The streams
// are exactly sized, so a read past a record would show under the sanitizer.
TEST_F(ShapesTest, RecordsWithTooFewVerticesDrawNothingAndTheWalkGoesOn) {
  PolygonStyles[0] = Style(kGreen, kBlue, 1);
  PolygonStyles[0].labelLevel = 0;
  PolylineStyles[0] = Style(kBlue, kYellow, 8, 6);
  PolylineStyles[0].labelLevel = 0;
  PoiStyles[0] = Style(0, 0, 0);
  PoiStyles[0].labelLevel = 0;
  Add(ObjectCategory::Area, 0, {}, "a");
  Add(ObjectCategory::Area, 0, {{50, 50}}, "b");
  Add(ObjectCategory::Area, 0, kSquare, "c");
  Add(ObjectCategory::Polyline, 0, {}, "d");
  Add(ObjectCategory::Polyline, 0, {{50, 50}}, "e");
  Add(ObjectCategory::Polyline, 0, {{40, 70}, {90, 70}}, "f");
  AddRecord(ObjectCategory::Poi, 0, {0, 0, 0, 60, 20, 60, 20, 60, 20}, "g");
  AddPoi(0, {80, 20}, "h");
  ASSERT_TRUE(Draw());
  for (int i : {0, 1}) {
    EXPECT_EQ(Display(ObjectCategory::Area, i).labelVisible, 0);
    EXPECT_EQ(Display(ObjectCategory::Polyline, i).labelVisible, 0);
    EXPECT_EQ(Display(ObjectCategory::Polyline, i).innerLine, 0);
  }
  EXPECT_EQ(Display(ObjectCategory::Poi, 0).labelVisible, 0);
  EXPECT_EQ(At(50, 50), kBackground);
  EXPECT_EQ(At(60, 20), kBackground);
  EXPECT_EQ(At(20, 20), kGreen);
  EXPECT_EQ(At(60, 70), kYellow);
  EXPECT_EQ(At(80, 20), kIconColor);
  EXPECT_EQ(Display(ObjectCategory::Area, 2).labelVisible, 1);
  EXPECT_EQ(Display(ObjectCategory::Polyline, 2).labelVisible, 1);
  EXPECT_EQ(Display(ObjectCategory::Poi, 1).labelVisible, 1);
}

// A detail polygon reads only its first vertex (its label goes to the box
// centre), so one vertex is enough to draw it and place its label; with none
// it is walked over. The stream is exactly sized for the sanitizer.
TEST_F(ShapesTest, DetailPolygonWithOneVertexIsDrawnAndLabelledAtItsBoxCentre) {
  PolygonStyles[0] = Style(kGreen, kBlue, 1);
  PolygonStyles[0].labelLevel = 0;
  map_.AllLevels = 1;
  Add(ObjectCategory::Detail, 0, {}, "a");
  // One vertex at (50, 50) with a box from (40, 20) to (61, 31).
  AddRecord(ObjectCategory::Detail, 0, {0, 1, 0, 40, 20, 61, 31, 50, 50}, "b");
  Add(ObjectCategory::Detail, 0, kSquare, "c");
  ASSERT_TRUE(Draw());
  EXPECT_EQ(Display(ObjectCategory::Detail, 0).labelVisible, 0);
  const DisplayRecord& one = Display(ObjectCategory::Detail, 1);
  EXPECT_EQ(one.labelVisible, 1);
  EXPECT_EQ(one.labelX, 50);
  EXPECT_EQ(one.labelY, 25);
  EXPECT_EQ(Display(ObjectCategory::Detail, 2).labelVisible, 1);
  EXPECT_EQ(At(14, 14), kGreen);
}

// A record that claims more vertices than its stream holds ends the walk:
// nothing of it is read, and it and the objects that cannot be located
// after it keep no label.
TEST_F(ShapesTest, RecordOverrunningItsStreamEndsTheWalk) {
  PolygonStyles[0] = Style(kGreen, kBlue, 1);
  PolygonStyles[0].labelLevel = 0;
  Add(ObjectCategory::Area, 0, kSquare, "a");
  AddRecord(ObjectCategory::Area, 0, {0, 1000, 0, 50, 50, 60, 60, 50, 50, 60, 60}, "b");
  Install();
  map_.AreaDisplay[0][1].labelVisible = 1;  // left over from an earlier drawing
  bitmap_.Canvas()->Clear(kBackground);
  ASSERT_TRUE(Redraw());
  EXPECT_EQ(At(14, 14), kGreen);  // away from the label at the centre
  EXPECT_EQ(Display(ObjectCategory::Area, 0).labelVisible, 1);
  EXPECT_EQ(Display(ObjectCategory::Area, 1).labelVisible, 0);
}

// A POI record is always 9 words, but one whose vertex word is negative ends
// the POI pass as a damaged record does: it and the POIs after it are not
// drawn, and keep no label of an earlier drawing.
TEST_F(ShapesTest, PoiWithANegativeVertexWordEndsThePoiPass) {
  PoiStyles[0] = Style(0, 0, 0);
  PoiStyles[0].labelLevel = 0;
  AddPoi(0, {20, 20}, "a");
  AddRecord(ObjectCategory::Poi, 0, {0, -1, 0, 50, 20, 50, 20, 50, 20}, "b");
  AddPoi(0, {80, 20}, "c");
  Install();
  for (int i : {1, 2}) map_.PoiDisplay[0][i].labelVisible = 1;  // left over from an earlier drawing
  bitmap_.Canvas()->Clear(kBackground);
  ASSERT_TRUE(Redraw());
  EXPECT_EQ(At(20, 20), kIconColor);
  EXPECT_EQ(At(50, 20), kBackground);
  EXPECT_EQ(At(80, 20), kBackground);
  EXPECT_EQ(Display(ObjectCategory::Poi, 0).labelVisible, 1);
  EXPECT_EQ(Display(ObjectCategory::Poi, 1).labelVisible, 0);
  EXPECT_EQ(Display(ObjectCategory::Poi, 2).labelVisible, 0);
}

TEST_F(ShapesTest, StyleRowOutsideTheTableUsesTheFallbackRow) {
  PolygonStyles[kPolygonStyleCount - 1] = Style(kYellow, kYellow, 1);
  Add(ObjectCategory::Area, 60000, kSquare);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(20, 20), kYellow);
}

TEST_F(ShapesTest, DrawnInStreamOrderSoLaterObjectsCoverEarlierOnes) {
  PolygonStyles[0] = Style(kGreen, kGreen, 1);
  PolygonStyles[1] = Style(kBlue, kBlue, 1);
  Add(ObjectCategory::Area, 0, kSquare);
  Add(ObjectCategory::Area, 1, {{20, 20}, {40, 20}, {40, 40}, {20, 40}});
  PolylineStyles[0] = Style(kYellow, kYellow, 3);
  Add(ObjectCategory::Polyline, 0, {{0, 25}, {50, 25}});
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(15, 15), kGreen);
  EXPECT_EQ(At(25, 28), kBlue);
  EXPECT_EQ(At(25, 25), kYellow);  // polylines come after all polygons
}

}  // namespace
}  // namespace brinvel
