// Coordinate-pair lists of DataN= and OriginN= values: how a value splits
// into pair texts and which of them are valid vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "projection/projection.h"

namespace brinvel {

// The text of one coordinate pair while it is parsed: at most this many
// characters are kept (a 1024-byte buffer with its terminating zero); the
// rest of a longer pair text is dropped before parsing.
constexpr size_t kPairTextChars = 1023;

struct PairText {
  std::string_view text;  // at most kPairTextChars characters

  explicit PairText(std::string_view segment)
      : text(segment.substr(0, segment.size() < kPairTextChars ? segment.size() : kPairTextChars)) {}

  // Reads the text as "(%lf ,%lf)"; a valid pair has both numbers and is a
  // point on the earth (IsValidGeoPoint): one impossible coordinate would
  // otherwise widen the map's box past a pole or the date line, mirror its
  // grid or make the grid's units per degree 0.
  bool Parse(double* latitude, double* longitude) const;
};

namespace pair_detail {

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// At most 15 digits keep the mantissa below 2^53, and the powers of ten up
// to 10^22 are exact: mantissa / 10^d is then one correctly rounded
// division, which is exactly what strtod gives.
constexpr int kMaxFastDigits = 15;

// White space as "%lf" skips it: space, and tab to carriage return (9 to 13).
inline bool IsBlank(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

constexpr uint64_t kPowersOfTenInt[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                        100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
                                        1000000000000ULL, 10000000000000ULL, 100000000000000ULL, 1000000000000000ULL};

// Reads the run of decimal digits at p: sets value, moves p behind the run
// and returns its length. (A byte-at-a-time loop measured faster here than
// reading eight digits per word: coordinate runs are short.)
inline int DigitRun(const char*& p, const char* end, uint64_t* value) {
  const char* first = p;
  uint64_t result = 0;
  while (p < end && static_cast<unsigned>(*p - '0') < 10) result = result * 10 + static_cast<unsigned>(*p++ - '0');
  *value = result;
  return static_cast<int>(p - first);
}

// [blanks] [sign] digits [. digits] as "%lf" takes it, when nothing behind
// it could still belong to the number; nullptr hands over to the full reader.
inline const char* FastNumber(const char* p, const char* end, double* value) {
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  uint64_t whole = 0;
  const int whole_digits = DigitRun(p, end, &whole);
  if (whole_digits == 1 && whole == 0 && p < end && (*p == 'x' || *p == 'X')) return nullptr;
  uint64_t fraction = 0;
  int fraction_digits = 0;
  if (p < end && *p == '.') {
    ++p;
    fraction_digits = DigitRun(p, end, &fraction);
  }
  if (whole_digits + fraction_digits == 0 || whole_digits + fraction_digits > kMaxFastDigits) {
    return nullptr;
  }
  if (p < end && (*p == 'e' || *p == 'E')) return nullptr;
  const uint64_t mantissa = whole * kPowersOfTenInt[fraction_digits] + fraction;
  const double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fraction_digits];
  *value = negative ? -magnitude : magnitude;
  return p;
}

// The common pair "(lat,lon)" read at p, which holds "(": true with after
// standing behind the second number. False hands over to the full reader.
inline bool FastPair(const char* p, const char* end, double* latitude, double* longitude, const char** after) {
  p = FastNumber(p + 1, end, latitude);
  if (p == nullptr) return false;
  while (p < end && IsBlank(*p)) ++p;
  if (p >= end || *p != ',') return false;
  p = FastNumber(p + 1, end, longitude);
  if (p == nullptr) return false;
  *after = p;
  return true;
}

}  // namespace pair_detail

// Calls vertex(latitude, longitude) for each valid pair of value in order.
// A pair text runs from "(" to a ")" directly followed by "," or to the end
// of the value. After a valid pair, text up to the next "(" is passed over;
// after an invalid one, the text behind its "," is the next pair text.
template <typename VertexFn>
void ForEachValidPair(std::string_view value, VertexFn&& vertex) {
  if (value.empty()) return;  // its data may be null, which memchr must not see
  const char* p = value.data();
  const char* const end = p + value.size();
  const char* start = nullptr;  // start of the pair text being collected
  for (;;) {
    if (start == nullptr) {
      p = static_cast<const char*>(std::memchr(p, '(', static_cast<size_t>(end - p)));
      if (p == nullptr) return;
      start = p;
    }
    if (start >= end) return;  // an empty last segment is no pair
    // The common case: a pair that the fast reader takes whole, ending in
    // ")," or at the end of the value. Its text holds no ")", so the pair
    // text that the rule below would cut is exactly this one.
    if (*start == '(') {
      double latitude = 0.0;
      double longitude = 0.0;
      const char* after = nullptr;
      // A pair outside the earth goes the long way, which refuses it as the
      // rule below says.
      if (pair_detail::FastPair(start, end, &latitude, &longitude, &after) &&
          static_cast<size_t>(after - start) < kPairTextChars && IsValidGeoPoint(longitude, latitude)) {
        if (after == end || (*after == ')' && after + 1 == end)) {
          vertex(latitude, longitude);
          return;
        }
        if (*after == ')' && after[1] == ',') {
          vertex(latitude, longitude);
          start = nullptr;
          p = after + 2;
          continue;
        }
      }
    }
    const char* close = p;
    const char* next = end;
    for (;;) {
      close = static_cast<const char*>(std::memchr(close, ')', static_cast<size_t>(end - close)));
      if (close == nullptr) {
        close = end;
        break;
      }
      if (close + 1 < end && close[1] == ',') {
        ++close;  // the ")" belongs to the pair text, the "," is passed over
        next = close + 1;
        break;
      }
      ++close;
    }
    double latitude = 0.0;
    double longitude = 0.0;
    if (PairText(std::string_view(start, static_cast<size_t>(close - start))).Parse(&latitude, &longitude)) {
      vertex(latitude, longitude);
      start = nullptr;
    } else {
      start = next;
    }
    p = next;
    if (p >= end && start == nullptr) return;
  }
}

// Walks one coordinate-pair list: returns the number of valid pairs, and
// each widens the running box. While first is set, the first valid pair sets
// all four bounds and clears it.
int32_t ParseDataBounds(std::string_view value, bool* first, double* south, double* west,
                        double* north, double* east);

}  // namespace brinvel
