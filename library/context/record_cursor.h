// A cursor over the records of one object stream: each step gives the next
// record, the end of the stream, or damage, and never reads a word outside
// the stream's words.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/status.h"

namespace brinvel {

// One record of a stream as the cursor found it.
struct ObjectRecord {
  const int32_t* words;  // word 0 of the record
  int32_t vertexCount;   // the record's vertex word; a POI record spans 9 words whatever it says
  int32_t offset;        // word position of the record in its stream
  int32_t index;         // object index: labels and display records

  int32_t typeCode() const { return words[kWordType]; }
  // Vertex pairs from word 7: x of vertex k at 2k, y at 2k + 1, k from 0.
  const int32_t* vertices() const { return words + kWordVertices; }
};

enum class RecordStep : uint8_t {
  Record,  // record() is the next record, wholly inside the stream
  End,     // the records end exactly at the word count
  Damage,  // the stream cannot be walked further: see Next
};

// Header-only and free of calls, so that each walk compiles to the loop it
// replaces. A caller says itself what damage means to it: whether it stops
// its walk and keeps what it did, or fails its whole operation.
class RecordCursor {
 public:
  // A missing stream with words, or a negative word count, is damaged from
  // the start; a missing stream of 0 words simply has no record.
  RecordCursor(const int32_t* stream, int32_t words, RecordShape shape)
      : stream_(stream),
        next_(stream),
        left_(stream == nullptr && words > 0 ? -1 : words),
        fixedWords_(shape == RecordShape::FixedPoi ? kPoiRecordWords : 0) {}
  RecordCursor(const int32_t* stream, int32_t words, ObjectCategory category)
      : RecordCursor(stream, words, RecordShapeOf(category)) {}

  // Steps to the next record. Damage: fewer words left than a record header
  // (9 words for a POI), a negative vertex count, or a record of 7 + 2n words
  // that reaches past the word count. After End or Damage every further
  // step gives the same answer.
  RecordStep Next() {
    if (left_ <= 0) return left_ == 0 ? RecordStep::End : RecordStep::Damage;
    int64_t size = fixedWords_;
    if (fixedWords_ != 0) {
      if (left_ < size) return RecordStep::Damage;
    } else {
      if (left_ < kRecordHeaderWords) return RecordStep::Damage;
      const int32_t n = next_[kWordCount];
      if (n < 0) return RecordStep::Damage;
      size = kRecordHeaderWords + 2 * int64_t{n};
      if (size > left_) return RecordStep::Damage;
    }
    current_ = next_;
    next_ += size;
    left_ -= size;
    ++taken_;
    return RecordStep::Record;
  }

  // The record that starts at a word offset named from outside the stream
  // (a coverage entry): Record with *found set when it lies wholly inside
  // the stream, else Damage (End for the offset of the word count). Its
  // object index is not known and given as -1.
  static RecordStep RecordAt(const int32_t* stream, int32_t words, int64_t offset, RecordShape shape,
                             ObjectRecord* found) {
    RecordCursor cursor(stream, words, shape);
    if (offset < 0 || offset > cursor.left_) return RecordStep::Damage;
    cursor.next_ = stream + offset;
    cursor.left_ -= offset;
    const RecordStep step = cursor.Next();
    if (step == RecordStep::Record) *found = ObjectRecord{cursor.current_, cursor.current_[kWordCount],
                                                          static_cast<int32_t>(offset), -1};
    return step;
  }

  // The record of the last step that gave Record. Built on demand, so that a
  // walk keeps no more per step than its place and index.
  ObjectRecord record() const {
    return ObjectRecord{current_, current_[kWordCount], static_cast<int32_t>(current_ - stream_), taken_ - 1};
  }
  // Why the walk is damaged, found from where it stands once a step gave
  // Damage: a stream missing or of a negative word count, a record with a
  // negative vertex count, or one that reaches past the word count.
  Refusal damage() const {
    if (left_ < 0) return stream_ == nullptr ? Refusal::kMissingArray : Refusal::kStreamDoesNotWalkOut;
    if (fixedWords_ == 0 && left_ >= kRecordHeaderWords && next_[kWordCount] < 0) {
      return Refusal::kNegativeVertexCount;
    }
    return Refusal::kRecordOverrunsStream;
  }
  // Word position of the next record: the word count once the walk has ended.
  int64_t position() const { return next_ - stream_; }
  // Records given so far, which is the object index of the next one.
  int32_t records() const { return taken_; }

 private:
  const int32_t* stream_;
  const int32_t* next_;  // word 0 of the next record
  int64_t left_;         // words from next_ to the end; negative: damaged from the start
  int32_t fixedWords_;   // 0: 7 + 2n words
  int32_t taken_ = 0;
  const int32_t* current_ = nullptr;  // word 0 of the last record given
};

}  // namespace brinvel
