// What, if anything, breaks the storage invariants of a loaded map that
// every reader of a map relies on: used by the tests and the fuzz target,
// header-only since the fuzz build has no test support library.
#pragma once

#include <string>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/record_cursor.h"

namespace brinvel::testing {

// Empty when the map is sound, else a description of the first problem.
inline std::string MapSoundnessProblem(const MapContext& map) {
  if (map.HighestLevel < -1 || map.HighestLevel > 9) return "HighestLevel out of range";
  for (int l = 0; l <= map.HighestLevel; ++l) {
    const std::string level = "level " + std::to_string(l) + ": ";
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel s = CategoryAt(map, category, l);
      if (s.words < 0 || s.count < 0 || (s.words > 0 && !s.stream)) return level + "stream without storage";
      RecordCursor records(s.stream.get(), s.words, category);
      RecordStep step = records.Next();
      while (step == RecordStep::Record) step = records.Next();
      if (step == RecordStep::Damage) return level + "bad record at " + std::to_string(records.position());
      if (records.records() > s.count || (CountIsExact(category) && records.records() != s.count))
        return level + "stream does not walk out to its counts";
    }
    if (map.CoverageCount[l] > 0 && !map.Coverage[l]) return level + "coverage without storage";
    for (int32_t i = 0; i < map.CoverageCount[l]; ++i) {
      const int32_t at = map.Coverage[l][i];
      if (at < 0 || int64_t(at) + 7 > map.AreaWords[l] || map.AreaStream[l][at] != kCoverageTypeCode)
        return level + "coverage entry " + std::to_string(at);
    }
  }
  for (int l = map.HighestLevel + 1; l < kLevels; ++l) {
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel s = CategoryAt(map, category, l);
      if (s.words || s.count) return "level " + std::to_string(l) + " above the range holds objects";
    }
    if (map.CoverageCount[l]) return "level " + std::to_string(l) + " above the range holds objects";
  }
  return std::string();
}

}  // namespace brinvel::testing
