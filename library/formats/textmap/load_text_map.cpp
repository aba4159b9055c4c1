// The load driver of the text map reader: scan pass, allocation, object pass.
#include "formats/textmap/load_text_map.h"

#include "formats/textmap/scan_text_map.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_map_objects.h"
#include "projection/map_grid.h"

namespace brinvel {

Status LoadTextMap(MapContext& map, const unsigned char* image, int32_t size) {
  // The bucket tables live for this load only; a loaded map keeps none.
  TextMapBuckets buckets;
  ScanTextMap(map, image, size, buckets);
  AllocateLevelArrays(map);
  const RefusedObjects refused = LoadTextMapObjects(map, image, size, GridOf(map), buckets);
  return refused.count == 0 ? Status{} : refused.first;
}

Status LoadTextMap(MapContext& map, TextSource& source, size_t window) {
  TextMapBuckets buckets;
  TextCursor text(source, window);
  ScanTextMap(map, text, buckets);
  if (source.failed()) return Refused(Refusal::kReadFailed, static_cast<int64_t>(text.position()));
  AllocateLevelArrays(map);
  text.Restart();
  const RefusedObjects refused = LoadTextMapObjects(map, text, GridOf(map), buckets);
  if (source.failed()) return Refused(Refusal::kReadFailed, static_cast<int64_t>(text.position()));
  return refused.count == 0 ? Status{} : refused.first;
}

}  // namespace brinvel
