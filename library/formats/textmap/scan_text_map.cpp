// The scan pass: counts and sizes every object that the object pass will
// write, and derives the map's box, centre and grid scale.
#include "formats/textmap/scan_text_map.h"

#include <algorithm>
#include <string_view>

#include "context/object_category.h"
#include "formats/textmap/pair_text.h"
#include "formats/textmap/scale_by_bits.h"
#include "formats/textmap/text_scanner.h"
#include "projection/projection.h"

namespace brinvel {
namespace {

// LowestLevel of a map without any object line: above every level.
constexpr int32_t kNoLowestLevel = 100;

class ScanCounter {
 public:
  ScanCounter(MapContext& map, TextMapBuckets& buckets) : map_(map), buckets_(buckets) {}

  void HeaderName(std::string_view value) { map_.Name.assign(value); }
  void HeaderCopyright(std::string_view value) { map_.Copyright.assign(value); }
  void HeaderLevels(std::string_view value) {
    CharRange in{value.data(), value.data() + value.size()};
    int32_t count = 0;
    if (ScanDecimal(in, &count) == ScanStatus::kConverted) map_.LevelCount = count;
  }
  void HeaderLevelBits(int level, std::string_view value) {
    CharRange in{value.data(), value.data() + value.size()};
    uint32_t bits = 0;
    if (ScanUnsignedDecimal(in, &bits) != ScanStatus::kConverted) return;
    if (bits < static_cast<uint32_t>(kScaleByBitsCount)) map_.LevelScales[level] = ScaleByBits[bits];
  }
  void SectionStart(SectionKind) {}
  void Label(std::string_view) {}
  void Description(std::string_view) {}

  void DataLine(SectionKind kind, int level, int32_t type, std::string_view value, size_t) {
    map_.LowestLevel = std::min(map_.LowestLevel, level);
    map_.HighestLevel = std::max(map_.HighestLevel, level);
    map_.LongestDataLine = std::max(map_.LongestDataLine, static_cast<int32_t>(value.size()));
    const int32_t n = ParseDataBounds(value, layout_, &first_pair_, &south_, &west_, &north_, &east_);
    if (n == 0) return;  // no vertex, no object
    map_.MaxVertexCount = std::max(map_.MaxVertexCount, n);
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
        if (found && IsDetailRow(PolygonStyles[row])) {
          Reserve(ObjectCategory::Detail, level, words);
          break;
        }
        if (!found) row = kPolygonStyleCount - 1;
        if (type == kCoverageTypeCode) map_.CoverageCount[level] += 1;
        Reserve(ObjectCategory::Area, level, words);
        Size(buckets_.polygonTables[level], buckets_.polygonCount, PolygonStyles[row].priority, words);
        break;
      }
    }
  }

  bool AnyPair() const { return !first_pair_; }
  double south() const { return south_; }
  double west() const { return west_; }
  double north() const { return north_; }
  double east() const { return east_; }

 private:
  // Room for one more object of a category on a level.
  void Reserve(ObjectCategory category, int level, int32_t words) {
    const CategoryLevel objects = CategoryAt(map_, category, level);
    objects.count += 1;
    objects.words += words;
  }
  static void Size(PriorityBucket* table, int count, int priority, int32_t words) {
    PriorityBucket& entry = table[BucketOf(table, count, priority)];
    entry.wordCount += words;
    entry.objectCount += 1;
  }

  MapContext& map_;
  TextMapBuckets& buckets_;
  PairLayout layout_;  // of the pairs read last
  bool first_pair_ = true;
  // A map without any valid pair keeps the box at 0.
  double south_ = 0.0, west_ = 0.0, north_ = 0.0, east_ = 0.0;
};

void ResetCounts(MapContext& map) {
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
}

}  // namespace

void ScanTextMap(MapContext& map, const unsigned char* image, int32_t size, TextMapBuckets& buckets) {
  TextCursor text(image, size > 0 ? static_cast<size_t>(size) : 0);
  ScanTextMap(map, text, buckets);
}

void ScanTextMap(MapContext& map, TextCursor& text, TextMapBuckets& buckets) {
  ResetCounts(map);
  // Priorities are read from the style rows now: those set before the open
  // decide the order of the loaded streams.
  buckets.polygonCount = BuildPriorityBuckets(buckets.polygonTables, PolygonStyles, kPolygonStyleCount);
  buckets.polylineCount = BuildPriorityBuckets(buckets.polylineTables, PolylineStyles, kPolylineStyleCount);

  ScanCounter counter(map, buckets);
  TextMapWalk<ScanCounter> walk(text, counter);
  walk.Run();

  map.East = counter.east();
  map.North = counter.north();
  map.West = counter.west();
  map.South = counter.south();
  map.CentreLon = (map.East + map.West) * 0.5;
  map.CentreLat = (map.North + map.South) * 0.5;
  // The scale parameters give the centre cosine and its Mercator factor;
  // they are computed again below once the grid scale is known, so the box
  // is measured with the very cosine that the grid uses.
  map.UnitsPerDegree = 0;
  UpdateScaleParameters(map, kCosineFromCentre);
  const double width = (map.East - map.West) * map.CentreCos;
  double height = map.North - map.South;
  const double mercator = map.MercatorCos * (MercatorY(map.North) - MercatorY(map.South));
  if (mercator > height) height = mercator;
  map.UnitsPerDegree = UnitsPerDegreeOfBox(width, height);
  UpdateScaleParameters(map, kCosineFromCentre);

  PriorityPrefixSums(buckets.polygonTables, buckets.polygonCount);
  PriorityPrefixSums(buckets.polylineTables, buckets.polylineCount);
}

}  // namespace brinvel
