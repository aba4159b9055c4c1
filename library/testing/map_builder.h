// Small maps laid out by hand, object by object, the way a loader leaves a
// MapContext: streams, counts, labels, descriptions, coverage list and
// display records, with a view of one grid unit per pixel. Every test that
// needs a map without reading a file builds it here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"

namespace brinvel::testing {

using Point = std::pair<int32_t, int32_t>;
using Points = std::vector<Point>;

// The words of one record: type, vertex count, a reserved 0, the box of the
// points (all 0 without points), then the points. One point gives the 9
// words of a POI record.
std::vector<int32_t> RecordWords(int32_t type, const Points& points);

// How a built map's display records are filled.
enum class DisplayRecords {
  kFromStyles,  // style rows from the type tables, as a loader leaves them
  kAsGiven,     // only what Shown() gave, zero elsewhere: for tests that pick
                // style rows themselves or lay out damaged streams
};

class MapBuilder {
 public:
  MapBuilder& Area(int level, int32_t type, const Points& points, const std::string& label = "");
  MapBuilder& Detail(int level, int32_t type, const Points& points, const std::string& label = "",
                     const std::string& description = "");
  MapBuilder& Polyline(int level, int32_t type, const Points& points, const std::string& label = "");
  MapBuilder& Poi(int level, int32_t type, int32_t x, int32_t y, const std::string& label = "");
  MapBuilder& Object(ObjectCategory category, int level, int32_t type, const Points& points,
                     const std::string& label = "", const std::string& description = "");
  // One object of exactly these words, a damaged record included. An area
  // whose type is the coverage type is listed as coverage, as with Area().
  MapBuilder& Record(ObjectCategory category, int level, const std::vector<int32_t>& words,
                     const std::string& label = "", const std::string& description = "");
  // Words added to a stream without counting an object: for streams whose
  // records and count disagree.
  MapBuilder& Words(ObjectCategory category, int level, const std::vector<int32_t>& words);
  // The object count of a stream in place of the number of objects added;
  // it sizes the label and display arrays.
  MapBuilder& Count(ObjectCategory category, int level, int32_t count);
  // The display record of the object added last: its style row and mark.
  MapBuilder& Shown(int styleRow, bool selected = false);
  // The level range; without it the levels that hold objects, or 0 to 0.
  MapBuilder& Levels(int lowest, int highest);
  // Name, copyright, box, grid, projection and three declared levels of a
  // small map near 37.6 E 55.6 N; without it the header stays as a new
  // MapContext has it.
  MapBuilder& SampleHeader();

  // The map with its objects in place and the unit view (SetUnitView).
  // Throws when the display records are to come from the styles and the
  // streams do not walk out to their counts.
  std::unique_ptr<MapContext> Build(DisplayRecords display = DisplayRecords::kFromStyles) const;
  // Puts the objects, the coverage list and the level range into map in
  // place of its own; its header and view stay.
  void Install(MapContext& map, DisplayRecords display = DisplayRecords::kFromStyles) const;

  // Origin (0, 0), zoom 1, one grid unit per pixel, the lowest level
  // current, drawing level 13.
  static void SetUnitView(MapContext& map);
  // The box, k, centre and projection that an open gives a map, with its
  // scale parameters and zoom thresholds derived; objects and view stay.
  static void SetGrid(MapContext& map, int32_t k, double west, double north, double east,
                      double south, uint8_t projection);
  // Thresholds that give the scale level `level` (1..13) at the view's
  // UnitsPerPixel, one level only (AllLevels off).
  static void SetDrawingLevel(MapContext& map, int level);

 private:
  // One category of one level.
  struct Part {
    std::vector<int32_t> words;
    std::vector<std::string> labels, descriptions;
    std::vector<std::optional<DisplayRecord>> shown;
    std::optional<int32_t> count;
  };
  struct Level {
    Part parts[kCategoryCount];
    std::vector<int32_t> coverage;
  };

  Part& PartOf(ObjectCategory category, int level);

  Level levels_[kLevels];
  int lowestUsed_ = kLevels;
  int highestUsed_ = -1;
  std::optional<std::pair<int, int>> range_;
  std::optional<std::pair<ObjectCategory, int>> last_;  // category and level of the last object
  bool sampleHeader_ = false;
};

// A map with every category on two levels, labels and a description, a
// coverage polygon that is not the first area polygon, and code page 1251
// text with 0xFF bytes, under the sample header.
std::unique_ptr<MapContext> SampleMap();

}  // namespace brinvel::testing
