// Test and fuzz helper: what, if anything, breaks the storage invariants of
// a loaded map that every reader of a map relies on.
#pragma once

#include <string>

#include "context/map_context.h"

namespace brinvel::testing {

// Empty when the map is sound, else a description of the first problem.
inline std::string MapSoundnessProblem(const MapContext& map) {
  if (map.HighestLevel < -1 || map.HighestLevel > 9) return "HighestLevel out of range";
  for (int l = 0; l <= map.HighestLevel; ++l) {
    struct Stream {
      const WordArray& words;
      int32_t size;
      int32_t count;
      bool poi;
      bool exactCount;
    };
    const Stream streams[] = {
        {map.AreaStream[l], map.AreaWords[l], map.AreaCount[l], false, true},
        {map.DetailStream[l], map.DetailWords[l], map.DetailCount[l], false, false},
        {map.PolylineStream[l], map.PolylineWords[l], map.PolylineCount[l], false, true},
        {map.PoiStream[l], map.PoiWords[l], map.PoiCount[l], true, false},
    };
    const std::string level = "level " + std::to_string(l) + ": ";
    for (const Stream& s : streams) {
      if (s.size < 0 || s.count < 0 || (s.size > 0 && !s.words))
        return level + "stream without storage";
      int64_t pos = 0;
      int32_t objects = 0;
      while (pos < s.size) {
        // A POI record is 9 words whatever its vertex word says.
        if (pos + 2 > s.size || (!s.poi && s.words[pos + 1] < 0))
          return level + "bad record at " + std::to_string(pos);
        pos += s.poi ? 9 : 7 + 2 * int64_t(s.words[pos + 1]);
        ++objects;
      }
      if (pos != s.size || objects > s.count || (s.exactCount && objects != s.count))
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
    if (map.AreaWords[l] || map.DetailWords[l] || map.PolylineWords[l] || map.PoiWords[l] ||
        map.AreaCount[l] || map.DetailCount[l] || map.PolylineCount[l] || map.PoiCount[l] ||
        map.CoverageCount[l])
      return "level " + std::to_string(l) + " above the range holds objects";
  }
  return std::string();
}

}  // namespace brinvel::testing
