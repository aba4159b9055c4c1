// Integer conversion of edit texts, as the priorities dialog needs it.
#pragma once

#include <QString>
#include <cstdint>

namespace brinvel {

// Leading spaces, an optional sign, then decimal digits or a hexadecimal
// number after "$", "0x" or "0X" (hexadecimal up to 0xFFFFFFFF, taken as the
// 32-bit pattern), and nothing after. Raises EConvertError
// "'<text>' is not a valid integer value" otherwise, also for decimal
// numbers beyond the int32 range.
int32_t StrToInt(const QString& text);

QString IntToStr(int32_t value);

}  // namespace brinvel
