// The walk that writes the display records of one category of a level and
// checks its stream against its counts; it may follow a stream while the
// stream is still being filled, so that a reader walks each part of it while
// that part is still in the cache.
#pragma once

#include <cstdint>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/record_cursor.h"
#include "context/status.h"

namespace brinvel {

// What the walk writes into the display record of each record it takes.
enum class DisplayWrite : uint8_t {
  kStyleRowAndSelection,  // styleRow, and selected cleared; the renderer's fields are kept
  kWholeRecord,  // styleRow and every other field 0; Finish zeroes the records no record reached,
                 // so that a loader's fresh array is written once and wholly
};

class DisplayWalk {
 public:
  // Walks objects.stream over objects.words words. With coverageStarts, the
  // offset of every record of the coverage type is appended to it.
  DisplayWalk(const CategoryLevel& objects, ObjectCategory category,
              DisplayWrite write = DisplayWrite::kStyleRowAndSelection,
              std::vector<int32_t>* coverageStarts = nullptr);

  // Takes every record that lies wholly within the first `filled` words of
  // the stream; a record that reaches beyond them waits for a later call.
  // Once filled reaches the word count the walk ends.
  void Advance(int64_t filled);

  // The walk over the whole stream, and its verdict: the first record that
  // does not fit what is left of the stream, a record beyond the object
  // count, or a walk that does not end exactly at the word count (and, for
  // area polygons and polylines, at the object count).
  Status Finish();

 private:
  // styleRow of a type code: StyleRowOf, remembered for the codes met last,
  // since a stream repeats a few codes many times and a code that the table
  // lacks costs a probe of every row.
  uint16_t RowOf(int32_t code);
  void Stop(Status status);

  RecordCursor records_;
  const int32_t* stream_;
  int64_t words_;
  bool fixed_;  // 9-word POI records
  bool exact_;  // the stream must hold exactly count records
  bool whole_;  // DisplayWrite::kWholeRecord
  int32_t count_;
  DisplayRecord* display_;
  StyleTable styles_;
  std::vector<int32_t>* coverageStarts_;
  bool done_ = false;
  Status status_;

  static constexpr int kMemoSlots = 32;
  struct Memo {
    int32_t code;
    uint16_t row;
  };
  Memo memo_[kMemoSlots];
};

}  // namespace brinvel
