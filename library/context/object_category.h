// The four categories of a map's objects, and one view of a category on a
// level: its stream, counts, labels and display records, so that code over
// all categories names each array once.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "context/map_context.h"
#include "context/type_styles.h"

namespace brinvel {

// In the order in which the own vector format stores a level's blocks.
enum class ObjectCategory : uint8_t { Area, Detail, Polyline, Poi };

inline constexpr ObjectCategory kAllCategories[] = {ObjectCategory::Area, ObjectCategory::Detail,
                                                     ObjectCategory::Polyline, ObjectCategory::Poi};
inline constexpr int kCategoryCount = 4;

constexpr int IndexOf(ObjectCategory category) { return static_cast<int>(category); }

// How the records of a stream are sized: 7 + 2n words by their vertex word,
// or always 9 words (POIs), whatever their vertex word says.
enum class RecordShape : uint8_t { Counted, FixedPoi };

constexpr RecordShape RecordShapeOf(ObjectCategory category) {
  return category == ObjectCategory::Poi ? RecordShape::FixedPoi : RecordShape::Counted;
}

// Only detail polygons carry a street description beside their label.
constexpr bool HasDescriptions(ObjectCategory category) { return category == ObjectCategory::Detail; }

// Area polygon and polyline streams are placed by priority buckets sized from
// their counts, so they hold exactly their count of records; detail polygon
// and POI streams may hold fewer.
constexpr bool CountIsExact(ObjectCategory category) {
  return category == ObjectCategory::Area || category == ObjectCategory::Polyline;
}

// The style table of a category: area and detail polygons share one.
struct StyleTable {
  const TypeStyle* rows;
  int count;

  // The row a display record names; the last (fallback) row when the stored
  // index lies outside the table.
  const TypeStyle& RowOf(const DisplayRecord& display) const {
    return rows[display.styleRow < count ? display.styleRow : count - 1];
  }
};

inline StyleTable StyleTableOf(ObjectCategory category) {
  switch (category) {
    case ObjectCategory::Polyline:
      return {PolylineStyles, kPolylineStyleCount};
    case ObjectCategory::Poi:
      return {PoiStyles, kPoiStyleCount};
    default:
      return {PolygonStyles, kPolygonStyleCount};
  }
}

// One category of one level as references into the map, so that loaders
// size and fill the arrays through it as readers read them. Constness
// follows the map's.
template <typename Map>
struct BasicCategoryLevel {
  template <typename T>
  using Field = std::conditional_t<std::is_const_v<Map>, const T, T>;

  Field<WordArray>& stream;
  Field<int32_t>& words;  // word count of the stream
  Field<int32_t>& count;  // object count: labels and display records
  Field<LabelArray>& labels;
  Field<LabelArray>* descriptions;  // detail polygons only, else null
  Field<DisplayArray>& display;
};

using CategoryLevel = BasicCategoryLevel<MapContext>;
using ConstCategoryLevel = BasicCategoryLevel<const MapContext>;

template <typename Map>
  requires std::same_as<std::remove_const_t<Map>, MapContext>
BasicCategoryLevel<Map> CategoryAt(Map& map, ObjectCategory category, int level) {
  switch (category) {
    case ObjectCategory::Area:
      return {map.AreaStream[level], map.AreaWords[level], map.AreaCount[level], map.AreaLabels[level], nullptr,
              map.AreaDisplay[level]};
    case ObjectCategory::Detail:
      return {map.DetailStream[level], map.DetailWords[level], map.DetailCount[level], map.DetailLabels[level],
              &map.DetailDescriptions[level], map.DetailDisplay[level]};
    case ObjectCategory::Polyline:
      return {map.PolylineStream[level], map.PolylineWords[level], map.PolylineCount[level],
              map.PolylineLabels[level], nullptr, map.PolylineDisplay[level]};
    default:
      return {map.PoiStream[level], map.PoiWords[level], map.PoiCount[level], map.PoiLabels[level], nullptr,
              map.PoiDisplay[level]};
  }
}

// The selection marks of a category: whether one of its objects is
// selected, and its object index and level.
struct SelectionMarks {
  uint8_t& selected;
  int32_t& index;
  int32_t& level;
};

inline SelectionMarks SelectionMarksOf(MapContext& map, ObjectCategory category) {
  switch (category) {
    case ObjectCategory::Area:
      return {map.Selected.Area, map.SelectedIndex.Area, map.SelectedLevel.Area};
    case ObjectCategory::Detail:
      return {map.Selected.Detail, map.SelectedIndex.Detail, map.SelectedLevel.Detail};
    case ObjectCategory::Polyline:
      return {map.Selected.Polyline, map.SelectedIndex.Polyline, map.SelectedLevel.Polyline};
    default:
      return {map.Selected.Poi, map.SelectedIndex.Poi, map.SelectedLevel.Poi};
  }
}

}  // namespace brinvel
