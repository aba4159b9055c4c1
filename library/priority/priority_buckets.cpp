// Priority buckets: building the tables from the style rows, searching them
// and turning their sizes into start positions.
#include "priority/priority_buckets.h"

#include <cstdint>

#include "context/table_search.h"

namespace brinvel {
namespace {

int BuildOneTable(PriorityBucket* table, const TypeStyle* styles, int styleCount) {
  for (int e = 0; e < styleCount; ++e) table[e] = PriorityBucket{};

  int last = styleCount - 1;
  while (last >= 0 && IsDetailRow(styles[last])) --last;
  if (last < 0) return 0;  // no row takes part: an empty table

  uint8_t low = styles[last].priority;
  uint8_t high = low;
  for (int r = 0; r < styleCount; ++r) {
    if (IsDetailRow(styles[r])) continue;
    if (styles[r].priority > high) high = styles[r].priority;
    if (styles[r].priority < low) low = styles[r].priority;
  }

  // The distinct priorities in ascending order, one entry each.
  int count = 0;
  for (int e = 0; e < styleCount; ++e) {
    table[e].priority = low;
    ++count;
    if (low == high) break;
    uint8_t next = high;
    for (int r = 0; r < styleCount; ++r) {
      if (IsDetailRow(styles[r])) continue;
      const uint8_t p = styles[r].priority;
      if (p > table[e].priority && p < next) next = p;
    }
    low = next;
  }
  return count;
}

}  // namespace

int BuildPriorityBuckets(PriorityBucket* const tables[kLevels], const TypeStyle* styles, int styleCount) {
  int count = 0;
  if (styles == nullptr || styleCount <= 0) return 0;
  for (int level = 0; level < kLevels; ++level) {
    if (tables[level] != nullptr) count = BuildOneTable(tables[level], styles, styleCount);
  }
  return count;
}

bool FindPriorityBucket(const PriorityBucket* table, int count, int priority, int* index) {
  return FindInSortedTable(table, count, priority, [](const PriorityBucket& entry) { return int{entry.priority}; },
                           index);
}

int BucketOf(const PriorityBucket* table, int count, int priority) {
  int index = 0;
  FindPriorityBucket(table, count, priority, &index);
  if (index < 0) return 0;
  return index < count ? index : count - 1;
}

void PriorityPrefixSums(PriorityBucket* const tables[kLevels], int count) {
  for (int level = 0; level < kLevels; ++level) {
    PriorityBucket* table = tables[level];
    if (table == nullptr || count <= 0) continue;
    table[0].firstOffset = 0;
    table[0].firstIndex = 0;
    for (int m = 1; m < count; ++m) {
      // Summed wide: sizes come from streams below kMaxStreamWords, so the
      // sums fit, and a damaged size wraps instead of overflowing.
      const int64_t offset = int64_t{table[m - 1].firstOffset} + table[m - 1].wordCount;
      const int64_t index = int64_t{table[m - 1].firstIndex} + table[m - 1].objectCount;
      table[m].firstOffset = static_cast<int32_t>(offset);
      table[m].firstIndex = static_cast<int32_t>(index);
    }
  }
}

}  // namespace brinvel
