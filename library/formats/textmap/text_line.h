// The byte-level helpers that both passes of the text map reader share:
// keyword tests and line values, all bounded by the end of the image.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace brinvel {

// The length of the line value at text: the characters before the first CR,
// LF or zero byte, at most limit.
size_t LineValueLength(const unsigned char* text, size_t limit);

// A read position in the image that never reads outside it.
class TextCursor {
 public:
  TextCursor(const unsigned char* image, size_t size) : image_(image), size_(size) {}

  size_t position() const { return pos_; }
  size_t size() const { return size_; }
  bool AtEnd() const { return pos_ >= size_; }
  unsigned char Peek() const { return image_[pos_]; }  // only when !AtEnd()
  void Advance(size_t count) { pos_ = count > size_ - pos_ ? size_ : pos_ + count; }
  void Step() { pos_ += pos_ < size_ ? 1 : 0; }
  void MoveTo(size_t position) { pos_ = position < size_ ? position : size_; }
  const unsigned char* image() const { return image_; }

  // The keyword's bytes stand here, wholly inside the image.
  bool Matches(std::string_view keyword) const {
    return keyword.size() <= size_ - pos_ && std::memcmp(image_ + pos_, keyword.data(), keyword.size()) == 0;
  }
  // The byte offset characters ahead, or 0 when it lies outside the image.
  unsigned char ByteAhead(size_t offset) const {
    return offset < size_ - pos_ ? image_[pos_ + offset] : 0;
  }
  // Takes the line value here, cut at limit characters; the cursor stops
  // behind it, on the line end or on the first character that was cut off.
  std::string_view TakeValue(size_t limit) {
    if (AtEnd()) return {};
    size_t room = size_ - pos_;
    size_t length = LineValueLength(image_ + pos_, limit < room ? limit : room);
    std::string_view value(reinterpret_cast<const char*>(image_ + pos_), length);
    pos_ += length;
    return value;
  }

 private:
  const unsigned char* image_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace brinvel
