// A text map load that also proves its two passes agreed: used by the tests
// and the fuzz target, header-only since the fuzz build has no test support
// library.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "context/map_context.h"
#include "context/object_category.h"
#include "formats/textmap/scan_text_map.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_map_objects.h"
#include "formats/textmap/text_parts.h"

namespace brinvel::testing {

// Loads as LoadTextMap does and returns an empty text when the object pass
// wrote exactly what the scan pass reserved, else what differed.
inline std::string LoadAndCheckAgreement(MapContext& map, const unsigned char* image, int32_t size) {
  TextMapBuckets buckets;
  // The scan pass fills the buckets and the counts in map. AllocateLevelArrays then sizes the
  // level arrays from those counts, so it must come between the scan and the object pass.
  ScanTextMap(map, image, size, buckets);
  AllocateLevelArrays(map);
  // Taken after allocation and before any object is written: what the scan reserved.
  const PassPoint reserved = PassPoint::Of(map, buckets);
  const RefusedObjects refused = LoadTextMapObjects(map, image, size, GridOf(map), buckets);
  // Refusals are reported before counts are compared. Only the first refusal is named, with its
  // byte offset.
  if (refused.count != 0) {
    return "refused objects: " + std::to_string(refused.count) + ", the first " +
           RefusalName(refused.first.refusal) + " at byte " + std::to_string(refused.first.offset);
  }
  // The same snapshot after the object pass, compared per level and category, word total and
  // object count.
  const PassPoint written = PassPoint::Of(map, buckets);
  for (int level = 0; level < kLevels; ++level) {
    for (int category = 0; category < kCategoryCount; ++category) {
      // Returns at the first pair that differs, levels outermost.
      if (reserved.words[category][level] != written.words[category][level] ||
          reserved.counts[category][level] != written.counts[category][level]) {
        return "level " + std::to_string(level) + " category " + std::to_string(category) +
               " reserved " + std::to_string(reserved.words[category][level]) + "/" +
               std::to_string(reserved.counts[category][level]) + " written " +
               std::to_string(written.words[category][level]) + "/" +
               std::to_string(written.counts[category][level]);
      }
    }
    // Coverage is compared once per level, after all categories of that level.
    if (reserved.coverage[level] != written.coverage[level]) return "coverage differs";
  }
  return {};
}

// Everything a text load produces, as comparable text.
inline std::string DescribeTextMap(const MapContext& map) {
  std::ostringstream out;
  // Seventeen significant digits keep distinct doubles distinct in the text.
  out.precision(17);
  out << map.Name << "|" << map.Copyright << "|" << map.LevelCount << "|" << map.LowestLevel << "|"
      << map.HighestLevel << "|" << map.West << "|" << map.South << "|" << map.East << "|" << map.North
      << "|" << map.UnitsPerDegree << "\n";
  for (int level = 0; level < kLevels; ++level) {
    out << "L" << level << " " << map.LevelScales[level] << "\n";
    // `count` receives the stream's word total and `records` its object count. Each record's label
    // is printed, with its second text beside it when the category has one.
    auto stream = [&](const char* name, const WordArray& words, int32_t count, int32_t records,
                      const LabelArray& labels, const LabelArray* second) {
      out << name << " " << count << " " << records << ":";
      for (int32_t i = 0; i < count; ++i) out << " " << words[i];
      for (int32_t i = 0; i < records; ++i) {
        out << " [" << labels[i].str() << "]";
        if (second) out << "[" << (*second)[i].str() << "]";
      }
      out << "\n";
    };
    // Indexed by IndexOf, so the order must follow that function's numbering.
    const char* const names[kCategoryCount] = {"area", "detail", "line", "poi"};
    for (ObjectCategory c : kAllCategories) {
      const ConstCategoryLevel objects = CategoryAt(map, c, level);
      stream(names[IndexOf(c)], objects.stream, objects.words, objects.count, objects.labels, objects.descriptions);
    }
    out << "coverage";
    for (int32_t i = 0; i < map.CoverageCount[level]; ++i) out << " " << map.Coverage[level][i];
    out << "\n";
  }
  return out.str();
}

}  // namespace brinvel::testing
