// The write cursors of the object pass at one place of the text.
#include "formats/textmap/text_parts.h"

namespace brinvel {

// Snapshots the scan pass's running counts at one place between sections; a TextPart keeps it as
// from, the start of that part's room.
PassPoint PassPoint::Of(const MapContext& map, const TextMapBuckets& buckets) {
  PassPoint point;
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel objects = CategoryAt(map, category, level);
      point.words[IndexOf(category)][level] = objects.words;
      point.counts[IndexOf(category)][level] = objects.count;
    }
    point.coverage[level] = map.CoverageCount[level];
  }
  // Flattens each level's priority buckets into one vector indexed level * count + entry; with 3
  // entries, level 1 entry 2 lands at index 5.
  auto take = [](PriorityBucket* const* tables, int count, std::vector<int32_t>& words,
                 std::vector<int32_t>& objects) {
    words.resize(static_cast<size_t>(kLevels * count));
    // Sized like words so both vectors share the same index.
    objects.resize(words.size());
    for (int level = 0; level < kLevels; ++level) {
      for (int e = 0; e < count; ++e) {
        words[static_cast<size_t>(level * count + e)] = tables[level][e].wordCount;
        objects[static_cast<size_t>(level * count + e)] = tables[level][e].objectCount;
      }
    }
  };
  take(buckets.polygonTables, buckets.polygonCount, point.polygonWords, point.polygonObjects);
  take(buckets.polylineTables, buckets.polylineCount, point.polylineWords, point.polylineObjects);
  return point;
}

}  // namespace brinvel
