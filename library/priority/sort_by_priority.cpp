// Re-sorting of an open map's area polygons and polylines by the current
// priorities of their types: a counting sort over the priority buckets.
#include "priority/sort_by_priority.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "context/object_category.h"
#include "context/record_cursor.h"
#include "priority/priority_buckets.h"

namespace brinvel {
namespace {

// The categories that priority orders; detail polygons and POIs keep the
// order of their source.
constexpr ObjectCategory kSortedCategories[] = {ObjectCategory::Area, ObjectCategory::Polyline};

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
  int EntryOfType(int level, int32_t code, int* row) const {
    *row = StyleRowOf(styles, styleCount, code);
    return BucketOf(tables[level], count, styles[*row].priority);
  }
};

// Facts of a stream walk; damage is why the stream cannot be walked.
struct StreamWalk {
  Refusal damage = Refusal::kNone;
  int32_t records = 0;
  int32_t coverage = 0;
};

StreamWalk WalkFacts(const CategoryLevel& objects, ObjectCategory category) {
  StreamWalk walk;
  RecordCursor records(objects.stream.get(), objects.words, category);
  RecordStep step;
  while ((step = records.Next()) == RecordStep::Record) {
    if (records.record().typeCode() == kCoverageTypeCode) ++walk.coverage;
  }
  if (step == RecordStep::Damage) walk.damage = records.damage();  // damage refuses the re-sort
  walk.records = records.records();
  return walk;
}

// The arrays that placement writes must hold what the stream holds.
Status CategoryIsWhole(const CategoryLevel& objects, const StreamWalk& walk) {
  if (walk.damage != Refusal::kNone) return Refused(walk.damage);
  if (walk.records < objects.count) return Refused(Refusal::kFewerRecordsThanCount);
  if (walk.records > objects.count) return Refused(Refusal::kMoreRecordsThanCount);
  if (objects.count > 0 && (objects.labels == nullptr || objects.display == nullptr)) {
    return Refused(Refusal::kMissingArray);
  }
  return {};
}

// Every level that placement walks must keep the stream invariants; the
// re-sort refuses before changing anything when one does not.
Status MapIsWhole(MapContext& map, int lastLevel) {
  for (int level = 0; level <= lastLevel; ++level) {
    const CategoryLevel areas = CategoryAt(map, ObjectCategory::Area, level);
    const StreamWalk areaWalk = WalkFacts(areas, ObjectCategory::Area);
    if (Status whole = CategoryIsWhole(areas, areaWalk); !whole) return whole;
    if (areaWalk.coverage != map.CoverageCount[level]) return Refused(Refusal::kCoverageCountDiffers);
    if (areaWalk.coverage > 0 && map.Coverage[level] == nullptr) return Refused(Refusal::kMissingArray);
    const CategoryLevel lines = CategoryAt(map, ObjectCategory::Polyline, level);
    if (Status whole = CategoryIsWhole(lines, WalkFacts(lines, ObjectCategory::Polyline)); !whole) return whole;
  }
  return {};
}

// Sizing and placement walk streams that MapIsWhole found whole, so the
// cursor never meets damage there; it would only stop the walk.
void SizeCategory(const CategoryLevel& objects, ObjectCategory category, BucketSet& buckets, int level) {
  RecordCursor records(objects.stream.get(), objects.words, category);
  while (records.Next() == RecordStep::Record) {
    const ObjectRecord& record = records.record();
    int row = 0;
    PriorityBucket& bucket = buckets.tables[level][buckets.EntryOfType(level, record.typeCode(), &row)];
    bucket.wordCount += kRecordHeaderWords + 2 * record.vertexCount;
    bucket.objectCount += 1;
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
      for (ObjectCategory category : kSortedCategories) {
        const CategoryLevel objects = CategoryAt(map, category, level);
        mostWords = std::max(mostWords, objects.words);
        mostObjects = std::max(mostObjects, objects.count);
      }
    }
    if (mostWords > 0) words.reset(new int32_t[mostWords]);
    if (mostObjects > 0) labels.reset(new RcString[mostObjects]);
  }
};

// Writes every record at its bucket's next place, walking the stream in its
// present order so that equal priorities keep their order; coverage, when
// given, receives the new offsets of the coverage polygons. Allocates nothing.
void PlaceCategory(const CategoryLevel& objects, ObjectCategory category, BucketSet& buckets, int level,
                   int32_t* coverage, int32_t* coverageCount, Scratch& scratch) {
  if (objects.words == 0) return;
  int32_t* stream = objects.stream.get();
  RcString* labels = objects.labels.get();
  DisplayRecord* display = objects.display.get();
  int32_t* sorted = scratch.words.get();
  RcString* sortedLabels = scratch.labels.get();

  RecordCursor records(stream, objects.words, category);
  while (records.Next() == RecordStep::Record) {  // whole: see SizeCategory
    const ObjectRecord& record = records.record();
    int row = 0;
    PriorityBucket& bucket = buckets.tables[level][buckets.EntryOfType(level, record.typeCode(), &row)];
    const int32_t at = bucket.firstOffset;
    const int32_t index = bucket.firstIndex;
    const int32_t size = kRecordHeaderWords + 2 * record.vertexCount;

    display[index].styleRow = static_cast<uint16_t>(row);
    display[index].selected = 0;
    if (coverage != nullptr && record.typeCode() == kCoverageTypeCode) coverage[(*coverageCount)++] = at;

    sorted[at + kWordType] = record.typeCode();
    sorted[at + kWordCount] = record.vertexCount;
    sorted[at + kWordReserved] = 0;
    std::copy(record.words + kWordMinX, record.words + size, sorted + at + kWordMinX);
    sortedLabels[index] = std::move(labels[record.index]);

    bucket.firstOffset = at + size;
    bucket.firstIndex = index + 1;
  }

  // The map keeps its own arrays; only their contents change.
  std::copy(sorted, sorted + objects.words, stream);
  for (int32_t i = 0; i < objects.count; ++i) labels[i] = std::move(sortedLabels[i]);
}

}  // namespace

Status SortByPriority(MapContext& map) {
  const int lastLevel = std::min(map.HighestLevel, kLevels - 1);
  if (Status whole = MapIsWhole(map, lastLevel); !whole) return whole;

  BucketSet polygons(PolygonStyles, kPolygonStyleCount);
  BucketSet polylines(PolylineStyles, kPolylineStyleCount);
  Scratch scratch(map, lastLevel);

  for (int level = 0; level <= lastLevel; ++level) {
    SizeCategory(CategoryAt(map, ObjectCategory::Area, level), ObjectCategory::Area, polygons, level);
    SizeCategory(CategoryAt(map, ObjectCategory::Polyline, level), ObjectCategory::Polyline, polylines, level);
  }
  PriorityPrefixSums(polygons.tables, polygons.count);
  PriorityPrefixSums(polylines.tables, polylines.count);

  for (int level = 0; level < kLevels; ++level) map.CoverageCount[level] = 0;
  for (int level = 0; level <= lastLevel; ++level) {
    PlaceCategory(CategoryAt(map, ObjectCategory::Area, level), ObjectCategory::Area, polygons, level,
                  map.Coverage[level].get(), &map.CoverageCount[level], scratch);
    PlaceCategory(CategoryAt(map, ObjectCategory::Polyline, level), ObjectCategory::Polyline, polylines, level,
                  nullptr, nullptr, scratch);
  }

  // After placement the last bucket of each table ends at the level's totals.
  for (int level = 0; level < kLevels; ++level) {
    const bool walked = level <= lastLevel;
    for (ObjectCategory category : kSortedCategories) {
      const BucketSet& buckets = category == ObjectCategory::Area ? polygons : polylines;
      const PriorityBucket& last = buckets.tables[level][buckets.count - 1];
      const CategoryLevel objects = CategoryAt(map, category, level);
      objects.words = walked ? last.firstOffset : 0;
      objects.count = walked ? last.firstIndex : 0;
    }
  }
  return BuildDisplayRecords(map);
}

}  // namespace brinvel
