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
