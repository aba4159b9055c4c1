// Learning the layout of a coordinate pair from its text.
#include "formats/textmap/pair_layout.h"

#include <algorithm>

namespace brinvel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The most digits of a number that the fast decimal reader takes whole.
constexpr int kMaxDigits = 15;
// The longest number whose key fits two words.
constexpr int kMaxNumberLength = 16;

// Reads ["-"] digits "." digits at p; false unless it is that, within end.
bool LearnNumber(const char* pair, const char*& p, const char* end, NumberLayout* number) {
  number->negative = p < end && *p == '-';
  if (number->negative) ++p;
  number->offset = static_cast<int>(p - pair);
  const char* start = p;
  while (p < end && IsDigit(*p)) ++p;
  const long whole = p - start;
  if (whole == 0 || p >= end || *p != '.') return false;
  number->whole = static_cast<int>(whole);
  ++p;
  const char* fraction = p;
  while (p < end && IsDigit(*p)) ++p;
  if (p == fraction || (p - start) - 1 > kMaxDigits || p - start > kMaxNumberLength) return false;
  number->length = static_cast<int>(p - start);
  return true;
}

}  // namespace

bool PairLayout::Learn(const char* p, const char* end) {
  length_ = 0;  // nothing learnt unless the whole pair reads
  const char* q = p + 1;
  if (!LearnNumber(p, q, end, &latitude_) || q >= end || *q != ',') return false;
  ++q;
  if (!LearnNumber(p, q, end, &longitude_) || end - q < 2 || q[0] != ')' || q[1] != ',') return false;
  const int length = static_cast<int>(q + 2 - p);
  if (length > 8 * kMaxWords) return false;
  length_ = length;
  words_ = (length_ + 7) / 8;
  const int key_bytes = narrow() ? 8 : 16;
  reach_ = std::max({8 * words_, latitude_.offset + key_bytes, longitude_.offset + key_bytes});
  std::memset(literal_, 0, sizeof literal_);
  std::memset(fixed_, 0, sizeof fixed_);
  std::memset(digits_, 0, sizeof digits_);
  for (int i = 0; i < length_; ++i) {
    const int shift = 8 * (i % 8);
    if (IsDigit(p[i])) {
      digits_[i / 8] |= uint64_t(0x80) << shift;
    } else {
      fixed_[i / 8] |= uint64_t(0xFF) << shift;
      literal_[i / 8] |= uint64_t(static_cast<unsigned char>(p[i])) << shift;
    }
  }
  return true;
}

}  // namespace brinvel
