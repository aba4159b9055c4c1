// UTF-8 to code page 1251 for the characters that test texts use.
#include "testing/code_page.h"

#include <cstdint>

namespace brinvel::testing {
namespace {

char Cp1251Of(uint32_t code) {
  // The letters А to я are contiguous in both encodings: 0x42F (Я) gives 0xC0 + 0x1F = 0xDF.
  if (code >= 0x410 && code <= 0x44F) return static_cast<char>(0xC0 + (code - 0x410));  // А..я
  switch (code) {
    case 0x401:
      return '\xA8';  // Ё
    case 0x451:
      return '\xB8';  // ё
    case 0xAB:
      return '\xAB';  // «
    case 0xBB:
      return '\xBB';  // »
    case 0x2116:
      return '\xB9';  // №
    default:
      return '?';
  }
}

}  // namespace

std::string ToCp1251(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    // Past the end a byte reads as 0, so a sequence cut off at the end is decoded with zero bits
    // instead of reading beyond the view.
    const auto byte = [&](size_t at) { return at < utf8.size() ? static_cast<unsigned char>(utf8[at]) : 0u; };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
    } else if ((lead & 0xE0) == 0xC0) {
      out += Cp1251Of((lead & 0x1Fu) << 6 | (byte(i + 1) & 0x3Fu));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0) {
      out += Cp1251Of((lead & 0x0Fu) << 12 | (byte(i + 1) & 0x3Fu) << 6 | (byte(i + 2) & 0x3Fu));
      i += 3;
    } else {
      // Four-byte leads and stray continuation bytes fall here, so each of their bytes becomes its
      // own '?'.
      out += '?';
      ++i;
    }
  }
  return out;
}

}  // namespace brinvel::testing
