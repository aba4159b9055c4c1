// Re-sorting of an open map's area polygons and polylines by the current
// priorities of their types: a counting sort over the priority buckets.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "priority/priority_buckets.h"

namespace brinvel {
namespace {

// One re-sorted category of one level, as the map holds it.
struct CategoryArrays {
  int32_t* stream;
  int32_t words;
  int32_t count;
  RcString* labels;
  DisplayRecord* display;
};

// The bucket tables of one category on all ten levels.
struct BucketSet {
  const TypeStyle* styles;
  int styleCount;
  std::vector<PriorityBucket> storage[kLevels];
  PriorityBucket* tables[kLevels] = {};
  int count = 0;

  BucketSet(const TypeStyle* rows, int rowCount) : styles(rows), styleCount(rowCount) {
    for (int level = 0; level < kLevels; ++level) {
      storage[level].resize(rowCount);
      tables[level] = storage[level].data();
    }
    count = BuildPriorityBuckets(tables, styles, styleCount);
    // Every row a detail row leaves no bucket; one bucket then keeps the order.
    if (count == 0) count = 1;
  }

  // The style row of a type code and the bucket of its priority on a level.
  int BucketOf(int level, int32_t code, int* row) const {
    *row = StyleRowOf(styles, styleCount, code);
    int entry = 0;
    FindPriorityBucket(tables[level], count, styles[*row].priority, &entry);
    return std::clamp(entry, 0, count - 1);
  }
};

// Facts of a stream walk; ok is false when a record leaves the stream or the
// walk does not end exactly at the word count.
struct StreamWalk {
  bool ok = true;
  int32_t records = 0;
  int32_t coverage = 0;
};

int64_t RecordWords(int32_t vertexCount) { return kRecordHeaderWords + 2 * int64_t{vertexCount}; }

StreamWalk WalkStream(const int32_t* stream, int32_t words) {
  StreamWalk walk;
  if (words < 0 || (words > 0 && stream == nullptr)) {
    walk.ok = false;
    return walk;
  }
  int64_t pos = 0;
  while (pos < words) {
    const int32_t vertexCount = words - pos >= kRecordHeaderWords ? stream[pos + kWordCount] : -1;
    if (vertexCount < 0 || RecordWords(vertexCount) > words - pos) {
      walk.ok = false;
      return walk;
    }
    ++walk.records;
    if (stream[pos + kWordType] == kCoverageTypeCode) ++walk.coverage;
    pos += RecordWords(vertexCount);
  }
  return walk;
}

// The arrays that placement writes must hold what the stream holds.
bool CategoryIsWhole(const CategoryArrays& arrays, const StreamWalk& walk) {
  if (!walk.ok || walk.records != arrays.count) return false;
  return arrays.count == 0 || (arrays.labels != nullptr && arrays.display != nullptr);
}

CategoryArrays AreaArrays(MapContext& map, int level) {
  return {map.AreaStream[level].get(), map.AreaWords[level], map.AreaCount[level], map.AreaLabels[level].get(),
          map.AreaDisplay[level].get()};
}

CategoryArrays PolylineArrays(MapContext& map, int level) {
  return {map.PolylineStream[level].get(), map.PolylineWords[level], map.PolylineCount[level],
          map.PolylineLabels[level].get(), map.PolylineDisplay[level].get()};
}

// Every level that placement walks must keep the stream invariants; the
// re-sort refuses before changing anything when one does not.
bool MapIsWhole(MapContext& map, int lastLevel) {
  for (int level = 0; level <= lastLevel; ++level) {
    const CategoryArrays areas = AreaArrays(map, level);
    const StreamWalk areaWalk = WalkStream(areas.stream, areas.words);
    if (!CategoryIsWhole(areas, areaWalk)) return false;
    if (areaWalk.coverage != map.CoverageCount[level]) return false;
    if (areaWalk.coverage > 0 && map.Coverage[level] == nullptr) return false;
    const CategoryArrays lines = PolylineArrays(map, level);
    if (!CategoryIsWhole(lines, WalkStream(lines.stream, lines.words))) return false;
  }
  return true;
}

void SizeCategory(const CategoryArrays& arrays, BucketSet& buckets, int level) {
  for (int32_t pos = 0; pos < arrays.words;) {
    const int32_t* record = arrays.stream + pos;
    int row = 0;
    PriorityBucket& bucket = buckets.tables[level][buckets.BucketOf(level, record[kWordType], &row)];
    const int32_t size = static_cast<int32_t>(RecordWords(record[kWordCount]));
    bucket.wordCount += size;
    bucket.objectCount += 1;
    pos += size;
  }
}

// Room for the largest category that placement writes, taken before the
// map is changed: running out of memory then leaves the map as it was,
// never some levels sorted and the rest not.
struct Scratch {
  std::unique_ptr<int32_t[]> words;
  std::unique_ptr<RcString[]> labels;

  Scratch(MapContext& map, int lastLevel) {
    int32_t mostWords = 0;
    int32_t mostObjects = 0;
    for (int level = 0; level <= lastLevel; ++level) {
      mostWords = std::max({mostWords, map.AreaWords[level], map.PolylineWords[level]});
      mostObjects = std::max({mostObjects, map.AreaCount[level], map.PolylineCount[level]});
    }
    if (mostWords > 0) words.reset(new int32_t[mostWords]);
    if (mostObjects > 0) labels.reset(new RcString[mostObjects]);
  }
};

// Writes every record at its bucket's next place, walking the stream in its
// present order so that equal priorities keep their order; coverage, when
// given, receives the new offsets of the coverage polygons. Allocates nothing.
void PlaceCategory(CategoryArrays& arrays, BucketSet& buckets, int level, int32_t* coverage,
                   int32_t* coverageCount, Scratch& scratch) {
  if (arrays.words == 0) return;
  int32_t* sorted = scratch.words.get();
  RcString* labels = scratch.labels.get();

  int32_t object = 0;
  for (int32_t pos = 0; pos < arrays.words; ++object) {
    const int32_t* record = arrays.stream + pos;
    int row = 0;
    PriorityBucket& bucket = buckets.tables[level][buckets.BucketOf(level, record[kWordType], &row)];
    const int32_t at = bucket.firstOffset;
    const int32_t index = bucket.firstIndex;
    const int32_t size = static_cast<int32_t>(RecordWords(record[kWordCount]));

    arrays.display[index].styleRow = static_cast<uint16_t>(row);
    arrays.display[index].selected = 0;
    if (coverage != nullptr && record[kWordType] == kCoverageTypeCode) coverage[(*coverageCount)++] = at;

    sorted[at + kWordType] = record[kWordType];
    sorted[at + kWordCount] = record[kWordCount];
    sorted[at + kWordReserved] = 0;
    std::copy(record + kWordMinX, record + size, sorted + at + kWordMinX);
    labels[index] = std::move(arrays.labels[object]);

    bucket.firstOffset = at + size;
    bucket.firstIndex = index + 1;
    pos += size;
  }

  // The map keeps its own arrays; only their contents change.
  std::copy(sorted, sorted + arrays.words, arrays.stream);
  for (int32_t i = 0; i < arrays.count; ++i) arrays.labels[i] = std::move(labels[i]);
}

}  // namespace

bool SortByPriority(MapContext& map) {
  const int lastLevel = std::min(map.HighestLevel, kLevels - 1);
  if (!MapIsWhole(map, lastLevel)) return false;

  BucketSet polygons(PolygonStyles, kPolygonStyleCount);
  BucketSet polylines(PolylineStyles, kPolylineStyleCount);
  Scratch scratch(map, lastLevel);

  for (int level = 0; level <= lastLevel; ++level) {
    SizeCategory(AreaArrays(map, level), polygons, level);
    SizeCategory(PolylineArrays(map, level), polylines, level);
  }
  PriorityPrefixSums(polygons.tables, polygons.count);
  PriorityPrefixSums(polylines.tables, polylines.count);

  for (int level = 0; level < kLevels; ++level) map.CoverageCount[level] = 0;
  for (int level = 0; level <= lastLevel; ++level) {
    CategoryArrays areas = AreaArrays(map, level);
    PlaceCategory(areas, polygons, level, map.Coverage[level].get(), &map.CoverageCount[level],
                  scratch);
    CategoryArrays lines = PolylineArrays(map, level);
    PlaceCategory(lines, polylines, level, nullptr, nullptr, scratch);
  }

  // After placement the last bucket of each table ends at the level's totals.
  for (int level = 0; level < kLevels; ++level) {
    const bool walked = level <= lastLevel;
    const PriorityBucket& lastArea = polygons.tables[level][polygons.count - 1];
    const PriorityBucket& lastLine = polylines.tables[level][polylines.count - 1];
    map.AreaWords[level] = walked ? lastArea.firstOffset : 0;
    map.AreaCount[level] = walked ? lastArea.firstIndex : 0;
    map.PolylineWords[level] = walked ? lastLine.firstOffset : 0;
    map.PolylineCount[level] = walked ? lastLine.firstIndex : 0;
  }
  return BuildDisplayRecords(map);
}

}  // namespace brinvel
