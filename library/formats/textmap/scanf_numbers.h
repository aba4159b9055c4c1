// Number readers that accept and reject exactly what the C library's "%lf",
// "%x", "%d" and "%u" conversions do, over a bounded range of characters and
// independent of the process locale (the decimal point is always '.').
#pragma once

#include <cstddef>
#include <cstdint>

namespace brinvel {

// A bounded run of characters: reading stops at end as sscanf stops at the
// terminating zero of its string.
struct CharRange {
  const char* pos;
  const char* end;
  bool AtEnd() const { return pos >= end; }
};

enum class ScanStatus : uint8_t {
  kConverted,     // a value was read and assigned
  kMatchFailure,  // the characters do not form the conversion
  kInputFailure,  // the range ended before any character of the conversion
};

// White space as the conversions skip it: space, and tab to carriage return (9 to 13).
inline bool IsScanSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

namespace fast_decimal {

constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr uint64_t kPowersOfTen[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                     100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
                                     1000000000000ULL, 10000000000000ULL, 100000000000000ULL, 1000000000000000ULL};
// At most 15 digits keep the mantissa below 2^53, and every power of ten
// up to 10^15 is exact: mantissa / 10^d is then one correctly rounded
// division of exact operands, which is exactly what strtod gives.
constexpr int kMaxDigits = 15;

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

}  // namespace fast_decimal

// The one fast path of "%lf": [white space] [sign] digits [. digits] with at
// most 15 digits and nothing behind it that the conversion would still take
// (an exponent, or the "x" of "0x"). Returns the position behind the number
// with its value, or nullptr to hand over to ScanDouble's general path.
// Inline, since the pair lists of a text map call it for every coordinate.
inline const char* ScanFastDecimal(const char* p, const char* end, double* value) {
  using namespace fast_decimal;
  while (p < end && IsScanSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  uint64_t whole = 0;
  const int wholeDigits = DigitRun(p, end, &whole);
  if (wholeDigits == 1 && whole == 0 && p < end && (*p == 'x' || *p == 'X')) return nullptr;
  uint64_t fraction = 0;
  int fractionDigits = 0;
  if (p < end && *p == '.') {
    ++p;
    fractionDigits = DigitRun(p, end, &fraction);
  }
  if (wholeDigits + fractionDigits == 0 || wholeDigits + fractionDigits > kMaxDigits) return nullptr;
  if (p < end && (*p == 'e' || *p == 'E')) return nullptr;
  const uint64_t mantissa = whole * kPowersOfTen[fractionDigits] + fraction;
  const double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
  *value = negative ? -magnitude : magnitude;
  return p;
}

// "%lf": white space, then a decimal or hexadecimal float, "inf",
// "infinity" or "nan" (either case), with an optional sign.
ScanStatus ScanDouble(CharRange& in, double* value);
// "%x": white space, an optional sign, an optional "0x", hex digits; the
// value wraps like strtoul's result stored into 32 bits.
ScanStatus ScanHex(CharRange& in, uint32_t* value);
// "%d": white space, an optional sign, decimal digits; strtol's result
// stored into 32 bits.
ScanStatus ScanDecimal(CharRange& in, int32_t* value);
// "%u": as "%d" with strtoul's result stored into 32 bits.
ScanStatus ScanUnsignedDecimal(CharRange& in, uint32_t* value);

// The whole directive "(%lf ,%lf)" over text: the number of values read,
// or -1 when the text ends before the first value (sscanf's EOF).
int ScanPairFormat(const char* text, size_t length, double* latitude, double* longitude);
// The directive "0x%x" over text, with the same result convention.
int ScanTypeFormat(const char* text, size_t length, uint32_t* code);

}  // namespace brinvel
