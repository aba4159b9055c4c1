// A bounds-checked little-endian reader over bytes that may be damaged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Every read checks the bytes left first; a failed read returns false and
// leaves the position where it was.
class ByteCursor {
 public:
  ByteCursor(const unsigned char* data, size_t size) : data_(data), size_(data ? size : 0) {}

  size_t Position() const { return pos_; }
  size_t Left() const { return size_ - pos_; }

  bool Seek(size_t pos) {
    if (pos > size_) return false;
    pos_ = pos;
    return true;
  }
  bool Skip(size_t count) {
    if (count > Left()) return false;
    pos_ += count;
    return true;
  }
  bool ReadU8(uint8_t& out) {
    if (Left() < 1) return false;
    out = data_[pos_++];
    return true;
  }
  bool ReadU16(uint16_t& out) {
    if (Left() < 2) return false;
    out = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool ReadU32(uint32_t& out) {
    if (Left() < 4) return false;
    out = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) |
          (uint32_t(data_[pos_ + 2]) << 16) | (uint32_t(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
  }
  bool ReadI32(int32_t& out) {
    uint32_t word;
    if (!ReadU32(word)) return false;
    out = int32_t(word);
    return true;
  }
  // The next count bytes, or null when fewer are left.
  const unsigned char* Take(size_t count) {
    if (count > Left()) return nullptr;
    const unsigned char* p = data_ + pos_;
    pos_ += count;
    return p;
  }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace platform
