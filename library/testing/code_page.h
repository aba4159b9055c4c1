// The tests write Russian texts in UTF-8; maps hold them as code page 1251
// bytes.
#pragma once

#include <string>
#include <string_view>

namespace brinvel::testing {

// ASCII as it is; the Russian alphabet with Ё and ё, « », and №; any other
// character becomes '?'.
std::string ToCp1251(std::string_view utf8);

}  // namespace brinvel::testing
