// The twenty priority bucket tables of one text map load: one polygon and
// one polyline table per level, alive from the scan pass to the end of the
// object pass.
#pragma once

#include <memory>

#include "context/map_context.h"
#include "context/type_styles.h"
#include "priority/priority_buckets.h"

namespace brinvel {

struct TextMapBuckets {
  TextMapBuckets()
      : polygonEntries(new PriorityBucket[kLevels * kPolygonStyleCount]()),
        polylineEntries(new PriorityBucket[kLevels * kPolylineStyleCount]()) {
    for (int level = 0; level < kLevels; ++level) {
      polygonTables[level] = polygonEntries.get() + level * kPolygonStyleCount;
      polylineTables[level] = polylineEntries.get() + level * kPolylineStyleCount;
    }
  }

  // Room for one entry per style row, as every priority may be distinct.
  std::unique_ptr<PriorityBucket[]> polygonEntries;
  std::unique_ptr<PriorityBucket[]> polylineEntries;
  PriorityBucket* polygonTables[kLevels];
  PriorityBucket* polylineTables[kLevels];
  int polygonCount = 0;
  int polylineCount = 0;
};

}  // namespace brinvel
