// The scan pass of the text map reader: header, object counts and stream
// sizes per level and category, bucket sizes, the box and the grid scale.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "formats/textmap/text_line.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_parts.h"

namespace brinvel {

// Fills the header fields, LowestLevel/HighestLevel, every level's counts
// and word counts, LongestDataLine, MaxVertexCount, the box, centre,
// UnitsPerDegree and scale parameters, and the bucket tables with their
// start offsets. Every count is a reservation for the object pass.
void ScanTextMap(MapContext& map, const unsigned char* image, int32_t size, TextMapBuckets& buckets);
// The same over a text read through cursor, which it leaves at the end.
// With parts whose part size is not 0, also cuts the text into parts for
// the object pass (the first at the cursor's start).
void ScanTextMap(MapContext& map, TextCursor& text, TextMapBuckets& buckets, TextParts* parts = nullptr);

}  // namespace brinvel
