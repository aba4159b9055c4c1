// Write cursors of the object pass and the guard that keeps every write
// inside the room the scan pass reserved.
#include "formats/textmap/object_writer.h"

#include <algorithm>

namespace brinvel {

ObjectWriter::ObjectWriter(MapContext& map, TextMapBuckets& buckets, const MapGrid& grid)
    : map_(map), buckets_(buckets), grid_(grid) {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      // A stream that was not allocated (its word count became 0) takes no
      // object at all, whatever its object count says.
      reserved_words_[IndexOf(category)][level] = objects.words;
      reserved_count_[IndexOf(category)][level] = objects.words > 0 ? objects.count : 0;
      objects.words = 0;
      objects.count = 0;
    }
    reserved_coverage_[level] = map.Coverage[level] ? map.CoverageCount[level] : 0;
    map.CoverageCount[level] = 0;
  }

  auto ends = [](PriorityBucket* const* tables, int count, std::unique_ptr<int32_t[]>& offsets,
                 std::unique_ptr<int32_t[]>& indices) {
    offsets.reset(new int32_t[static_cast<size_t>(kLevels * std::max(count, 1))]);
    indices.reset(new int32_t[static_cast<size_t>(kLevels * std::max(count, 1))]);
    for (int level = 0; level < kLevels; ++level) {
      for (int e = 0; e < count; ++e) {
        const PriorityBucket& entry = tables[level][e];
        offsets[level * count + e] = entry.firstOffset + entry.wordCount;
        indices[level * count + e] = entry.firstIndex + entry.objectCount;
      }
    }
  };
  ends(buckets.polygonTables, buckets.polygonCount, polygon_end_offset_, polygon_end_index_);
  ends(buckets.polylineTables, buckets.polylineCount, polyline_end_offset_, polyline_end_index_);

  coordinate_capacity_ = std::max(map.MaxVertexCount, 1);
  coordinates_.reset(new int32_t[2 * static_cast<size_t>(coordinate_capacity_)]);
}

PriorityBucket* ObjectWriter::Bucket(ObjectCategory category, int level, int bucket) {
  if (category == ObjectCategory::Area) return &buckets_.polygonTables[level][bucket];
  if (category == ObjectCategory::Polyline) return &buckets_.polylineTables[level][bucket];
  return nullptr;
}

bool ObjectWriter::Reserve(ObjectCategory category, int level, int bucket, int32_t words, WriteSlot* slot) {
  int64_t offset;
  int32_t index;
  if (PriorityBucket* entry = bucket >= 0 ? Bucket(category, level, bucket) : nullptr) {
    const bool areas = category == ObjectCategory::Area;
    const int count = areas ? buckets_.polygonCount : buckets_.polylineCount;
    const int32_t* end_offset = areas ? polygon_end_offset_.get() : polyline_end_offset_.get();
    const int32_t* end_index = areas ? polygon_end_index_.get() : polyline_end_index_.get();
    offset = entry->firstOffset;
    index = entry->firstIndex;
    if (offset + words > end_offset[level * count + bucket] || index >= end_index[level * count + bucket]) {
      return false;
    }
  } else {
    const CategoryLevel objects = CategoryAt(map_, category, level);
    offset = objects.words;
    index = objects.count;
  }
  if (offset < 0 || offset + words > reserved_words_[IndexOf(category)][level] || index < 0 ||
      index >= reserved_count_[IndexOf(category)][level]) {
    return false;
  }
  slot->offset = static_cast<int32_t>(offset);
  slot->index = index;
  return true;
}

void ObjectWriter::Commit(ObjectCategory category, int level, int bucket, int32_t words) {
  if (PriorityBucket* entry = bucket >= 0 ? Bucket(category, level, bucket) : nullptr) {
    entry->firstOffset += words;
    entry->firstIndex += 1;
  } else {
    const CategoryLevel objects = CategoryAt(map_, category, level);
    objects.words += words;
    objects.count += 1;
  }
}

bool ObjectWriter::AddCoverage(int level, int32_t offset) {
  if (map_.CoverageCount[level] >= reserved_coverage_[level]) return false;
  map_.Coverage[level][map_.CoverageCount[level]++] = offset;
  return true;
}

bool ObjectWriter::Refuse(Refusal why, size_t offset) {
  if (refused_.count++ == 0) refused_.first = Refused(why, static_cast<int64_t>(offset));
  return false;
}

void ObjectWriter::Finish() {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : {ObjectCategory::Area, ObjectCategory::Polyline}) {
      const bool areas = category == ObjectCategory::Area;
      const int count = areas ? buckets_.polygonCount : buckets_.polylineCount;
      if (reserved_words_[IndexOf(category)][level] <= 0 || count <= 0) continue;
      // Each bucket's cursor has moved over exactly the objects of its
      // priority, so the last one stands at the end of the stream.
      const PriorityBucket& last = (areas ? buckets_.polygonTables : buckets_.polylineTables)[level][count - 1];
      const CategoryLevel objects = CategoryAt(map_, category, level);
      objects.words = last.firstOffset;
      objects.count = last.firstIndex;
    }
  }
}

bool ObjectWriter::FilledReservations() const {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel objects = CategoryAt(static_cast<const MapContext&>(map_), category, level);
      if (objects.words != reserved_words_[IndexOf(category)][level] ||
          objects.count != reserved_count_[IndexOf(category)][level]) {
        return false;
      }
    }
    if (map_.CoverageCount[level] != reserved_coverage_[level]) return false;
    // A bucket short of its end leaves a gap inside its stream.
    for (int e = 0; e < buckets_.polygonCount; ++e) {
      const PriorityBucket& entry = buckets_.polygonTables[level][e];
      if (entry.firstOffset != polygon_end_offset_[level * buckets_.polygonCount + e] ||
          entry.firstIndex != polygon_end_index_[level * buckets_.polygonCount + e]) {
        return false;
      }
    }
    for (int e = 0; e < buckets_.polylineCount; ++e) {
      const PriorityBucket& entry = buckets_.polylineTables[level][e];
      if (entry.firstOffset != polyline_end_offset_[level * buckets_.polylineCount + e] ||
          entry.firstIndex != polyline_end_index_[level * buckets_.polylineCount + e]) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace brinvel
