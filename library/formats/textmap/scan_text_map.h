// The scan pass of the text map reader: header, object counts and stream
// sizes per level and category, bucket sizes, the box and the grid scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "context/map_context.h"
#include "context/status.h"
#include "formats/textmap/text_line.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_parts.h"
#include "formats/textmap/text_source.h"

namespace brinvel {

// Fills the header fields, LowestLevel/HighestLevel, every level's counts
// and word counts, LongestDataLine, MaxVertexCount, the box, centre,
// UnitsPerDegree and scale parameters, and the bucket tables with their
// start offsets. Every count is a reservation for the object pass. Returns
// whether the text has the "[IMG ID]" header.
bool ScanTextMap(MapContext& map, const unsigned char* image, int32_t size, TextMapBuckets& buckets);
// The same over a text read through cursor, which it leaves at the end.
// With parts whose part size is not 0, also cuts the text into parts for
// the object pass (the first at the cursor's start).
bool ScanTextMap(MapContext& map, TextCursor& text, TextMapBuckets& buckets, TextParts* parts = nullptr);

// The same over a text that source gives readers of, on up to threads
// threads: the text is cut into chunks of about chunk_bytes bytes, each
// starting behind an end tag, each walked by its own reader, and the counts
// are added up; the chunks become the parts of the object pass (the text
// then has the header: it came before the first cut). kReadFailed when a
// read failed. None, with the map's counts to be taken again, when
// source gives no readers, the text makes fewer than two chunks, or a
// chunk's walk did not end exactly where the next chunk starts (a damaged
// text, or one without a header before the first cut): the caller then
// walks the text whole.
std::optional<Status> ScanTextMapInChunks(MapContext& map, const TextSource& source, size_t window,
                                          TextMapBuckets& buckets, TextParts& parts, size_t chunk_bytes,
                                          int threads);

}  // namespace brinvel
