// Integer conversion of edit texts.
#include "str_to_int.h"

#include "exceptions.h"

namespace brinvel {
namespace {

// Value of a hexadecimal digit in either case, or -1; the caller also compares it with base, so
// 'a' in a decimal text is refused there.
int HexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

[[noreturn]] void NotAnInteger(const QString& text) {
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
}

}  // namespace

int32_t StrToInt(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i] == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  // A lone '0' not followed by 'x' or 'X' stays an ordinary digit, so "0" and "007" read as
  // decimal.
  int base = 10;
  if (i < n && text[i] == QLatin1Char('$')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
             (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
    base = 16;
    i += 2;
  }
  // A text with nothing after its sign or prefix, such as "-", "$" or "0x", is refused.
  if (i == n) NotAnInteger(text);
  // The largest magnitude each form admits: the int32 range for decimal
  // numbers, any 32-bit pattern for hexadecimal ones.
  const uint64_t limit = base == 16 ? uint64_t{UINT32_MAX}
                                    : (negative ? uint64_t{1} << 31 : uint64_t{INT32_MAX});
  // Checked after every digit, so magnitude stays below 16 times 2^32 and never overflows uint64.
  uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0 || digit >= base) NotAnInteger(text);
    magnitude = magnitude * base + digit;
    if (magnitude > limit) NotAnInteger(text);
  }
  // Negating modulo 2^64 keeps the right low 32 bits: "-2147483648" gives 0x80000000, INT32_MIN,
  // and "0xffffffff" gives -1.
  const uint32_t bits = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
  return static_cast<int32_t>(bits);
}

QString IntToStr(int32_t value) { return QString::number(value); }

}  // namespace brinvel
