// Test helper: lays out small maps by hand, object by object, the way a
// loader leaves a MapContext, with a view of one grid unit per pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "projection/map_grid.h"

namespace brinvel::testmaps {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// BaseScale / (Zoom x pi) is exactly 1 for this base and a zoom of 1.
constexpr double kUnitScaleBase = kPi;

class HandMap {
 public:
  HandMap& Poi(int level, int32_t type, int32_t x, int32_t y, const std::string& label = "") {
    return Add(ObjectCategory::Poi, level, type, {{x, y}}, label);
  }
  HandMap& Polyline(int level, int32_t type, const Points& points, const std::string& label = "") {
    return Add(ObjectCategory::Polyline, level, type, points, label);
  }
  HandMap& Area(int level, int32_t type, const Points& points, const std::string& label = "") {
    Level& l = At(level);
    const Part& areas = l.parts[IndexOf(ObjectCategory::Area)];
    if (type == kCoverageTypeCode) l.coverage.push_back(static_cast<int32_t>(areas.words.size()));
    return Add(ObjectCategory::Area, level, type, points, label);
  }
  HandMap& Detail(int level, int32_t type, const Points& points, const std::string& label = "",
                  const std::string& description = "") {
    return Add(ObjectCategory::Detail, level, type, points, label, description);
  }

  // The map with every stream, label and display record in place, levels
  // from the lowest to the highest one used, and a view at origin (0, 0),
  // zoom 1, one grid unit per pixel and a drawing level of 13.
  std::unique_ptr<MapContext> Build() const {
    auto map = std::make_unique<MapContext>();
    map->LowestLevel = lowest_ <= highest_ ? lowest_ : 0;
    map->HighestLevel = lowest_ <= highest_ ? highest_ : 0;
    for (int l = 0; l < kLevels; ++l) {
      for (ObjectCategory c : kAllCategories) {
        const Part& part = levels_[l].parts[IndexOf(c)];
        const CategoryLevel objects = CategoryAt(*map, c, l);
        objects.words = static_cast<int32_t>(part.words.size());
        objects.count = static_cast<int32_t>(part.labels.size());
      }
      map->CoverageCount[l] = static_cast<int32_t>(levels_[l].coverage.size());
    }
    AllocateLevelArrays(*map);
    for (int l = 0; l < kLevels; ++l) {
      for (ObjectCategory c : kAllCategories) {
        const Part& part = levels_[l].parts[IndexOf(c)];
        const CategoryLevel objects = CategoryAt(*map, c, l);
        std::copy(part.words.begin(), part.words.end(), objects.stream.get());
        for (size_t i = 0; i < part.labels.size(); ++i) objects.labels[i] = part.labels[i];
        for (size_t i = 0; i < part.descriptions.size(); ++i) (*objects.descriptions)[i] = part.descriptions[i];
      }
      std::copy(levels_[l].coverage.begin(), levels_[l].coverage.end(), map->Coverage[l].get());
    }
    // Laid out by hand, a map always walks out to its counts.
    if (!BuildDisplayRecords(*map)) throw std::logic_error("hand map does not walk out");
    map->BaseScale = kUnitScaleBase;
    map->Zoom = 1.0;
    map->UnitsPerPixel = 1.0;
    map->CurrentLevel = map->LowestLevel;
    SetDrawingLevel(*map, 13);
    return map;
  }

  // Thresholds that give the scale level `level` (1..13) at the view's
  // UnitsPerPixel; AllLevels off.
  static void SetDrawingLevel(MapContext& map, int level) {
    map.AllLevels = 0;
    for (int i = 0; i < kZoomThresholdCount; ++i) map.ZoomThresholds[i] = i < level ? 1 << 30 : 0;
  }

 private:
  // One category of one level: its records, labels and (detail) descriptions.
  struct Part {
    std::vector<int32_t> words;
    std::vector<std::string> labels, descriptions;
  };
  struct Level {
    Part parts[kCategoryCount];
    std::vector<int32_t> coverage;
  };

  Level& At(int level) {
    lowest_ = std::min(lowest_, level);
    highest_ = std::max(highest_, level);
    return levels_[level];
  }

  HandMap& Add(ObjectCategory category, int level, int32_t type, const Points& points, const std::string& label,
               const std::string& description = "") {
    Part& part = At(level).parts[IndexOf(category)];
    Append(part.words, type, points);
    part.labels.push_back(label);
    if (HasDescriptions(category)) part.descriptions.push_back(description);
    return *this;
  }

  static void Append(std::vector<int32_t>& stream, int32_t type, const Points& points) {
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto [x, y] = points[i];
      minX = i == 0 ? x : std::min(minX, x);
      minY = i == 0 ? y : std::min(minY, y);
      maxX = i == 0 ? x : std::max(maxX, x);
      maxY = i == 0 ? y : std::max(maxY, y);
    }
    stream.insert(stream.end(), {type, static_cast<int32_t>(points.size()), 0, minX, minY, maxX, maxY});
    for (const auto& [x, y] : points) stream.insert(stream.end(), {x, y});
  }

  Level levels_[kLevels];
  int lowest_ = kLevels;
  int highest_ = -1;
};

// UTF-8 text of the tests as the code page 1251 bytes that maps hold; covers
// ASCII and the Russian alphabet.
inline std::string ToCp1251(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80 || i + 1 == utf8.size()) {
      out += static_cast<char>(c);
      continue;
    }
    const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    if (code == 0x401) {
      out += '\xA8';  // Ё
    } else if (code == 0x451) {
      out += '\xB8';  // ё
    } else {
      out += static_cast<char>(code - 0x410 + 0xC0);  // А..я
    }
  }
  return out;
}

}  // namespace brinvel::testmaps
