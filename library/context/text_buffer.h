// The text buffers that the exports fill for their callers: 1024 bytes, at
// most 1023 characters and a terminating zero.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace brinvel {

constexpr size_t kTextBufferSize = 1024;
constexpr size_t kTextBufferChars = kTextBufferSize - 1;

// Copies at most 1023 characters of text into a 1024-byte buffer and fills
// the rest of it with zero bytes, so that every byte is written and the last
// one is always zero.
inline void CopyToTextBuffer(std::string_view text, char* buffer) {
  const size_t length = text.size() < kTextBufferChars ? text.size() : kTextBufferChars;
  std::memcpy(buffer, text.data(), length);
  std::memset(buffer + length, 0, kTextBufferSize - length);
}

}  // namespace brinvel
