// Write cursors of the object pass and the guard that keeps every write
// inside the room the scan pass reserved.
#include "formats/textmap/object_writer.h"

#include <algorithm>

namespace brinvel {

// Takes each stream's reserved words and count, the coverage reservations and the bucket rooms
// from the map and the two pass points. A null from starts every cursor at 0, and a null to ends
// every room at its reservation, so a writer given neither owns the whole map.
ObjectWriter::ObjectWriter(MapContext& map, const TextMapBuckets& buckets, const MapGrid& grid,
                           const PassPoint* from, const PassPoint* to)
    : map_(map), buckets_(buckets), grid_(grid) {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const int c = IndexOf(category);
      const CategoryLevel objects = CategoryAt(map, category, level);
      // A stream that was not allocated (its word count became 0) takes no
      // object at all, whatever its object count says.
      reserved_words_[c][level] = objects.words;
      reserved_count_[c][level] = objects.words > 0 ? objects.count : 0;
      // Each in-order room runs from from's counts to to's counts. For example, from words 40 and
      // to words 100 give this writer words 40 up to 100 of the stream.
      in_order_[c][level] = {from ? from->words[c][level] : 0, from ? from->counts[c][level] : 0,
                             to ? to->words[c][level] : reserved_words_[c][level],
                             to ? to->counts[c][level] : reserved_count_[c][level]};
    }
    // A level without a coverage array reserves no entries, so AddCoverage returns false for every
    // entry on that level.
    reserved_coverage_[level] = map.Coverage[level] ? map.CoverageCount[level] : 0;
    coverage_[level] = from ? from->coverage[level] : 0;
    coverage_end_[level] = to ? to->coverage[level] : reserved_coverage_[level];
  }

  // Each bucket's room starts at its first offset and index behind the
  // objects before from, and ends behind the objects before to.
  auto rooms = [](PriorityBucket* const* tables, int count, const std::vector<int32_t>* fromWords,
                  const std::vector<int32_t>* fromObjects, const std::vector<int32_t>* toWords,
                  const std::vector<int32_t>* toObjects) {
    // When count is 0 this still allocates kLevels rooms, one per level, which are never indexed.
    // The pass points' bucket vectors use the same level * count + entry order as the result.
    std::unique_ptr<Room[]> result(new Room[static_cast<size_t>(kLevels * std::max(count, 1))]);
    for (int level = 0; level < kLevels; ++level) {
      for (int e = 0; e < count; ++e) {
        const PriorityBucket& entry = tables[level][e];
        const size_t i = static_cast<size_t>(level * count + e);
        // Bucket rooms are absolute positions in the stream. With firstOffset 200, from words 10
        // and to words 50, the room runs from word 200 + 10 = 210 up to word 200 + 50 = 250.
        result[i] = {entry.firstOffset + (fromWords ? (*fromWords)[i] : 0),
                     entry.firstIndex + (fromObjects ? (*fromObjects)[i] : 0),
                     entry.firstOffset + (toWords ? (*toWords)[i] : entry.wordCount),
                     entry.firstIndex + (toObjects ? (*toObjects)[i] : entry.objectCount)};
      }
    }
    return result;
  };
  polygon_rooms_ = rooms(buckets.polygonTables, buckets.polygonCount, from ? &from->polygonWords : nullptr,
                         from ? &from->polygonObjects : nullptr, to ? &to->polygonWords : nullptr,
                         to ? &to->polygonObjects : nullptr);
  polyline_rooms_ = rooms(buckets.polylineTables, buckets.polylineCount, from ? &from->polylineWords : nullptr,
                          from ? &from->polylineObjects : nullptr, to ? &to->polylineWords : nullptr,
                          to ? &to->polylineObjects : nullptr);

  // There is room for at least one point even when MaxVertexCount is 0. Each point takes two int32
  // values.
  coordinate_capacity_ = std::max(map.MaxVertexCount, 1);
  coordinates_.reset(new int32_t[2 * static_cast<size_t>(coordinate_capacity_)]);
}

// A non-negative bucket picks a priority bucket room only for areas and polylines. Any other
// category, or a bucket of -1, falls through to the in-order room.
ObjectWriter::Room* ObjectWriter::RoomOf(ObjectCategory category, int level, int bucket) {
  if (bucket >= 0) {
    if (category == ObjectCategory::Area) return &polygon_rooms_[static_cast<size_t>(level * buckets_.polygonCount + bucket)];
    if (category == ObjectCategory::Polyline) {
      return &polyline_rooms_[static_cast<size_t>(level * buckets_.polylineCount + bucket)];
    }
  }
  return &in_order_[IndexOf(category)][level];
}

bool ObjectWriter::Reserve(ObjectCategory category, int level, int bucket, int32_t words, ObjectPlace* place) {
  const Room& room = *RoomOf(category, level, bucket);
  const int64_t offset = room.offset;
  const int32_t index = room.index;
  // This first checks the writer's own room. The whole record must end by endOffset, and the
  // object must take an index before endIndex.
  if (offset + words > room.endOffset || index >= room.endIndex) return false;
  // The stream's own bounds, whatever the rooms say.
  if (offset < 0 || offset + words > reserved_words_[IndexOf(category)][level] || index < 0 ||
      index >= reserved_count_[IndexOf(category)][level]) {
    return false;
  }
  const CategoryLevel objects = CategoryAt(map_, category, level);
  // The place points straight into the map's arrays. Reserve moves no cursor, so a refused object
  // leaves the room as it was.
  place->record = std::span<int32_t>(objects.stream.get() + offset, static_cast<size_t>(words));
  place->display = &objects.display[index];
  place->label = &objects.labels[index];
  place->description = objects.descriptions != nullptr ? &(*objects.descriptions)[index] : nullptr;
  place->offset = static_cast<int32_t>(offset);
  return true;
}

// Advances without any check, so it must follow a successful Reserve with the same category,
// level, bucket and words. A different words value shifts every later object of that room.
void ObjectWriter::Commit(ObjectCategory category, int level, int bucket, int32_t words) {
  Room& room = *RoomOf(category, level, bucket);
  room.offset += words;
  room.index += 1;
}

bool ObjectWriter::AddCoverage(int level, int32_t offset) {
  if (coverage_[level] >= coverage_end_[level] || coverage_[level] >= reserved_coverage_[level] ||
      coverage_[level] < 0) {
    return false;
  }
  // Writes at the cursor, then moves the cursor on by one.
  map_.Coverage[level][coverage_[level]++] = offset;
  return true;
}

bool ObjectWriter::Refuse(Refusal why, size_t offset) {
  // Only the first refusal keeps its reason and byte offset; every later refusal only raises
  // count.
  if (refused_.count++ == 0) refused_.first = Refused(why, static_cast<int64_t>(offset));
  return false;
}

bool ObjectWriter::Filled() const {
  // A room is full only when both its word cursor and its index cursor have reached their ends.
  auto full = [](const Room& room) { return room.offset == room.endOffset && room.index == room.endIndex; };
  for (int level = 0; level < kLevels; ++level) {
    // Areas and polylines are placed by bucket; the other categories in order.
    for (ObjectCategory category : {ObjectCategory::Poi, ObjectCategory::Detail}) {
      if (!full(in_order_[IndexOf(category)][level])) return false;
    }
    if (coverage_[level] != coverage_end_[level]) return false;
    // A bucket short of its end leaves a gap inside its stream.
    for (int e = 0; e < buckets_.polygonCount; ++e) {
      if (!full(polygon_rooms_[static_cast<size_t>(level * buckets_.polygonCount + e)])) return false;
    }
    for (int e = 0; e < buckets_.polylineCount; ++e) {
      if (!full(polyline_rooms_[static_cast<size_t>(level * buckets_.polylineCount + e)])) return false;
    }
  }
  return true;
}

void ObjectWriter::SetCounts(Counts counts) {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const int c = IndexOf(category);
      const CategoryLevel objects = CategoryAt(map_, category, level);
      // Both counts are cleared first, so kNone leaves every count of the map at 0.
      objects.words = objects.count = 0;
      if (counts == Counts::kReserved) {
        objects.words = reserved_words_[c][level];
        objects.count = reserved_count_[c][level];
      } else if (counts == Counts::kWritten) {
        const bool areas = category == ObjectCategory::Area;
        const int buckets = areas ? buckets_.polygonCount : buckets_.polylineCount;
        // For Poi and Detail these bucket values go unused, because the in-order room is chosen
        // below.
        const Room* rooms = areas ? polygon_rooms_.get() : polyline_rooms_.get();
        // Areas and polylines end where their last bucket's cursor stands.
        const Room& room = (areas || category == ObjectCategory::Polyline)
                               ? (buckets > 0 && reserved_words_[c][level] > 0
                                      ? rooms[static_cast<size_t>(level * buckets + buckets - 1)]
                                      : Room{0, 0, 0, 0})
                               : in_order_[c][level];
        // For a bucketed category, the last bucket's cursor gives both counts. If the last bucket
        // starts at word 300 and 20 words were written into it, words becomes 320. An unallocated
        // stream, or one with no buckets, gets 0 and 0.
        objects.words = room.offset;
        objects.count = room.index;
      }
    }
    // The coverage count follows the same choice as the object counts: the reservation, this
    // writer's cursor, or 0.
    map_.CoverageCount[level] = counts == Counts::kReserved  ? reserved_coverage_[level]
                                : counts == Counts::kWritten ? coverage_[level]
                                                             : 0;
  }
}

}  // namespace brinvel
