// Writing display records while walking a stream, in one go or part by part.
#include "context/display_walk.h"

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

DisplayWalk::DisplayWalk(const CategoryLevel& objects, ObjectCategory category,
                         std::vector<int32_t>* coverageStarts)
    : records_(objects.stream.get(), objects.words, category),
      stream_(objects.stream.get()),
      words_(objects.words),
      fixed_(RecordShapeOf(category) == RecordShape::FixedPoi),
      exact_(CountIsExact(category)),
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
  // Without a stream there is nothing to wait for: the cursor reports it.
  const bool partial = filled < words_ && stream_ != nullptr;
  while (!done_) {
    if (partial) {
      const int64_t at = records_.position();
      if (at + (fixed_ ? kPoiRecordWords : kRecordHeaderWords) > filled) return;
      if (!fixed_) {
        // A negative vertex count is damage whatever follows: the cursor says so.
        const int32_t n = stream_[at + kWordCount];
        if (n >= 0 && at + kRecordHeaderWords + 2 * int64_t{n} > filled) return;
      }
    }
    const RecordStep step = records_.Next();
    if (step == RecordStep::Damage) return Stop(Refused(records_.damage()));
    if (step == RecordStep::End) {
      return Stop(exact_ && records_.records() != count_ ? Refused(Refusal::kFewerRecordsThanCount) : Status{});
    }
    const ObjectRecord record = records_.record();
    if (record.index >= count_) return Stop(Refused(Refusal::kMoreRecordsThanCount));
    if (display_ == nullptr) return Stop(Refused(Refusal::kMissingArray));
    DisplayRecord& display = display_[record.index];
    display.styleRow = RowOf(record.typeCode());
    display.selected = 0;
    if (coverageStarts_ != nullptr && record.typeCode() == kCoverageTypeCode) {
      coverageStarts_->push_back(record.offset);
    }
  }
}

Status DisplayWalk::Finish() {
  Advance(words_);
  return status_;
}

}  // namespace brinvel
