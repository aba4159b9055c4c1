// Write cursors and bounds of the object pass: where the next object of
// each level and category goes, and how much room the scan pass left.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/status.h"
#include "formats/textmap/text_map_buckets.h"
#include "projection/map_grid.h"

namespace brinvel {

// Where one object goes: its first word, its index, and how far it may reach.
struct WriteSlot {
  int32_t offset;
  int32_t index;
};

// What the object pass could not place: how many objects, and why and where
// the first of them was refused (the byte offset of its value in the image).
struct RefusedObjects {
  int32_t count = 0;
  Status first;
};

class ObjectWriter {
 public:
  // Takes the reservations from the map after AllocateLevelArrays and sets
  // the per-level counts back to 0 to serve as the write cursors. Objects are
  // written onto grid.
  ObjectWriter(MapContext& map, TextMapBuckets& buckets, const MapGrid& grid);

  MapContext& map() { return map_; }
  TextMapBuckets& buckets() { return buckets_; }
  const TargetGrid& grid() const { return grid_; }

  // Room for the grid points of one line: the most valid pairs of any line.
  int32_t* coordinates() { return coordinates_.get(); }
  int32_t coordinateCapacity() const { return coordinate_capacity_; }

  // The slot of the next object of a category, or false when the object
  // would overrun the reserved words, indices or bucket (the caller refuses it). A bucket of -1
  // means the category keeps file order (detail polygons and POIs).
  bool Reserve(ObjectCategory category, int level, int bucket, int32_t words, WriteSlot* slot);
  // Moves the cursor behind the object just written into slot.
  void Commit(ObjectCategory category, int level, int bucket, int32_t words);
  // Appends a coverage offset; false when the list is full (the caller refuses the object).
  bool AddCoverage(int level, int32_t offset);

  // Sets the area and polyline counts from the last bucket's cursors.
  void Finish();
  // After Finish: whether every reservation was filled exactly, every count,
  // word count, bucket and coverage list. Passes over one text always fill
  // them; a text that changed between the two reads of a source may not.
  bool FilledReservations() const;

  // Counts the object whose value starts at byte offset of the text as
  // refused, keeping the first reason and place; false, for the caller to
  // return.
  bool Refuse(Refusal why, size_t offset);
  const RefusedObjects& refused() const { return refused_; }

 private:
  PriorityBucket* Bucket(ObjectCategory category, int level, int bucket);

  MapContext& map_;
  TextMapBuckets& buckets_;
  TargetGrid grid_;
  RefusedObjects refused_;
  int32_t reserved_words_[kCategoryCount][kLevels];
  int32_t reserved_count_[kCategoryCount][kLevels];
  int32_t reserved_coverage_[kLevels];
  // Bucket ends from the scan pass's sizes: cursor limits of each entry.
  std::unique_ptr<int32_t[]> polygon_end_offset_, polygon_end_index_;
  std::unique_ptr<int32_t[]> polyline_end_offset_, polyline_end_index_;
  std::unique_ptr<int32_t[]> coordinates_;
  int32_t coordinate_capacity_;
};

}  // namespace brinvel
