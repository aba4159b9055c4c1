// Reading words and stored strings from an image in memory or from a source.
#include "formats/vector/image_cursor.h"

#include <algorithm>
#include <cstring>

#include "formats/common/little_endian.h"

namespace brinvel {

ImageCursor::ImageCursor(const unsigned char* image, size_t size) : data_(image), end_(size), size_(size) {}

ImageCursor::ImageCursor(ByteSource& source, size_t size, size_t windowBytes)
    : size_(size),
      source_(&source),
      window_(std::make_unique_for_overwrite<unsigned char[]>(std::max<size_t>(windowBytes, 1))),
      capacity_(std::max<size_t>(windowBytes, 1)) {
  data_ = window_.get();
}

bool ImageCursor::Refill() {
  if (source_ == nullptr) return false;
  const size_t unread = end_ - begin_;
  std::memmove(window_.get(), window_.get() + begin_, unread);
  base_ += begin_;
  begin_ = 0;
  end_ = unread;
  const size_t want = std::min(capacity_ - end_, size_ - (base_ + end_));
  if (want == 0) return false;
  const size_t got = source_->Read(window_.get() + end_, want);
  end_ += got;
  return got > 0;
}

bool ImageCursor::ReadWords(int32_t* dest, size_t count) {
  if (count > remaining() / 4) return false;
  unsigned char* out = reinterpret_cast<unsigned char*>(dest);
  const size_t bytes = count * 4;
  size_t done = std::min(bytes, end_ - begin_);
  if (done > 0) std::memcpy(out, data_ + begin_, done);
  begin_ += done;
  // Only a source has more than its window: a memory image holds all that
  // remaining() counts.
  if (done < bytes && bytes - done >= capacity_ / 2) {
    // A large block bypasses the window, which is empty now.
    base_ += end_;
    begin_ = end_ = 0;
    const size_t got = source_->Read(out + done, bytes - done);
    base_ += got;
    done += got;
  }
  while (done < bytes) {
    if (begin_ == end_ && !Refill()) return false;
    const size_t n = std::min(bytes - done, end_ - begin_);
    std::memcpy(out + done, data_ + begin_, n);
    begin_ += n;
    done += n;
  }
  DecodeWordsInPlaceLE(dest, count);
  return true;
}

bool ImageCursor::ReadTerminated(std::string_view& kept, size_t keep) {
  const unsigned char* from = data_ + begin_;
  if (const void* zero = std::memchr(from, 0, end_ - begin_)) {
    const size_t length = static_cast<size_t>(static_cast<const unsigned char*>(zero) - from);
    kept = std::string_view(reinterpret_cast<const char*>(from), length);
    begin_ += length + 1;
    return true;
  }
  if (source_ == nullptr) return false;
  // The string runs on past the window: its kept bytes gather in the stash.
  stash_.clear();
  auto gather = [&](size_t length) {
    const size_t room = keep - std::min(keep, stash_.size());
    stash_.append(reinterpret_cast<const char*>(data_ + begin_), std::min(length, room));
  };
  for (;;) {
    gather(end_ - begin_);
    begin_ = end_;
    if (!Refill()) return false;
    from = data_ + begin_;
    if (const void* zero = std::memchr(from, 0, end_ - begin_)) {
      const size_t length = static_cast<size_t>(static_cast<const unsigned char*>(zero) - from);
      gather(length);
      begin_ += length + 1;
      kept = stash_;
      return true;
    }
  }
}

}  // namespace brinvel
