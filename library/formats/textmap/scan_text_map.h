// The scan pass of the text map reader: header, object counts and stream
// sizes per level and category, bucket sizes, the box and the grid scale.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "formats/textmap/text_map_buckets.h"

namespace brinvel {

// Grid units per degree when neither extent of the map exceeds one degree.
constexpr int32_t kLargestUnitsPerDegree = 2147483647;

// Fills the header fields, LowestLevel/HighestLevel, every level's counts
// and word counts, LongestDataLine, MaxVertexCount, the box, centre,
// UnitsPerDegree and scale parameters, and the bucket tables with their
// start offsets. Every count is a reservation for the object pass.
void ScanTextMap(MapContext& map, const unsigned char* image, int32_t size, TextMapBuckets& buckets);

// The grid scale of a box: 2147483647 divided by the larger of the width
// (times the centre cosine) and the height (the larger of the plain and the
// Mercator extent), truncated; 2147483647 when neither exceeds one degree.
int32_t UnitsPerDegreeOfBox(double width, double height);

}  // namespace brinvel
