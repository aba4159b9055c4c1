// Tests of the category view: each category reaches its own arrays of a
// map, and the traits that tell the categories apart.
#include "context/object_category.h"

#include <gtest/gtest.h>

namespace brinvel {
namespace {

// The view of every category on a level must name that category's own
// fields; a mix-up would move objects between categories silently.
TEST(ObjectCategoryTest, EachCategoryReachesItsOwnArraysOnTheLevel) {
  // A default map whose arrays are only compared by address, never read, so their contents do not
  // matter.
  MapContext map;
  // A level other than 0, so a view that ignored the level and took element 0 would give other
  // addresses and fail.
  const int level = 6;
  // The addresses each category's view must hold, taken straight from the map's named fields.
  struct Expect {
    ObjectCategory category;
    const WordArray* stream;
    const int32_t* words;
    const int32_t* count;
    const LabelArray* labels;
    // A pointer, not a reference: only Detail has descriptions, and every other category expects
    // null here.
    const LabelArray* descriptions;
    const DisplayArray* display;
  };
  const Expect expects[] = {
      {ObjectCategory::Area, &map.AreaStream[level], &map.AreaWords[level], &map.AreaCount[level],
       &map.AreaLabels[level], nullptr, &map.AreaDisplay[level]},
      {ObjectCategory::Detail, &map.DetailStream[level], &map.DetailWords[level], &map.DetailCount[level],
       &map.DetailLabels[level], &map.DetailDescriptions[level], &map.DetailDisplay[level]},
      {ObjectCategory::Polyline, &map.PolylineStream[level], &map.PolylineWords[level], &map.PolylineCount[level],
       &map.PolylineLabels[level], nullptr, &map.PolylineDisplay[level]},
      {ObjectCategory::Poi, &map.PoiStream[level], &map.PoiWords[level], &map.PoiCount[level],
       &map.PoiLabels[level], nullptr, &map.PoiDisplay[level]},
  };
  for (const Expect& e : expects) {
    // Tags any failure below with the category's index, so a mix-up names the category it hit.
    SCOPED_TRACE(IndexOf(e.category));
    // The view's members refer into the map, so taking their address gives the map field itself.
    const CategoryLevel objects = CategoryAt(map, e.category, level);
    // Address equality proves identity; equal contents would pass even for the wrong field, since
    // a default map holds alike values everywhere.
    EXPECT_EQ(&objects.stream, e.stream);
    EXPECT_EQ(&objects.words, e.words);
    EXPECT_EQ(&objects.count, e.count);
    EXPECT_EQ(&objects.labels, e.labels);
    EXPECT_EQ(objects.descriptions, e.descriptions);
    EXPECT_EQ(&objects.display, e.display);
    // A constant map gives the same arrays, read-only.
    const ConstCategoryLevel read = CategoryAt(static_cast<const MapContext&>(map), e.category, level);
    // The read-only overload is checked only on stream and count.
    EXPECT_EQ(&read.stream, e.stream);
    EXPECT_EQ(&read.count, e.count);
  }
}

TEST(ObjectCategoryTest, TraitsTellTheCategoriesApart) {
  struct Expect {
    ObjectCategory category;
    RecordShape shape;
    bool descriptions;
    bool exactCount;
    const TypeStyle* styles;
    int styleCount;
  };
  // Detail is the only category with descriptions, Area and Polyline the only ones whose count is
  // exact, and Poi the only one of fixed 9-word records; Area and Detail share the polygon style
  // table.
  const Expect expects[] = {
      {ObjectCategory::Area, RecordShape::Counted, false, true, PolygonStyles, kPolygonStyleCount},
      {ObjectCategory::Detail, RecordShape::Counted, true, false, PolygonStyles, kPolygonStyleCount},
      {ObjectCategory::Polyline, RecordShape::Counted, false, true, PolylineStyles, kPolylineStyleCount},
      {ObjectCategory::Poi, RecordShape::FixedPoi, false, false, PoiStyles, kPoiStyleCount},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(IndexOf(e.category));
    EXPECT_EQ(RecordShapeOf(e.category), e.shape);
    EXPECT_EQ(HasDescriptions(e.category), e.descriptions);
    EXPECT_EQ(CountIsExact(e.category), e.exactCount);
    // Compares row pointers, so the category must name the very table, not a copy of it.
    EXPECT_EQ(StyleTableOf(e.category).rows, e.styles);
    EXPECT_EQ(StyleTableOf(e.category).count, e.styleCount);
  }
}

TEST(ObjectCategoryTest, AStyleRowOutsideTheTableNamesTheFallbackRow) {
  const StyleTable polylines = StyleTableOf(ObjectCategory::Polyline);
  DisplayRecord display{};
  display.styleRow = 14;
  // Row 14 lies inside the table and is taken as it stands.
  EXPECT_EQ(&polylines.RowOf(display), &PolylineStyles[14]);
  // The first row past the end, and below it 0xFFFF far past it, both fall back to the table's
  // last row.
  display.styleRow = kPolylineStyleCount;
  EXPECT_EQ(&polylines.RowOf(display), &PolylineStyles[kPolylineStyleCount - 1]);
  display.styleRow = 0xFFFF;
  EXPECT_EQ(&polylines.RowOf(display), &PolylineStyles[kPolylineStyleCount - 1]);
}

// The map keeps its marks in two different field orders; each category must
// find its own flag, index and level.
TEST(ObjectCategoryTest, SelectionMarksOfEachCategory) {
  MapContext map;
  int32_t value = 1;
  for (ObjectCategory category : kAllCategories) {
    // The marks refer into the map's fields, so writing through this const value changes the map.
    const SelectionMarks marks = SelectionMarksOf(map, category);
    // Each category gets distinct values 1, 10 and 100 times its place, so a flag, index or level
    // taken from another category's field shows up below.
    marks.selected = uint8_t(value);
    marks.index = 10 * value;
    marks.level = 100 * value;
    ++value;
  }
  // Values 1 to 4 land on Area, Detail, Polyline and Poi, which is the order of kAllCategories.
  EXPECT_EQ(map.Selected.Area, 1);
  EXPECT_EQ(map.SelectedIndex.Area, 10);
  EXPECT_EQ(map.SelectedLevel.Area, 100);
  EXPECT_EQ(map.Selected.Detail, 2);
  EXPECT_EQ(map.SelectedIndex.Detail, 20);
  EXPECT_EQ(map.SelectedLevel.Detail, 200);
  EXPECT_EQ(map.Selected.Polyline, 3);
  EXPECT_EQ(map.SelectedIndex.Polyline, 30);
  EXPECT_EQ(map.SelectedLevel.Polyline, 300);
  EXPECT_EQ(map.Selected.Poi, 4);
  EXPECT_EQ(map.SelectedIndex.Poi, 40);
  EXPECT_EQ(map.SelectedLevel.Poi, 400);
}

}  // namespace
}  // namespace brinvel
