// Writing display records while walking a stream, in one go or part by part.
#include "context/display_walk.h"

#include <algorithm>

#include "context/type_styles.h"

namespace brinvel {
namespace {

// The memo slot of a type code: POI codes differ in their low byte
// (subtype) as much as in their high byte (type).
constexpr int MemoSlot(int32_t code, int slots) {
  const uint32_t c = static_cast<uint32_t>(code);
  return static_cast<int>((c ^ (c >> 8)) % static_cast<uint32_t>(slots));
}

}  // namespace

DisplayWalk::DisplayWalk(const CategoryLevel& objects, ObjectCategory category, DisplayWrite write,
                         std::vector<int32_t>* coverageStarts)
    : records_(objects.stream.get(), objects.words, category),
      stream_(objects.stream.get()),
      words_(objects.words),
      fixed_(RecordShapeOf(category) == RecordShape::FixedPoi),
      exact_(CountIsExact(category)),
      whole_(write == DisplayWrite::kWholeRecord),
      count_(objects.count),
      display_(objects.display.get()),
      styles_(StyleTableOf(category)),
      coverageStarts_(coverageStarts) {
  // Each slot starts with a code that belongs to another slot, so that no
  // lookup takes a row that was never computed.
  for (int slot = 0; slot < kMemoSlots; ++slot) memo_[slot].code = slot + 1;
}

uint16_t DisplayWalk::RowOf(int32_t code) {
  Memo& memo = memo_[MemoSlot(code, kMemoSlots)];
  if (memo.code != code) {
    memo.code = code;
    memo.row = static_cast<uint16_t>(StyleRowOf(styles_.rows, styles_.count, code));
  }
  return memo.row;
}

void DisplayWalk::Stop(Status status) {
  done_ = true;
  status_ = status;
}

void DisplayWalk::Advance(int64_t filled) {
  if (done_) return;
  // Without a stream there is nothing to wait for: the cursor reports it.
  const bool partial = filled < words_ && stream_ != nullptr;
  // A copy the loop keeps in registers: the display records it writes
  // might otherwise alias it.
  RecordCursor records = records_;
  Status verdict;
  bool ended = true;
  for (;;) {
    if (partial) {
      const int64_t at = records.position();
      if (at + (fixed_ ? kPoiRecordWords : kRecordHeaderWords) > filled) {
        ended = false;
        break;
      }
      if (!fixed_) {
        // A negative vertex count is damage whatever follows: the cursor says so.
        const int32_t n = stream_[at + kWordCount];
        if (n >= 0 && at + kRecordHeaderWords + 2 * int64_t{n} > filled) {
          ended = false;
          break;
        }
      }
    }
    const RecordStep step = records.Next();
    if (step == RecordStep::Damage) {
      verdict = Refused(records.damage());
      break;
    }
    if (step == RecordStep::End) {
      if (exact_ && records.records() != count_) verdict = Refused(Refusal::kFewerRecordsThanCount);
      break;
    }
    const ObjectRecord record = records.record();
    if (record.index >= count_) {
      verdict = Refused(Refusal::kMoreRecordsThanCount);
      break;
    }
    if (display_ == nullptr) {
      verdict = Refused(Refusal::kMissingArray);
      break;
    }
    DisplayRecord& display = display_[record.index];
    if (whole_) {
      display = DisplayRecord{RowOf(record.typeCode()), 0, 0, 0, 0, 0, 0};
    } else {
      display.styleRow = RowOf(record.typeCode());
      display.selected = 0;
    }
    if (coverageStarts_ != nullptr && record.typeCode() == kCoverageTypeCode) {
      coverageStarts_->push_back(record.offset);
    }
  }
  records_ = records;
  if (ended) Stop(verdict);
}

Status DisplayWalk::Finish() {
  Advance(words_);
  if (whole_ && display_ != nullptr) {
    // Records after the last one taken (a detail or POI stream may hold
    // fewer than its count, and a failed walk stops early).
    const int32_t taken = std::min(records_.records(), count_);
    std::fill(display_ + taken, display_ + count_, DisplayRecord{});
  }
  return status_;
}

}  // namespace brinvel
