// Laying out hand-made maps as the loaders do: counts first, then
// AllocateLevelArrays, then the contents, so that every array is exactly as
// large as a loaded map's and the sanitizer sees any read beyond one.
#include "testing/map_builder.h"

#include <algorithm>
#include <stdexcept>

#include "projection/map_grid.h"
#include "projection/projection.h"

namespace brinvel::testing {

// The box starts from the first point and widens with each later one. Without points it stays 0.
// For (5,-2), (-3,7), (1,1) the box is -3, -2, 5, 7.
std::vector<int32_t> RecordWords(int32_t type, const Points& points) {
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto [x, y] = points[i];
    minX = i == 0 ? x : std::min(minX, x);
    minY = i == 0 ? y : std::min(minY, y);
    maxX = i == 0 ? x : std::max(maxX, x);
    maxY = i == 0 ? y : std::max(maxY, y);
  }
  std::vector<int32_t> words{type, static_cast<int32_t>(points.size()), 0, minX, minY, maxX, maxY};
  // Each point adds two words, so n points give 7 + 2n words.
  for (const auto& [x, y] : points) words.insert(words.end(), {x, y});
  return words;
}

MapBuilder::Part& MapBuilder::PartOf(ObjectCategory category, int level) {
  // Throws for levels outside 0..kLevels-1. Every use widens the used range, Words() and Count()
  // included.
  if (level < 0 || level >= kLevels) throw std::out_of_range("hand map level " + std::to_string(level));
  lowestUsed_ = std::min(lowestUsed_, level);
  highestUsed_ = std::max(highestUsed_, level);
  return levels_[level].parts[IndexOf(category)];
}

MapBuilder& MapBuilder::Area(int level, int32_t type, const Points& points, const std::string& label) {
  return Object(ObjectCategory::Area, level, type, points, label);
}
MapBuilder& MapBuilder::Detail(int level, int32_t type, const Points& points, const std::string& label,
                               const std::string& description) {
  return Object(ObjectCategory::Detail, level, type, points, label, description);
}
MapBuilder& MapBuilder::Polyline(int level, int32_t type, const Points& points, const std::string& label) {
  return Object(ObjectCategory::Polyline, level, type, points, label);
}
MapBuilder& MapBuilder::Poi(int level, int32_t type, int32_t x, int32_t y, const std::string& label) {
  return Object(ObjectCategory::Poi, level, type, {{x, y}}, label);
}

MapBuilder& MapBuilder::Object(ObjectCategory category, int level, int32_t type, const Points& points,
                               const std::string& label, const std::string& description) {
  return Record(category, level, RecordWords(type, points), label, description);
}

MapBuilder& MapBuilder::Record(ObjectCategory category, int level, const std::vector<int32_t>& words,
                               const std::string& label, const std::string& description) {
  Part& part = PartOf(category, level);
  // The coverage entry is the word offset at which the record will start, taken before its words
  // are appended. After one 3-point area (13 words) it is 13.
  if (category == ObjectCategory::Area && !words.empty() && words[kWordType] == kCoverageTypeCode) {
    levels_[level].coverage.push_back(static_cast<int32_t>(part.words.size()));
  }
  part.words.insert(part.words.end(), words.begin(), words.end());
  part.labels.push_back(label);
  // Descriptions are kept only for categories that have them, one per label.
  if (HasDescriptions(category)) part.descriptions.push_back(description);
  // An empty entry keeps `shown` aligned with the labels. Shown() fills in the last one.
  part.shown.emplace_back();
  last_ = {category, level};
  return *this;
}

// Adds no label or display entry, so the stream's count falls behind its records unless Count()
// sets it.
MapBuilder& MapBuilder::Words(ObjectCategory category, int level, const std::vector<int32_t>& words) {
  Part& part = PartOf(category, level);
  part.words.insert(part.words.end(), words.begin(), words.end());
  return *this;
}

MapBuilder& MapBuilder::Count(ObjectCategory category, int level, int32_t count) {
  PartOf(category, level).count = count;
  return *this;
}

MapBuilder& MapBuilder::Shown(int styleRow, bool selected) {
  // Throws until an object has been added. It then overwrites the entry of the last object, found
  // by its category and level.
  if (!last_) throw std::logic_error("Shown() before any object");
  Part& part = levels_[last_->second].parts[IndexOf(last_->first)];
  DisplayRecord display{};
  // The style row is cast to 16 bits.
  display.styleRow = static_cast<uint16_t>(styleRow);
  display.selected = selected ? 1 : 0;
  part.shown.back() = display;
  return *this;
}

MapBuilder& MapBuilder::Levels(int lowest, int highest) {
  range_ = {lowest, highest};
  return *this;
}

MapBuilder& MapBuilder::SampleHeader() {
  sampleHeader_ = true;
  return *this;
}

void MapBuilder::Install(MapContext& map, DisplayRecords display) const {
  // An explicit range wins. With no object, lowestUsed_ (kLevels) exceeds highestUsed_ (-1), so
  // the range is 0 to 0.
  if (range_) {
    map.LowestLevel = range_->first;
    map.HighestLevel = range_->second;
  } else {
    map.LowestLevel = lowestUsed_ <= highestUsed_ ? lowestUsed_ : 0;
    map.HighestLevel = lowestUsed_ <= highestUsed_ ? highestUsed_ : 0;
  }
  // First pass: only the sizes, which AllocateLevelArrays below reads to make every array exactly
  // as large as a loaded map's.
  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory c : kAllCategories) {
      const Part& part = levels_[l].parts[IndexOf(c)];
      const CategoryLevel objects = CategoryAt(map, c, l);
      objects.words = static_cast<int32_t>(part.words.size());
      // Count() replaces the number of objects added. For example, 3 with no labels gives three
      // empty labels.
      objects.count = part.count.value_or(static_cast<int32_t>(part.labels.size()));
    }
    map.CoverageCount[l] = static_cast<int32_t>(levels_[l].coverage.size());
  }
  AllocateLevelArrays(map);
  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory c : kAllCategories) {
      const Part& part = levels_[l].parts[IndexOf(c)];
      const CategoryLevel objects = CategoryAt(map, c, l);
      std::copy_n(part.words.begin(), objects.words, objects.stream.get());
      // Copies at most the count. A negative count copies nothing, and labels beyond the count are
      // dropped.
      const size_t labelled = std::min(part.labels.size(), static_cast<size_t>(std::max(objects.count, 0)));
      for (size_t i = 0; i < labelled; ++i) objects.labels[i] = part.labels[i];
      // Null for categories without descriptions. Elsewhere part.descriptions runs parallel to the
      // labels.
      for (size_t i = 0; i < labelled && objects.descriptions != nullptr; ++i) {
        (*objects.descriptions)[i] = part.descriptions[i];
      }
    }
    // Fills the coverage array sized by CoverageCount above.
    std::copy(levels_[l].coverage.begin(), levels_[l].coverage.end(), map.Coverage[l].get());
  }
  if (display == DisplayRecords::kFromStyles) {
    // Runs before the given display records are copied, so Shown() entries override rows taken
    // from the styles.
    if (const Status built = BuildDisplayRecords(map); !built) {
      throw std::logic_error("hand map does not walk out to its counts: " + std::string(RefusalName(built.refusal)));
    }
  }
  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory c : kAllCategories) {
      const Part& part = levels_[l].parts[IndexOf(c)];
      const CategoryLevel objects = CategoryAt(map, c, l);
      const size_t shown = std::min(part.shown.size(), static_cast<size_t>(std::max(objects.count, 0)));
      for (size_t i = 0; i < shown; ++i) {
        // Only objects given a Shown() record are overwritten. The others keep the style row, or
        // zero with kAsGiven.
        if (part.shown[i]) objects.display[i] = *part.shown[i];
      }
    }
  }
}

std::unique_ptr<MapContext> MapBuilder::Build(DisplayRecords display) const {
  auto map = std::make_unique<MapContext>();
  // The header is set before Install, which may keep or replace the level range.
  if (sampleHeader_) {
    map->Name = "Test map";
    map->Copyright = "Lorix test";
    map->West = 37.5;
    map->East = 37.75;
    map->South = 55.5;
    map->North = 55.625;
    map->CentreLon = 37.625;
    map->CentreLat = 55.5625;
    // The largest int32_t.
    map->UnitsPerDegree = 2147483647;
    map->Projection = MercatorProjection;
    map->LevelCount = 3;
    for (int l = 0; l < kLevels; ++l) map->LevelScales[l] = 24 - 2 * l;
  }
  // Install must come first: SetUnitView makes LowestLevel the current level.
  Install(*map, display);
  SetUnitView(*map);
  return map;
}

void MapBuilder::SetGrid(MapContext& map, int32_t k, double west, double north, double east,
                         double south, uint8_t projection) {
  map.UnitsPerDegree = k;
  map.West = west;
  map.North = north;
  map.East = east;
  map.South = south;
  // Centres are the box midpoints: west 37.5 and east 37.75 give 37.625.
  map.CentreLon = (west + east) / 2;
  map.CentreLat = (north + south) / 2;
  map.Projection = projection;
  // Both run after the box, k and projection are in place.
  UpdateScaleParameters(map);
  ComputeZoomThresholds(map);
}

void MapBuilder::SetUnitView(MapContext& map) {
  // BaseScale / (Zoom x pi) is exactly 1 for this base and a zoom of 1.
  map.BaseScale = kPi;
  map.Zoom = 1.0;
  map.UnitsPerPixel = 1.0;
  map.OriginX = 0;
  map.OriginY = 0;
  map.CurrentLevel = map.LowestLevel;
  SetDrawingLevel(map, 13);
}

void MapBuilder::SetDrawingLevel(MapContext& map, int level) {
  map.AllLevels = 0;
  // Thresholds below `level` become 1 << 30, the rest 0. Level 3 sets thresholds 0 to 2 and zeroes
  // the others.
  for (int i = 0; i < kZoomThresholdCount; ++i) map.ZoomThresholds[i] = i < level ? 1 << 30 : 0;
}

std::unique_ptr<MapContext> SampleMap() {
  // The coverage area comes after "Park", so its offset is 13. The level-1 coverage polygon and
  // POI carry no label.
  return MapBuilder()
      .SampleHeader()
      .Area(0, 0x4e, {{0, 0}, {100, 0}, {100, 100}}, "Park")
      .Area(0, kCoverageTypeCode, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, "")
      .Area(1, kCoverageTypeCode, {{5, 5}, {50, 5}, {50, 50}})
      .Detail(0, 0x13, {{10, 10}, {20, 10}, {20, 20}}, "12", "\xd3\xeb. \xcb\xe5\xed\xe8\xed\xe0")
      .Detail(0, 0x13, {{30, 30}, {40, 30}, {40, 40}}, "", "")
      .Polyline(0, 0x01, {{0, 500}, {1000, 500}}, "\xff\xfe Road")
      .Polyline(1, 0x02, {{0, 0}, {7, 7}, {9, 3}}, "")
      .Poi(0, 0x2a00, 400, 400, "Cafe")
      .Poi(1, 0x2f06, 9, 9)
      .Build();
}

}  // namespace brinvel::testing
