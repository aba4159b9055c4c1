// A read position in a file image that checks the bytes left before every
// read, so that a damaged image can never be read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/common/little_endian.h"

namespace brinvel {

class ImageCursor {
 public:
  ImageCursor(const unsigned char* image, size_t size) : image_(image), size_(size) {}

  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }

  // count words into dest; false (nothing consumed) when the image is shorter.
  bool ReadWords(int32_t* dest, size_t count) {
    if (count > remaining() / 4) return false;
    DecodeWordsLE(image_ + pos_, dest, count);
    pos_ += count * 4;
    return true;
  }

  // The bytes of one stored string up to its 0x00, which is consumed too;
  // false (nothing consumed) when the image ends before the terminator.
  bool ReadTerminated(std::string_view& bytes) {
    const void* zero = std::memchr(image_ + pos_, 0, remaining());
    if (zero == nullptr) return false;
    const size_t length = static_cast<size_t>(static_cast<const unsigned char*>(zero) - (image_ + pos_));
    bytes = std::string_view(reinterpret_cast<const char*>(image_ + pos_), length);
    pos_ += length + 1;
    return true;
  }

 private:
  const unsigned char* image_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace brinvel
