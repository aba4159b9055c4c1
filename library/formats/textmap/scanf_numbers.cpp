// Number readers mirroring the C library's scanf conversions: which
// characters a conversion takes follows the library's scanner, the value of
// the taken text follows strtod/strtol/strtoul in the "C" locale.
#include "formats/textmap/scanf_numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace brinvel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return Lower(c) - 'a' + 10;
}

// Skips white space; false when the range ends (an input failure).
bool SkipSpace(CharRange& in) {
  while (!in.AtEnd() && IsScanSpace(*in.pos)) ++in.pos;
  return !in.AtEnd();
}

// strtod in the "C" locale over a copy of the taken text; the text is short
// (a pair text holds at most 1023 characters) and this path is rare.
bool ConvertWithLibrary(const char* begin, const char* end, double* value) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  std::string text(begin, end);
  char* stop = nullptr;
  double parsed = strtod_l(text.c_str(), &stop, c_locale);
  if (stop == text.c_str()) return false;
  *value = parsed;
  return true;
}

// "inf", "infinity" or "nan" after an optional sign; p stands on its first
// letter. The library scanner fails on a word that breaks off part way.
ScanStatus ScanSpecialWord(CharRange& in, const char* p, bool negative, double* value) {
  auto take = [&](const char* letters) {
    for (; *letters; ++letters, ++p) {
      if (p >= in.end || Lower(*p) != *letters) return false;
    }
    return true;
  };
  if (Lower(*p) == 'n') {
    if (!take("nan")) return ScanStatus::kMatchFailure;
    double nan = std::numeric_limits<double>::quiet_NaN();
    *value = negative ? -nan : nan;
  } else {
    if (!take("inf")) return ScanStatus::kMatchFailure;
    if (p < in.end && Lower(*p) == 'i' && !take("inity")) return ScanStatus::kMatchFailure;
    double inf = std::numeric_limits<double>::infinity();
    *value = negative ? -inf : inf;
  }
  in.pos = p;
  return ScanStatus::kConverted;
}

// Saturating accumulation of the digits of text in base; strtoul's overflow.
uint64_t AccumulateDigits(const char* p, const char* end, int base, bool* overflow) {
  uint64_t result = 0;
  *overflow = false;
  for (; p < end; ++p) {
    uint64_t digit = static_cast<uint64_t>(HexValue(*p));
    if (result > (UINT64_MAX - digit) / static_cast<uint64_t>(base)) {
      *overflow = true;
      return UINT64_MAX;
    }
    result = result * static_cast<uint64_t>(base) + digit;
  }
  return result;
}

// The characters that the library scanner takes for an integer conversion
// of base 10 or 16: sign, digits, and for base 16 a "0x" that it passes over.
// Returns the taken digits (sign excluded) through digitsBegin/digitsEnd.
ScanStatus TakeInteger(CharRange& in, int base, bool* negative, const char** digitsBegin,
                       const char** digitsEnd) {
  if (!SkipSpace(in)) return ScanStatus::kInputFailure;
  const char* p = in.pos;
  const char* end = in.end;
  *negative = false;
  if (*p == '-' || *p == '+') {
    *negative = *p == '-';
    ++p;
  }
  bool leading_zero = false;
  if (p < end && *p == '0') {
    leading_zero = true;
    ++p;
    if (base == 16 && p < end && Lower(*p) == 'x') ++p;
  }
  const char* digits = p;
  while (p < end && (base == 16 ? IsHexDigit(*p) : IsDigit(*p))) ++p;
  // Nothing taken but perhaps a sign: no number.
  if (!leading_zero && digits == p) return ScanStatus::kMatchFailure;
  *digitsBegin = digits;
  *digitsEnd = p;
  in.pos = p;
  return ScanStatus::kConverted;
}

uint64_t UnsignedResult(bool negative, uint64_t magnitude, bool overflow) {
  if (overflow) return UINT64_MAX;
  return negative ? (~magnitude + 1) : magnitude;
}

}  // namespace

ScanStatus ScanDouble(CharRange& in, double* value) {
  if (!SkipSpace(in)) return ScanStatus::kInputFailure;
  if (const char* behind = ScanFastDecimal(in.pos, in.end, value)) {
    in.pos = behind;
    return ScanStatus::kConverted;
  }

  const char* start = in.pos;
  const char* p = start;
  const char* end = in.end;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
    if (p >= end) return ScanStatus::kMatchFailure;
  }
  if (Lower(*p) == 'n' || Lower(*p) == 'i') return ScanSpecialWord(in, p, negative, value);

  bool hex = false;
  bool got_digit = false;
  bool got_dot = false;
  bool got_exponent = false;
  if (*p == '0') {
    ++p;
    if (p < end && Lower(*p) == 'x') {
      hex = true;
      ++p;
    } else {
      got_digit = true;
    }
  }
  const char exponent_char = hex ? 'p' : 'e';
  while (p < end) {
    char c = *p;
    if (IsDigit(c) || (!got_exponent && hex && IsHexDigit(c))) {
      got_digit = true;
    } else if (got_exponent && Lower(p[-1]) == exponent_char && (c == '-' || c == '+')) {
    } else if (got_digit && !got_exponent && Lower(c) == exponent_char) {
      got_exponent = got_dot = true;
    } else if (!got_dot && c == '.') {
      got_dot = true;
    } else {
      break;
    }
    ++p;
  }
  // A lone "0x" prefix is no number to the scanner, though strtod reads it as 0.
  if (hex && p - start == 2 + (start[0] == '-' || start[0] == '+')) return ScanStatus::kMatchFailure;
  // The scanner has taken [start, p); the value is strtod's reading of that
  // text, which may use only a prefix of it ("1e", "0x").
  if (!ConvertWithLibrary(start, p, value)) return ScanStatus::kMatchFailure;
  in.pos = p;
  return ScanStatus::kConverted;
}

namespace {

// "%x" and "%u": an unsigned integer of the base, wrapped to 32 bits.
ScanStatus ScanUnsigned(CharRange& in, int base, uint32_t* value) {
  bool negative = false;
  const char* digits = nullptr;
  const char* digits_end = nullptr;
  ScanStatus status = TakeInteger(in, base, &negative, &digits, &digits_end);
  if (status != ScanStatus::kConverted) return status;
  bool overflow = false;
  uint64_t magnitude = AccumulateDigits(digits, digits_end, base, &overflow);
  *value = static_cast<uint32_t>(UnsignedResult(negative, magnitude, overflow));
  return ScanStatus::kConverted;
}

}  // namespace

ScanStatus ScanHex(CharRange& in, uint32_t* value) { return ScanUnsigned(in, 16, value); }

ScanStatus ScanUnsignedDecimal(CharRange& in, uint32_t* value) { return ScanUnsigned(in, 10, value); }

ScanStatus ScanDecimal(CharRange& in, int32_t* value) {
  bool negative = false;
  const char* digits = nullptr;
  const char* digits_end = nullptr;
  ScanStatus status = TakeInteger(in, 10, &negative, &digits, &digits_end);
  if (status != ScanStatus::kConverted) return status;
  bool overflow = false;
  uint64_t magnitude = AccumulateDigits(digits, digits_end, 10, &overflow);
  // strtol saturates at the limits of a 64-bit long; the int keeps the low bits.
  int64_t result;
  if (negative) {
    result = (overflow || magnitude > static_cast<uint64_t>(INT64_MAX) + 1)
                 ? INT64_MIN
                 : static_cast<int64_t>(~magnitude + 1);
  } else {
    result = (overflow || magnitude > static_cast<uint64_t>(INT64_MAX))
                 ? INT64_MAX
                 : static_cast<int64_t>(magnitude);
  }
  *value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(result)));
  return ScanStatus::kConverted;
}

int ScanPairFormat(const char* text, size_t length, double* latitude, double* longitude) {
  CharRange in{text, text + length};
  if (in.AtEnd()) return -1;
  if (*in.pos != '(') return 0;
  ++in.pos;
  ScanStatus status = ScanDouble(in, latitude);
  if (status == ScanStatus::kInputFailure) return -1;
  if (status == ScanStatus::kMatchFailure) return 0;
  if (!SkipSpace(in) || *in.pos != ',') return 1;
  ++in.pos;
  return ScanDouble(in, longitude) == ScanStatus::kConverted ? 2 : 1;
}

int ScanTypeFormat(const char* text, size_t length, uint32_t* code) {
  CharRange in{text, text + length};
  for (char literal : {'0', 'x'}) {
    if (in.AtEnd()) return -1;
    if (*in.pos != literal) return 0;
    ++in.pos;
  }
  ScanStatus status = ScanHex(in, code);
  if (status == ScanStatus::kInputFailure) return -1;
  return status == ScanStatus::kConverted ? 1 : 0;
}

}  // namespace brinvel
