// A bounds-checked walk over the records of one object stream, shared by the
// selection passes and the coverage test.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/type_styles.h"

namespace brinvel {

// True when a record with its vertices lies wholly inside a stream of
// `words` words at `offset`; n receives its vertex count.
inline bool RecordFits(const int32_t* stream, int32_t words, int64_t offset, int32_t* n) {
  if (stream == nullptr || offset < 0 || words - offset < kRecordHeaderWords) return false;
  const int32_t count = stream[offset + kWordCount];
  if (count < 0 || words - offset - kRecordHeaderWords < 2 * int64_t{count}) return false;
  *n = count;
  return true;
}

// Calls visit(record, n, offset, index) for each record in stream order, as
// long as the record lies inside the stream and has a display record (index
// below count). poiRecords: records are 9 words with one point. A record
// that does not fit ends the walk: nothing after it can be located.
template <typename Visit>
void ForEachRecord(const int32_t* stream, int32_t words, int32_t count, bool poiRecords,
                   Visit&& visit) {
  if (stream == nullptr) return;
  int64_t position = 0;
  for (int32_t index = 0; position < words && index < count; ++index) {
    int32_t n = 1;  // a POI record is 9 words whatever its count word says
    if (poiRecords ? words - position < kPoiRecordWords : !RecordFits(stream, words, position, &n)) {
      return;
    }
    visit(stream + position, n, static_cast<int32_t>(position), index);
    position += poiRecords ? kPoiRecordWords : kRecordHeaderWords + 2 * int64_t{n};
  }
}

// The style row that a display record names, or the table's fallback row
// when the stored row lies outside the table.
inline const TypeStyle& StyleOf(const TypeStyle* table, int rows, const DisplayRecord& display) {
  return table[display.styleRow < rows ? display.styleRow : rows - 1];
}

}  // namespace brinvel
