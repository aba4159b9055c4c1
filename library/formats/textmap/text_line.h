// The byte-level helpers that both passes of the text map reader share:
// keyword tests and line values, all bounded by the end of the text.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "formats/textmap/text_source.h"

namespace brinvel {

// The length of the line value at text: the characters before the first CR,
// LF or zero byte, at most limit.
size_t LineValueLength(const unsigned char* text, size_t limit);

// The window a source is read into at first: a few hundred kilobytes stay in
// the processor's cache while the walk goes over them, and each read is
// large enough to cost little.
constexpr size_t kTextWindowBytes = size_t(256) << 10;

// A read position in the text that never reads outside it. The text is a
// whole image in memory, or a source read into a window that moves along
// with the position: bytes behind the position are dropped as the window is
// refilled, and it grows when one keyword or value needs more bytes than it
// holds (at most to the rest of the text). Positions count bytes from the
// start of the text either way.
class TextCursor {
 public:
  TextCursor(const unsigned char* image, size_t size)
      : window_(image), end_(size), expected_size_(size) {}
  TextCursor(TextSource& source, size_t window);
  // A source that starts at byte start of a text of expected_size bytes
  // (a reader that ReaderFrom(start) gave).
  TextCursor(TextSource& source, size_t window, size_t start, size_t expected_size);

  size_t position() const { return pos_; }
  // The text's size as known before the walk (a source may end earlier).
  size_t expectedSize() const { return expected_size_; }
  bool AtEnd() { return pos_ >= end_ && !More(1); }
  unsigned char Peek() const { return window_[pos_ - base_]; }  // only when !AtEnd()
  void Advance(size_t count) { pos_ = count <= end_ - pos_ || More(count) ? pos_ + count : end_; }
  void Step() { pos_ += pos_ < end_ || More(1) ? 1 : 0; }
  // Moves to the next byte c at or behind the position; false, at the end
  // of the text, when there is none.
  bool SkipTo(unsigned char c);

  // The keyword's bytes stand here, wholly inside the text.
  bool Matches(std::string_view keyword) {
    return (keyword.size() <= end_ - pos_ || More(keyword.size())) &&
           std::memcmp(window_ + (pos_ - base_), keyword.data(), keyword.size()) == 0;
  }
  // The byte offset characters ahead, or 0 when it lies outside the text.
  unsigned char ByteAhead(size_t offset) {
    return offset < end_ - pos_ || More(offset + 1) ? window_[pos_ - base_ + offset] : 0;
  }
  // Back to where the cursor started, as TextSource::Restart goes back to
  // where its source started; a source's window is kept.
  void Restart();

  // Takes the line value here, cut at limit characters; the cursor stops
  // behind it, on the line end or on the first character that was cut off.
  // The value stays valid until the cursor is used again.
  std::string_view TakeValue(size_t limit);

 private:
  // Brings the need bytes from the position on into the window; false when
  // the text ends before them.
  bool More(size_t need);

  const unsigned char* window_;  // the byte at position base_
  size_t base_ = 0;
  size_t end_;  // the position behind the last byte in hand
  size_t pos_ = 0;
  size_t start_ = 0;  // the position of the source's first byte
  size_t expected_size_;
  TextSource* origin_ = nullptr;  // none for an image
  TextSource* source_ = nullptr;  // none for an image, and once the source has ended
  std::unique_ptr<unsigned char[]> buffer_;
  size_t capacity_ = 0;
};

}  // namespace brinvel
