// What the scan pass counts as its walk goes: the header, and per level and
// category the objects and words that the object pass will write, bucket
// sizes and the box of every valid pair. One counter counts one walk; the
// counts of walks over consecutive parts of a text add up to the counts of
// one walk over all of it.
#pragma once

#include <cstddef>
#include <string_view>

#include "context/map_context.h"
#include "formats/textmap/pair_layout.h"
#include "formats/textmap/scan_box.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_parts.h"
#include "formats/textmap/text_scanner.h"

namespace brinvel {

class ScanCounter {
 public:
  // With parts, also starts a part at the first place between sections at
  // or behind each multiple of the part size.
  ScanCounter(MapContext& map, TextMapBuckets& buckets, TextParts* parts)
      : map_(map), buckets_(buckets), parts_(parts) {}

  void HeaderName(std::string_view value);
  void HeaderCopyright(std::string_view value);
  void HeaderLevels(std::string_view value);
  void HeaderLevelBits(int level, std::string_view value);
  void Between(size_t position, bool header_seen);
  void SectionStart(SectionKind) {}
  void Label(std::string_view) {}
  void Description(std::string_view) {}
  void DataLine(SectionKind kind, int level, int32_t type, std::string_view value, size_t offset);

  const ScanBox& box() const { return box_; }

 private:
  void Reserve(ObjectCategory category, int level, int32_t words);
  static void Size(PriorityBucket* table, int count, int priority, int32_t words);

  MapContext& map_;
  TextMapBuckets& buckets_;
  TextParts* parts_;  // none when the text is not cut into parts
  size_t next_part_ = 0;
  PairLayout layout_;  // of the pairs read last
  ScanBox box_;
};

// Sets every count that the scan pass adds to back to its start, and the
// bucket tables to the priorities of the style rows as they are now.
void StartScan(MapContext& map, TextMapBuckets& buckets);
// Adds the counts of a walk over a later part of the text (part and
// part_buckets) to those of map and buckets: objects, words, coverage and
// bucket sizes, and the level range, longest line and most vertices.
void AddScanCounts(MapContext& map, TextMapBuckets& buckets, const MapContext& part,
                   const TextMapBuckets& part_buckets);
// Sets the box, centre, grid scale and scale parameters from box, and turns
// the bucket sizes into start offsets.
void FinishScan(MapContext& map, const ScanBox& box, TextMapBuckets& buckets);

}  // namespace brinvel
