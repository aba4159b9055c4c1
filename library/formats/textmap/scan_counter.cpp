// The scan pass's counts of one walk, and how the counts of walks over
// consecutive parts of a text add up.
#include "formats/textmap/scan_counter.h"

#include <algorithm>

#include "context/object_category.h"
#include "formats/textmap/pair_text.h"
#include "formats/textmap/scale_by_bits.h"
#include "projection/projection.h"

namespace brinvel {
namespace {

// LowestLevel of a map without any object line: above every level.
constexpr int32_t kNoLowestLevel = 100;

}  // namespace

// A header key met again replaces what the earlier one stored.
void ScanCounter::HeaderName(std::string_view value) { map_.Name.assign(value); }
void ScanCounter::HeaderCopyright(std::string_view value) { map_.Copyright.assign(value); }

// LevelCount changes only when the value converts as a decimal; otherwise it keeps the 1 that
// StartScan set.
void ScanCounter::HeaderLevels(std::string_view value) {
  CharRange in{value.data(), value.data() + value.size()};
  int32_t count = 0;
  if (ScanDecimal(in, &count) == ScanStatus::kConverted) map_.LevelCount = count;
}

void ScanCounter::HeaderLevelBits(int level, std::string_view value) {
  CharRange in{value.data(), value.data() + value.size()};
  uint32_t bits = 0;
  if (ScanUnsignedDecimal(in, &bits) != ScanStatus::kConverted) return;
  // Bit counts of kScaleByBitsCount or more leave the level's scale as it was. For example, 12
  // bits gives ScaleByBits[12], which is 300000.
  if (bits < static_cast<uint32_t>(kScaleByBitsCount)) map_.LevelScales[level] = ScaleByBits[bits];
}

// A part starts only at the first position between sections at or behind next_part_, and records a
// snapshot of the counts so far. The first such position always starts one, since next_part_
// begins at 0. With partBytes 1000, a part at 2350 moves next_part_ to 3000, so a boundary at 2900
// is passed over and one at 3010 starts the next part. ScanTextMap hands no parts when partBytes
// is 0, so the division is safe.
void ScanCounter::Between(size_t position, bool header_seen) {
  if (parts_ == nullptr || position < next_part_) return;
  parts_->parts.push_back({position, header_seen, PassPoint::Of(map_, buckets_)});
  next_part_ = (position / parts_->partBytes + 1) * parts_->partBytes;
}

void ScanCounter::DataLine(SectionKind kind, int level, int32_t type, std::string_view value, size_t) {
  // The level range and longest line are taken before the vertex check, so lines without a valid
  // pair still widen them.
  map_.LowestLevel = std::min(map_.LowestLevel, level);
  map_.HighestLevel = std::max(map_.HighestLevel, level);
  map_.LongestDataLine = std::max(map_.LongestDataLine, static_cast<int32_t>(value.size()));
  // The walk widens box_ with each valid pair and updates layout_ for the next line.
  const int32_t n = ParseDataBounds(value, layout_, box_);
  if (n == 0) return;  // no vertex, no object
  map_.MaxVertexCount = std::max(map_.MaxVertexCount, n);
  // Each vertex takes two words, plus the record header; 3 vertices take 6 + kRecordHeaderWords. A
  // POI instead reserves kPoiRecordWords whatever its vertex count.
  const int32_t words = 2 * n + kRecordHeaderWords;
  switch (SectionObjectKind(kind)) {
    case kKindPoi:
      Reserve(ObjectCategory::Poi, level, kPoiRecordWords);
      break;
    case kKindPolyline: {
      Reserve(ObjectCategory::Polyline, level, words);
      const int row = StyleRowOf(PolylineStyles, kPolylineStyleCount, type);
      Size(buckets_.polylineTables[level], buckets_.polylineCount, PolylineStyles[row].priority, words);
      break;
    }
    case kKindPolygon: {
      int row = 0;
      const bool found = FindTypeStyle(PolygonStyles, kPolygonStyleCount, type, &row);
      // Detail rows are reserved under Detail only: they add no coverage count and no polygon
      // bucket size.
      if (found && IsDetailRow(PolygonStyles[row])) {
        Reserve(ObjectCategory::Detail, level, words);
        break;
      }
      // A type without a style row is sized with the priority of the last row.
      if (!found) row = kPolygonStyleCount - 1;
      if (type == kCoverageTypeCode) map_.CoverageCount[level] += 1;
      Reserve(ObjectCategory::Area, level, words);
      Size(buckets_.polygonTables[level], buckets_.polygonCount, PolygonStyles[row].priority, words);
      break;
    }
  }
}

// Room for one more object of a category on a level.
void ScanCounter::Reserve(ObjectCategory category, int level, int32_t words) {
  const CategoryLevel objects = CategoryAt(map_, category, level);
  objects.count += 1;
  objects.words += words;
}

// BucketOf picks the table entry of the priority. FinishScan later turns these sizes into start
// offsets.
void ScanCounter::Size(PriorityBucket* table, int count, int priority, int32_t words) {
  PriorityBucket& entry = table[BucketOf(table, count, priority)];
  entry.wordCount += words;
  entry.objectCount += 1;
}

// This must run before a walk's counter counts. LowestLevel starts above every level and
// HighestLevel at 0, so the first data line's level replaces both through min and max.
void StartScan(MapContext& map, TextMapBuckets& buckets) {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      objects.words = objects.count = 0;
    }
    map.CoverageCount[level] = 0;
  }
  map.LowestLevel = kNoLowestLevel;
  map.HighestLevel = 0;
  map.LevelCount = 1;
  map.LongestDataLine = 0;
  map.MaxVertexCount = 1;
  // Priorities are read from the style rows now: those set before the open
  // decide the order of the loaded streams.
  buckets.polygonCount = BuildPriorityBuckets(buckets.polygonTables, PolygonStyles, kPolygonStyleCount);
  buckets.polylineCount = BuildPriorityBuckets(buckets.polylineTables, PolylineStyles, kPolylineStyleCount);
}

// The part's tables are indexed with this map's bucket counts, so both must share one bucket
// layout. Sums, minima and maxima give the same result as one walk over the whole text.
void AddScanCounts(MapContext& map, TextMapBuckets& buckets, const MapContext& part,
                   const TextMapBuckets& part_buckets) {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      const ConstCategoryLevel more = CategoryAt(part, category, level);
      objects.words += more.words;
      objects.count += more.count;
    }
    map.CoverageCount[level] += part.CoverageCount[level];
    for (int e = 0; e < buckets.polygonCount; ++e) {
      buckets.polygonTables[level][e].wordCount += part_buckets.polygonTables[level][e].wordCount;
      buckets.polygonTables[level][e].objectCount += part_buckets.polygonTables[level][e].objectCount;
    }
    for (int e = 0; e < buckets.polylineCount; ++e) {
      buckets.polylineTables[level][e].wordCount += part_buckets.polylineTables[level][e].wordCount;
      buckets.polylineTables[level][e].objectCount += part_buckets.polylineTables[level][e].objectCount;
    }
  }
  map.LowestLevel = std::min(map.LowestLevel, part.LowestLevel);
  map.HighestLevel = std::max(map.HighestLevel, part.HighestLevel);
  map.LongestDataLine = std::max(map.LongestDataLine, part.LongestDataLine);
  map.MaxVertexCount = std::max(map.MaxVertexCount, part.MaxVertexCount);
}

void FinishScan(MapContext& map, const ScanBox& box, TextMapBuckets& buckets) {
  // A text without any valid pair leaves the box at 0.
  const GeoBox extent{.west = box.west, .south = box.south, .east = box.east, .north = box.north};
  SetMapBox(map, extent);
  // The scale parameters give the centre cosine and its Mercator factor,
  // both formed in extended precision; they are computed again below once
  // the grid scale is known, so the box is measured with the very cosine
  // that the grid uses.
  map.UnitsPerDegree = 0;
  UpdateScaleParameters(map);
  map.UnitsPerDegree = UnitsPerDegreeOfBox(extent, map.CentreCos, map.MercatorCos);
  UpdateScaleParameters(map);

  // This must follow every AddScanCounts. Afterwards the tables hold offsets rather than sizes, so
  // adding more counts would mix the two.
  PriorityPrefixSums(buckets.polygonTables, buckets.polygonCount);
  PriorityPrefixSums(buckets.polylineTables, buckets.polylineCount);
}

}  // namespace brinvel
