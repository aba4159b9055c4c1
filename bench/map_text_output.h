// Pieces shared by the synthetic map writers: a seeded random sequence,
// texts in code page 1251, and a buffered text sink that writes keys, hex
// codes and coordinate lists the way map tools write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brinvel::bench {

// splitmix64: small, fast, and the same sequence on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int64_t Range(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Range(1, 100) <= percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) { return items[Next() % N]; }

 private:
  uint64_t state_;
};

// UTF-8 source texts to code page 1251: Cyrillic letters, Ё/ё, « », №;
// anything else becomes '?'.
std::string ToCp1251(std::string_view utf8);

using TextSink = std::function<void(const char*, size_t)>;

// Collects text and hands it to the sink in pieces of about 64 KB.
class MapTextOutput {
 public:
  explicit MapTextOutput(const TextSink& sink) : sink_(sink) {}

  // Bytes produced so far, handed over or still buffered.
  int64_t Size() const { return written_ + static_cast<int64_t>(buffer_.size()); }

  void Put(std::string_view text);
  // The text and a CRLF line end.
  void Line(std::string_view text);
  // "key0x1f" and a line end.
  void Hex(const char* key, int32_t code);
  // A coordinate held in units of 10^-unit_decimals degree, written with
  // `decimals` decimals (at most unit_decimals); extra digits are cut off.
  void Number(int64_t value, int unit_decimals, int decimals);
  // "keyN=(lat,lon),(lat,lon)..." from interleaved lat/lon values, taking
  // every step-th point and always the last one.
  void Data(const char* key, int level, const std::vector<int64_t>& points, int step, int unit_decimals,
            int decimals);
  // Hands everything buffered to the sink.
  void Flush();

 private:
  const TextSink& sink_;
  std::string buffer_;
  int64_t written_ = 0;
};

}  // namespace brinvel::bench
