// Little-endian 32-bit words: the byte order of every file the library
// reads or writes, whatever the host's.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brinvel {

inline int32_t DecodeWordLE(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                              (uint32_t(p[3]) << 24));
}

inline void EncodeWordLE(int32_t word, unsigned char* p) {
  const uint32_t w = static_cast<uint32_t>(word);
  p[0] = static_cast<unsigned char>(w);
  p[1] = static_cast<unsigned char>(w >> 8);
  p[2] = static_cast<unsigned char>(w >> 16);
  p[3] = static_cast<unsigned char>(w >> 24);
}

// count words from little-endian bytes: one copy on a little-endian host.
inline void DecodeWordsLE(const unsigned char* from, int32_t* to, size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    if (count > 0) std::memcpy(to, from, count * 4);
  } else {
    for (size_t i = 0; i < count; ++i) to[i] = DecodeWordLE(from + 4 * i);
  }
}

// count words whose little-endian bytes were read into their own place:
// nothing to do on a little-endian host.
inline void DecodeWordsInPlaceLE(int32_t* words, size_t count) {
  if constexpr (std::endian::native != std::endian::little) {
    for (size_t i = 0; i < count; ++i) {
      unsigned char bytes[4];
      std::memcpy(bytes, words + i, 4);
      words[i] = DecodeWordLE(bytes);
    }
  }
}

}  // namespace brinvel
