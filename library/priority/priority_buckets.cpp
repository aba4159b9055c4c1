// Priority buckets and re-sorting.
#include "priority/priority_buckets.h"

namespace brinvel {

int BuildPriorityBuckets(PriorityBucket* const[kLevels], const TypeStyle*, int) { return 0; }
bool FindPriorityBucket(const PriorityBucket*, int, int, int*) { return false; }
void PriorityPrefixSums(PriorityBucket* const[kLevels], int) {}
bool SortByPriority(MapContext&) { return false; }

}  // namespace brinvel
