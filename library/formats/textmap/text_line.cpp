// Line values over a text map, and the window a source is read into.
#include "formats/textmap/text_line.h"

#include <emmintrin.h>

#include <algorithm>

namespace brinvel {

size_t LineValueLength(const unsigned char* text, size_t limit) {
  // Sixteen bytes at a time while a whole block lies inside the limit: line
  // values hold most of a map's bytes.
  size_t i = 0;
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (limit - i >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                                _mm_cmpeq_epi8(block, zero));
    int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
  for (; i < limit; ++i) {
    unsigned char c = text[i];
    if (c == '\r' || c == '\n' || c == 0) break;
  }
  return i;
}

TextCursor::TextCursor(TextSource& source, size_t window) : TextCursor(source, window, 0, source.size()) {}

TextCursor::TextCursor(TextSource& source, size_t window, size_t start, size_t expected_size)
    : window_(nullptr), base_(start), end_(start), pos_(start), start_(start), expected_size_(expected_size),
      origin_(&source),
      source_(&source), buffer_(std::make_unique_for_overwrite<unsigned char[]>(std::max<size_t>(window, 1))),
      capacity_(std::max<size_t>(window, 1)) {
  // The window's first byte stands for position start.
  window_ = buffer_.get();
}

bool TextCursor::More(size_t need) {
  if (source_ == nullptr) return false;
  // Keep the bytes from the position on, at the front of the window.
  const size_t kept = end_ - pos_;
  if (need > capacity_) {
    // One keyword or value needs more than the window holds: room for it,
    // and for as much again as the rest of the text may still hold.
    const size_t rest = expected_size_ > pos_ ? expected_size_ - pos_ : 0;
    const size_t capacity = std::max(need, std::min(2 * capacity_, rest));
    auto grown = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    std::memcpy(grown.get(), window_ + (pos_ - base_), kept);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  } else if (kept > 0 && pos_ != base_) {
    std::memmove(buffer_.get(), window_ + (pos_ - base_), kept);
  }
  window_ = buffer_.get();
  base_ = pos_;
  size_t filled = kept;
  while (filled < need) {
    const size_t got = source_->Read(buffer_.get() + filled, capacity_ - filled);
    if (got == 0) {
      source_ = nullptr;  // the text has ended
      break;
    }
    filled += got;
  }
  end_ = base_ + filled;
  return filled >= need;
}

void TextCursor::Restart() {
  if (origin_ == nullptr) {
    pos_ = start_;  // the whole image stays in hand
    return;
  }
  origin_->Restart();
  source_ = origin_;
  base_ = end_ = pos_ = start_;
}

bool TextCursor::SkipTo(unsigned char c) {
  for (;;) {
    if (pos_ < end_) {
      const void* found = std::memchr(window_ + (pos_ - base_), c, end_ - pos_);
      if (found != nullptr) {
        pos_ = base_ + static_cast<size_t>(static_cast<const unsigned char*>(found) - window_);
        return true;
      }
      pos_ = end_;
    }
    if (!More(1)) return false;
  }
}

std::string_view TextCursor::TakeValue(size_t limit) {
  size_t length = 0;  // bytes known to belong to the value
  for (;;) {
    const size_t in_hand = std::min(limit, end_ - pos_);
    length += LineValueLength(window_ + (pos_ - base_) + length, in_hand - length);
    if (length < in_hand || length == limit) break;  // a line end, or the limit
    if (!More(length + 1)) break;                   // the text ends inside the value
  }
  std::string_view value(reinterpret_cast<const char*>(window_ + (pos_ - base_)), length);
  pos_ += length;
  return value;
}

}  // namespace brinvel
