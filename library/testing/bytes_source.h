// A byte source over an image in memory that can stop short, as a file cut
// while it is read does. Header-only, so that the fuzz targets can use it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/common/byte_source.h"

namespace brinvel::testing {

// Gives only the image's first `available` bytes and remembers how many
// were asked of it: a reader never asks for more than the size it was given.
class BytesSource : public ByteSource {
 public:
  explicit BytesSource(const std::vector<unsigned char>& bytes, size_t available = SIZE_MAX)
      : bytes_(bytes), available_(std::min(available, bytes.size())) {}
  size_t Read(unsigned char* dest, size_t size) override {
    asked_ += size;
    const size_t n = std::min(size, available_ - at_);
    if (n > 0) std::memcpy(dest, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  size_t asked() const { return asked_; }

 private:
  const std::vector<unsigned char>& bytes_;
  size_t available_;
  size_t at_ = 0;
  size_t asked_ = 0;
};

}  // namespace brinvel::testing
