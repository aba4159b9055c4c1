// Write cursors and bounds of the object pass: where the next object of
// each level and category goes, and how much room the scan pass left.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <span>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/rc_string.h"
#include "context/status.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_parts.h"
#include "projection/map_grid.h"

namespace brinvel {

// One object's place in the map, which a writer hands out only inside its
// own room: the words of its record, its display record, its label and,
// for a detail polygon, its description. offset is the record's first word
// in its stream, where a coverage entry points.
struct ObjectPlace {
  std::span<int32_t> record;
  DisplayRecord* display;
  RcString* label;
  RcString* description;  // none unless the category keeps descriptions
  int32_t offset;
};

// What the object pass could not place: how many objects, and why and where
// the first of them was refused (the byte offset of its value in the image).
struct RefusedObjects {
  int32_t count = 0;
  Status first;
};

// The object pass's only way into the map: a writer owns the room of the
// objects between two places of the text and hands out places in that room
// alone, so that the parts of a parted pass, each with its own writer,
// cannot write into each other's room (see text_parts.h).
class ObjectWriter {
 public:
  // Takes the reservations from the map after AllocateLevelArrays. The
  // writer fills the room of the objects between two places of the text:
  // from (none: the start) up to to (none: the end), each as the scan pass
  // counted the objects before it. The map's counts are left alone until
  // SetCounts. Objects are written onto grid.
  ObjectWriter(MapContext& map, const TextMapBuckets& buckets, const MapGrid& grid, const PassPoint* from = nullptr,
               const PassPoint* to = nullptr);

  const TextMapBuckets& buckets() const { return buckets_; }
  const TargetGrid& grid() const { return grid_; }

  // Room for the grid points of one line: the most valid pairs of any line.
  int32_t* coordinates() { return coordinates_.get(); }
  int32_t coordinateCapacity() const { return coordinate_capacity_; }

  // The place of the next object of a category, words long, or false when
  // the object would overrun the reserved words, indices or bucket of the
  // writer's room (the caller refuses it). A bucket of -1 means the
  // category keeps file order (detail polygons and POIs).
  bool Reserve(ObjectCategory category, int level, int bucket, int32_t words, ObjectPlace* place);
  // Moves the cursor behind the object just written into its place.
  void Commit(ObjectCategory category, int level, int bucket, int32_t words);
  // Appends a coverage offset; false when the list is full (the caller refuses the object).
  bool AddCoverage(int level, int32_t offset);

  // Whether the writer's room was filled exactly: every word, object,
  // bucket and coverage entry. Passes over one text always fill it; a text
  // that changed between the two reads of a source may not.
  bool Filled() const;
  // Sets every count of the map: to the reservations, to what this writer
  // wrote (its cursors; areas and polylines up to their last bucket's), or
  // to 0, for a map that other writers left with room unwritten.
  enum class Counts { kReserved, kWritten, kNone };
  void SetCounts(Counts counts);

  // Counts the object whose value starts at byte offset of the text as
  // refused, keeping the first reason and place; false, for the caller to
  // return.
  bool Refuse(Refusal why, size_t offset);
  const RefusedObjects& refused() const { return refused_; }

 private:
  // The cursor and the end of one run of room: words and objects.
  struct Room {
    int32_t offset, index, endOffset, endIndex;
  };
  Room* RoomOf(ObjectCategory category, int level, int bucket);

  MapContext& map_;
  const TextMapBuckets& buckets_;
  TargetGrid grid_;
  RefusedObjects refused_;
  int32_t reserved_words_[kCategoryCount][kLevels];
  int32_t reserved_count_[kCategoryCount][kLevels];
  int32_t reserved_coverage_[kLevels];
  // The rooms of the categories that keep file order, per category and
  // level, and of every priority bucket ([level * table count + entry]).
  Room in_order_[kCategoryCount][kLevels];
  std::unique_ptr<Room[]> polygon_rooms_, polyline_rooms_;
  int32_t coverage_[kLevels], coverage_end_[kLevels];
  std::unique_ptr<int32_t[]> coordinates_;
  int32_t coordinate_capacity_;
};

}  // namespace brinvel
