// The layout of a coordinate pair as map writers print it, learnt from one
// pair and matched against the pairs behind it eight bytes at a time. Most
// lines print every pair alike, "(55.74708,37.60015),", so a run of such
// pairs can be checked, counted and ordered as text, without converting
// each number. A layout is only a cache: whatever layout a reader carries
// in, the pairs read are the same (the parted walk rests on this,
// text_parts.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formats/textmap/scanf_numbers.h"

namespace brinvel {

// One number of a pair in its layout.
struct NumberLayout {
  int offset = 0;  // its first digit, behind the sign, from the "("
  int length = 0;  // its digits and its decimal point
  int whole = 0;   // its digits before the point
  bool negative = false;
};

class PairLayout {
 public:
  // A pair text and its comma take at most this many 8-byte words.
  static constexpr int kMaxWords = 4;
  // The most bytes that reach() can be: the longitude's key, two words
  // from its offset behind "(", a signed 16-character latitude and ",-".
  static constexpr int kMaxReach = 1 + 17 + 2 + 16;

  // Learns the layout of the pair at p, which holds "(", when it reads
  //   "(" ["-"] digits "." digits "," ["-"] digits "." digits ")" ","
  // within end, with 1 to 15 digits per number, at least one on each side
  // of the point, and at most 16 characters per number.
  bool Learn(const char* p, const char* end);
  bool learned() const { return length_ > 0; }

  // The bytes of the pair text and its comma: the next pair's "(" is there.
  int length() const { return length_; }
  // The bytes that Matches and the numbers' keys read from the "(" on.
  int reach() const { return reach_; }
  const NumberLayout& latitude() const { return latitude_; }
  const NumberLayout& longitude() const { return longitude_; }
  // Whether every number fits 8 characters, so that its key is one word.
  bool narrow() const { return latitude_.length <= 8 && longitude_.length <= 8; }

  // Whether the pair at p is laid out alike: the same bytes at the places
  // of "(", signs, points, "," and ")", and digits at every other place.
  // Reads reach() bytes from p.
  bool Matches(const char* p) const {
    uint64_t wrong = 0;
    for (int i = 0; i < words_; ++i) {
      uint64_t word;
      std::memcpy(&word, p + 8 * i, sizeof word);
      wrong |= ((word ^ literal_[i]) & fixed_[i]) | (NonDigits(word) & digits_[i]);
    }
    return wrong == 0;
  }

  bool operator==(const PairLayout& other) const {
    return length_ == other.length_ && std::memcmp(literal_, other.literal_, sizeof literal_) == 0 &&
           std::memcmp(fixed_, other.fixed_, sizeof fixed_) == 0;
  }

  // The value of a number of this layout in the pair at pair, exactly as
  // ScanFastDecimal reads it: all its digits as one integer (below 10^15,
  // so exact in a double) over the exact power of ten of its fraction
  // digits. The digits are gathered eight per word, without a branch per
  // digit. Reads the number's key bytes, which lie within reach().
  static double Value(const char* pair, const NumberLayout& number);

  // The top bit of every byte of word that is no decimal digit. A digit
  // XOR '0' is 0 to 9, and adding 0x76 sets the top bit of any other value
  // below 0x80; bytes of 0x80 and above have it already. A carry out of a
  // byte can only come from a non-digit, and only disturbs the bytes above
  // it, which then read as non-digits too: a digit place is never taken for
  // a digit unless it holds one.
  static uint64_t NonDigits(uint64_t word) {
    const uint64_t values = word ^ 0x3030303030303030ULL;
    return ((values + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL;
  }

 private:
  int length_ = 0;
  int words_ = 0;
  int reach_ = 0;
  NumberLayout latitude_, longitude_;
  uint64_t literal_[kMaxWords] = {};  // the bytes at the fixed places
  uint64_t fixed_[kMaxWords] = {};    // 0xFF at the fixed places
  uint64_t digits_[kMaxWords] = {};   // 0x80 at the digit places
};

namespace layout_detail {

constexpr uint64_t kZeros = 0x3030303030303030ULL;

// The number that eight digit values make, one value per byte, the first
// byte the most significant: neighbours are joined into pairs, pairs into
// fours and fours into the eight by one multiplication each.
inline uint64_t EightDigits(uint64_t values) {
  values = (values * (1 + (10 << 8))) >> 8;
  values = ((values & 0x00FF00FF00FF00FFULL) * (1 + (100 << 16))) >> 16;
  return ((values & 0x0000FFFF0000FFFFULL) * (1 + (10000ULL << 32))) >> 32;
}

}  // namespace layout_detail

inline double PairLayout::Value(const char* pair, const NumberLayout& number) {
  using namespace layout_detail;
  const char* at = pair + number.offset;
  const int digits = number.length - 1;
  uint64_t mantissa;
  if (number.length <= 8) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // The point taken out: the bytes behind it move down by one. Then the
    // digits move to the top of the word, zeros filling in before them;
    // the bytes behind the number fall out.
    const uint64_t before_point = (uint64_t{1} << (8 * number.whole)) - 1;
    word = (word & before_point) | ((word >> 8) & ~before_point);
    mantissa = EightDigits((word ^ kZeros) << (8 * (8 - digits)));
  } else {
    uint64_t low, high;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + 8, sizeof high);
    using Wide = unsigned __int128;
    Wide text = (static_cast<Wide>(high) << 64) | low;
    const Wide before_point = (Wide{1} << (8 * number.whole)) - 1;
    text = (text & before_point) | ((text >> 8) & ~before_point);
    text = (text ^ ((static_cast<Wide>(kZeros) << 64) | kZeros)) << (8 * (16 - digits));
    mantissa = EightDigits(static_cast<uint64_t>(text)) * 100000000ULL + EightDigits(static_cast<uint64_t>(text >> 64));
  }
  const double magnitude =
      static_cast<double>(mantissa) / fast_decimal::kExactPowersOfTen[digits - number.whole];
  return number.negative ? -magnitude : magnitude;
}

// A number of a known layout as a key that orders like its value: its
// characters read as one big-endian integer (the point stands at the same
// place in all), inverted for negative numbers. Key is uint64_t for numbers
// of up to 8 characters, unsigned __int128 for up to 16.
template <typename Key>
inline Key NumberKey(const char* pair, const NumberLayout& number) {
  const char* at = pair + number.offset;
  Key key;
  if constexpr (sizeof(Key) == 8) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    key = __builtin_bswap64(word) >> (64 - 8 * number.length);
  } else {
    uint64_t high, low;
    std::memcpy(&high, at, sizeof high);
    std::memcpy(&low, at + 8, sizeof low);
    key = ((static_cast<Key>(__builtin_bswap64(high)) << 64) | __builtin_bswap64(low)) >> (128 - 8 * number.length);
  }
  return number.negative ? ~key : key;
}

}  // namespace brinvel
