// SelectObjectsAt: clears the previous selection, finds the object under a
// pixel of the view, marks it and describes it.
#include "selection/selection.h"

#include <cmath>
#include <string>

#include "context/object_category.h"
#include "context/type_styles.h"
#include "projection/view.h"
#include "selection/hit_geometry.h"
#include "selection/selection_passes.h"
#include "selection/selection_text.h"

namespace brinvel {

namespace {

// One category's selection marks in the map, and the changed flag and held
// level of this call.
struct CategorySelection {
  MapContext& map;
  ObjectCategory category;
  SelectionMarks marks;
  uint8_t changed = 0;
  int32_t heldLevel = 0;

  CategorySelection(MapContext& m, ObjectCategory c) : map(m), category(c), marks(SelectionMarksOf(m, c)) {}

  DisplayRecord* Mark(int32_t atLevel, int32_t at) const {
    if (atLevel < 0 || atLevel >= kLevels) return nullptr;
    const CategoryLevel objects = CategoryAt(map, category, atLevel);
    if (at < 0 || at >= objects.count) return nullptr;
    return objects.display != nullptr ? &objects.display[at] : nullptr;
  }

  // Clears the mark of the object selected before, if any.
  void Clear(int32_t currentLevel) {
    changed = marks.selected == 1 ? 1 : 0;
    if (marks.selected == 1) {
      if (DisplayRecord* record = Mark(marks.level, marks.index)) record->selected = 0;
      marks.selected = 0;
    }
    heldLevel = marks.level;
    marks.level = currentLevel;
  }

  // Takes the last hit of a pass. With one hit the selection changed unless
  // the object is the one held before, on the same level; when every hit
  // replaces the one before (POIs and polygons), two or more hits always
  // count as a change.
  void Take(const PassResult& pass) {
    const bool eachHitCounts = category != ObjectCategory::Polyline;
    const bool sameObject = changed && marks.index == pass.last && heldLevel == marks.level;
    changed = (eachHitCounts && pass.hits > 1) || !sameObject;
    marks.selected = 1;
    marks.index = pass.last;
    if (DisplayRecord* record = Mark(marks.level, marks.index)) record->selected = 1;
  }
};

// The heading, style row and labels of the object a pass hit last: the
// description before the label for detail polygons.
std::string Describe(const MapContext& map, ObjectCategory category, int32_t level, const PassResult& pass) {
  const ConstCategoryLevel objects = CategoryAt(map, category, level);
  const TypeStyle& style = StyleTableOf(category).RowOf(objects.display[pass.last]);
  const RcString* label = objects.labels != nullptr ? &objects.labels[pass.last] : nullptr;
  const char* heading = category == ObjectCategory::Poi        ? kPoiFormat
                        : category == ObjectCategory::Polyline ? kPolylineFormat
                                                               : kPolygonFormat;
  if (HasDescriptions(category)) {
    const LabelArray& descriptions = *objects.descriptions;
    return DescribeObject(heading, style, pass.record[kWordType],
                          {descriptions != nullptr ? &descriptions[pass.last] : nullptr, label});
  }
  return DescribeObject(heading, style, pass.record[kWordType], {label});
}

}  // namespace

uint8_t SelectObjectsAt(MapContext& map, const TBitmap& bitmap, int32_t x, int32_t y,
                        std::span<char, kTextBufferSize> text) {
  text[0] = '\0';
  // A zoom of 0 gives an infinite scale; like a scale of 0 it leaves the map
  // without a view, as drawing does.
  if (RefreshUnitsPerPixel(map) == 0.0) return 0;

  const double upp = map.UnitsPerPixel;
  const int32_t level = map.CurrentLevel;
  const SelectionView view{map,
                           level,
                           upp,
                           DrawingLevel(map),
                           GridWindow{PixelToGrid(0, map.OriginX, upp), PixelToGrid(0, map.OriginY, upp),
                                      PixelToGrid(bitmap.Width(), map.OriginX, upp),
                                      PixelToGrid(bitmap.Height(), map.OriginY, upp)},
                           x,
                           y,
                           PixelToGrid(x, map.OriginX, upp),
                           PixelToGrid(y, map.OriginY, upp)};

  CategorySelection detail(map, ObjectCategory::Detail);
  CategorySelection poi(map, ObjectCategory::Poi);
  CategorySelection polyline(map, ObjectCategory::Polyline);
  CategorySelection area(map, ObjectCategory::Area);
  for (CategorySelection* category : {&detail, &poi, &polyline, &area}) category->Clear(level);

  std::string description;
  // A level outside the ten that a map holds has no objects to select.
  if (level >= 0 && level < kLevels) {
    // The passes in order; the first that hits anything selects.
    const struct {
      CategorySelection& selection;
      PassResult (*hit)(const SelectionView&);
    } passes[] = {{poi, HitPois}, {polyline, HitPolylines}, {detail, HitDetailPolygons}, {area, HitAreaPolygons}};
    for (const auto& pass : passes) {
      const PassResult result = pass.hit(view);
      if (result.hits == 0) continue;
      pass.selection.Take(result);
      description = Describe(map, pass.selection.category, level, result);
      break;
    }
  }
  CopyToTextBuffer(description, text.data());
  return (poi.changed || polyline.changed || detail.changed || area.changed) ? 1 : 0;
}

}  // namespace brinvel
