// The scan pass: counts and sizes every object that the object pass will
// write, and derives the map's box, centre and grid scale.
#include "formats/textmap/scan_text_map.h"

#include "formats/textmap/scan_counter.h"
#include "formats/textmap/text_scanner.h"

namespace brinvel {

bool ScanTextMap(MapContext& map, const unsigned char* image, int32_t size, TextMapBuckets& buckets) {
  TextCursor text(image, size > 0 ? static_cast<size_t>(size) : 0);
  return ScanTextMap(map, text, buckets);
}

bool ScanTextMap(MapContext& map, TextCursor& text, TextMapBuckets& buckets, TextParts* parts) {
  if (parts != nullptr) {
    parts->parts.clear();
    if (parts->partBytes == 0) parts = nullptr;
  }
  StartScan(map, buckets);
  ScanCounter counter(map, buckets, parts);
  TextMapWalk<ScanCounter> walk(text, counter);
  const bool header_seen = walk.Run();
  FinishScan(map, counter.box(), buckets);
  return header_seen;
}

}  // namespace brinvel
