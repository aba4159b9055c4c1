// SelectObjectsAt: clears the previous selection, finds the object under a
// pixel of the view, marks it and describes it.
#include "selection/selection.h"

#include <cmath>
#include <string>

#include "context/type_styles.h"
#include "projection/projection.h"
#include "selection/hit_geometry.h"
#include "selection/selection_passes.h"
#include "selection/selection_text.h"
#include "selection/stream_records.h"

namespace brinvel {

namespace {

// (pixel - origin) in grid units, truncated toward zero.
int64_t PixelToGridUnits(int64_t pixel, int32_t origin, double unitsPerPixel) {
  return TruncSaturating(static_cast<double>(pixel - origin) * unitsPerPixel);
}

// One category's selection state in the map, and the changed flag and held
// level of this call.
struct Category {
  uint8_t& selected;
  int32_t& index;
  int32_t& level;
  DisplayArray* display;  // per level
  const int32_t* counts;  // per level
  uint8_t changed = 0;
  int32_t heldLevel = 0;

  DisplayRecord* Mark(int32_t atLevel, int32_t at) const {
    if (atLevel < 0 || atLevel >= kLevels || at < 0 || at >= counts[atLevel]) return nullptr;
    return display[atLevel] != nullptr ? &display[atLevel][at] : nullptr;
  }

  // Clears the mark of the object selected before, if any.
  void Clear(int32_t currentLevel) {
    changed = selected == 1 ? 1 : 0;
    if (selected == 1) {
      if (DisplayRecord* record = Mark(level, index)) record->selected = 0;
      selected = 0;
    }
    heldLevel = level;
    level = currentLevel;
  }

  // Takes the last hit of a pass. With one hit the selection changed unless
  // the object is the one held before, on the same level; when every hit
  // replaces the one before (POIs and polygons), two or more hits always
  // count as a change.
  void Take(const PassResult& pass, bool eachHitCounts) {
    const bool sameObject = changed && index == pass.last && heldLevel == level;
    changed = (eachHitCounts && pass.hits > 1) || !sameObject;
    selected = 1;
    index = pass.last;
    if (DisplayRecord* record = Mark(level, index)) record->selected = 1;
  }
};

// The label of an object, or none when the level has no label array.
const RcString* LabelAt(const LabelArray& labels, int32_t index) {
  return labels != nullptr ? &labels[index] : nullptr;
}

}  // namespace

uint8_t SelectObjectsAt(MapContext& map, TBitmap* bitmap, int32_t x, int32_t y, char* text) {
  if (text != nullptr) text[0] = '\0';
  // A zoom of 0 gives an infinite scale; like a scale of 0 it leaves the map
  // without a view, as drawing does.
  if (RefreshUnitsPerPixel(map) == 0.0 || bitmap == nullptr) return 0;

  const double upp = map.UnitsPerPixel;
  const int32_t level = map.CurrentLevel;
  const SelectionView view{map,
                           level,
                           upp,
                           DrawingLevel(map),
                           PixelToGridUnits(0, map.OriginX, upp),
                           PixelToGridUnits(0, map.OriginY, upp),
                           PixelToGridUnits(bitmap->Width(), map.OriginX, upp),
                           PixelToGridUnits(bitmap->Height(), map.OriginY, upp),
                           x,
                           y,
                           PixelToGridUnits(x, map.OriginX, upp),
                           PixelToGridUnits(y, map.OriginY, upp)};

  Category poi{map.Selected.Poi, map.SelectedIndex.Poi, map.SelectedLevel.Poi, map.PoiDisplay, map.PoiCount};
  Category polyline{map.Selected.Polyline, map.SelectedIndex.Polyline, map.SelectedLevel.Polyline,
                    map.PolylineDisplay, map.PolylineCount};
  Category detail{map.Selected.Detail, map.SelectedIndex.Detail, map.SelectedLevel.Detail,
                  map.DetailDisplay, map.DetailCount};
  Category area{map.Selected.Area, map.SelectedIndex.Area, map.SelectedLevel.Area, map.AreaDisplay,
                map.AreaCount};
  for (Category* category : {&detail, &poi, &polyline, &area}) category->Clear(level);

  std::string description;
  // A level outside the ten that a map holds has no objects to select.
  if (level >= 0 && level < kLevels) {
    PassResult pass;
    if ((pass = HitPois(view)).hits > 0) {
      poi.Take(pass, true);
      description = DescribeObject(kPoiFormat, StyleOf(PoiStyles, kPoiStyleCount, map.PoiDisplay[level][pass.last]),
                                   pass.record[kWordType], {LabelAt(map.PoiLabels[level], pass.last)});
    } else if ((pass = HitPolylines(view)).hits > 0) {
      polyline.Take(pass, false);
      description = DescribeObject(
          kPolylineFormat, StyleOf(PolylineStyles, kPolylineStyleCount, map.PolylineDisplay[level][pass.last]),
          pass.record[kWordType], {LabelAt(map.PolylineLabels[level], pass.last)});
    } else if ((pass = HitDetailPolygons(view)).hits > 0) {
      detail.Take(pass, true);
      description = DescribeObject(
          kPolygonFormat, StyleOf(PolygonStyles, kPolygonStyleCount, map.DetailDisplay[level][pass.last]),
          pass.record[kWordType],
          {LabelAt(map.DetailDescriptions[level], pass.last), LabelAt(map.DetailLabels[level], pass.last)});
    } else if ((pass = HitAreaPolygons(view)).hits > 0) {
      area.Take(pass, true);
      description = DescribeObject(
          kPolygonFormat, StyleOf(PolygonStyles, kPolygonStyleCount, map.AreaDisplay[level][pass.last]),
          pass.record[kWordType], {LabelAt(map.AreaLabels[level], pass.last)});
    }
  }
  CopyDescription(description, text);
  return (poi.changed || polyline.changed || detail.changed || area.changed) ? 1 : 0;
}

}  // namespace brinvel
