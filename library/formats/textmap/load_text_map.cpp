// The load driver of the text map reader: scan pass, allocation, object pass.
#include "formats/textmap/load_text_map.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "context/object_category.h"
#include "formats/textmap/scan_text_map.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_map_objects.h"
#include "projection/map_grid.h"

namespace brinvel {
namespace {

// The end of a load whose object pass placed every object it counted: a
// text with neither the header nor an object placed in the map is no map.
Status MapTextOrNot(const MapContext& map, bool header_seen) {
  if (header_seen) return {};
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      if (CategoryAt(map, category, level).count > 0) return {};
    }
  }
  return Refused(Refusal::kNoMapText);
}

}  // namespace

Status LoadTextMap(MapContext& map, const unsigned char* image, int32_t size) {
  // The bucket tables live for this load only; a loaded map keeps none.
  TextMapBuckets buckets;
  const bool header_seen = ScanTextMap(map, image, size, buckets);
  AllocateLevelArrays(map);
  const RefusedObjects refused = LoadTextMapObjects(map, image, size, GridOf(map), buckets);
  return refused.count == 0 ? MapTextOrNot(map, header_seen) : refused.first;
}

size_t PartBytesFor(size_t size, int threads) {
  if (threads < 2 || size < kSmallestPartedText) return 0;
  return size / static_cast<size_t>(threads) + 1;
}

int TextPassThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMostTextPassThreads)));
}

Status LoadTextMap(MapContext& map, TextSource& source, size_t window, size_t part_bytes, int threads) {
  TextMapBuckets buckets;
  TextCursor text(source, window);
  TextParts parts;
  // However small the parts asked for, a text makes at most a few of them.
  parts.partBytes = part_bytes == 0 ? 0 : std::max(part_bytes, source.size() / kMostTextParts + 1);
  std::optional<Status> scanned;
  // A scan in chunks succeeds only where the header came before the first cut.
  bool header_seen = true;
  if (parts.partBytes > 0) {
    scanned = ScanTextMapInChunks(map, source, window, buckets, parts, parts.partBytes, threads);
    if (scanned && !*scanned) return *scanned;
  }
  if (!scanned) {
    header_seen = ScanTextMap(map, text, buckets, &parts);
    if (source.failed()) return Refused(Refusal::kReadFailed, static_cast<int64_t>(text.position()));
  }
  AllocateLevelArrays(map);
  if (parts.parts.size() > 1) {
    if (const std::optional<Status> loaded =
            LoadTextMapObjectParts(map, source, window, parts, GridOf(map), buckets, threads)) {
      return *loaded ? MapTextOrNot(map, header_seen) : *loaded;
    }
  }
  text.Restart();
  const RefusedObjects refused = LoadTextMapObjects(map, text, GridOf(map), buckets);
  if (source.failed()) return Refused(Refusal::kReadFailed, static_cast<int64_t>(text.position()));
  return refused.count == 0 ? MapTextOrNot(map, header_seen) : refused.first;
}

}  // namespace brinvel
