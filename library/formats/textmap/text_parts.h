// A text map cut into parts for an object pass on several threads: places
// between sections that the scan pass met, each with every write cursor of
// the object pass as it stands there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "formats/textmap/text_map_buckets.h"

namespace brinvel {

// What the objects before one place take: words and objects per category
// and level, coverage entries per level, and words and objects per priority
// bucket of the area and polyline tables ([level * table count + entry]).
struct PassPoint {
  int32_t words[kCategoryCount][kLevels] = {};
  int32_t counts[kCategoryCount][kLevels] = {};
  int32_t coverage[kLevels] = {};
  std::vector<int32_t> polygonWords, polygonObjects;
  std::vector<int32_t> polylineWords, polylineObjects;

  // The scan pass's running counts in map and buckets.
  static PassPoint Of(const MapContext& map, const TextMapBuckets& buckets);
};

// One part: it starts at position, a place between sections, where the
// walk had seen the header or not, and its objects start at from.
struct TextPart {
  size_t position = 0;
  bool headerSeen = false;
  PassPoint from;
};

// The parts of one text: the scan pass starts one at the first place
// between sections at or behind every partBytes bytes. The first part
// starts at the text's start.
struct TextParts {
  size_t partBytes = 0;  // 0: one part, no places are kept
  std::vector<TextPart> parts;
};

}  // namespace brinvel
