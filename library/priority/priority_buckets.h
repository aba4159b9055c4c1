// Priority buckets: the write cursors that place area polygons and polylines
// of a level in ascending priority of their types.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/type_styles.h"

namespace brinvel {

struct PriorityBucket {
  uint8_t priority;
  int32_t wordCount;
  int32_t objectCount;
  int32_t firstOffset;
  int32_t firstIndex;
};

// Fills the tables of levels 0 to 9 from the current priority and detail
// bytes of the style table; returns the entry count (same on every level).
int BuildPriorityBuckets(PriorityBucket* const tables[kLevels], const TypeStyle* styles, int styleCount);

// Bisects the priority bytes of a table (last entry probed first); on a miss
// returns false with index at the last middle entry.
bool FindPriorityBucket(const PriorityBucket* table, int count, int priority, int* index);

// The entry of a priority as FindPriorityBucket finds it, kept inside the
// table whatever the search reports: 0 for an empty table.
int BucketOf(const PriorityBucket* table, int count, int priority);

// Turns each level's sizes into start offsets and start indices.
void PriorityPrefixSums(PriorityBucket* const tables[kLevels], int count);

}  // namespace brinvel
