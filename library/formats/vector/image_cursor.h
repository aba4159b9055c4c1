// A read position in a file image that checks the bytes left before every
// read, so that a damaged image can never be read past its end. The image
// is either wholly in memory, or comes from a ByteSource through a small
// window, with large blocks read straight into their destination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/common/byte_source.h"

namespace brinvel {

class ImageCursor {
 public:
  // Bytes taken from a source at a time: labels and small blocks pass
  // through the window, which stays in the cache.
  static constexpr size_t kWindowBytes = size_t(128) << 10;

  // An image wholly in memory.
  ImageCursor(const unsigned char* image, size_t size);
  // An image of size bytes that source gives in order; no more than size
  // bytes are ever asked of it.
  ImageCursor(ByteSource& source, size_t size, size_t windowBytes = kWindowBytes);

  size_t position() const { return base_ + begin_; }
  size_t remaining() const { return size_ - position(); }

  // count words into dest. False when the image ends first: at once, with
  // nothing consumed, when the size says so; part way when a source ends
  // before its size (a file cut while it is read).
  bool ReadWords(int32_t* dest, size_t count);

  // One stored string through its 0x00, which is consumed too: `kept` views
  // its bytes, or at least its first `keep` bytes when it is longer. False
  // when the image ends before the terminator.
  bool ReadTerminated(std::string_view& kept, size_t keep);

 private:
  // Moves the unread bytes to the front of the window and appends what the
  // source gives; false when it gives nothing more.
  bool Refill();

  const unsigned char* data_;  // the image, or the window
  size_t begin_ = 0;           // unread bytes of data_: [begin_, end_)
  size_t end_ = 0;
  size_t base_ = 0;  // image offset of data_[0]
  size_t size_;
  ByteSource* source_ = nullptr;
  std::unique_ptr<unsigned char[]> window_;
  size_t capacity_ = 0;
  std::string stash_;  // a string that crosses the end of the window
};

}  // namespace brinvel
