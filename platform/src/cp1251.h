// Conversion of code page 1251 text (the library's single-byte texts) to
// UTF-8 for cairo.
#pragma once

#include <string>

namespace platform {

// Every byte maps to one character; the one byte the code page leaves
// undefined (0x98) becomes U+0098, as the platform's own conversion does.
std::string Cp1251ToUtf8(const std::string& text);

}  // namespace platform
