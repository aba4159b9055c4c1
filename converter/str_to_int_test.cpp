// StrToInt as the priorities dialog uses it on its edits.
#include "str_to_int.h"

#include <gtest/gtest.h>

#include "exceptions.h"

namespace brinvel {
namespace {

// Each row pairs a text with the value expected; the text is streamed into the failure message so
// that a mismatch names its row.
TEST(StrToInt, ReadsDecimalAndHexadecimalForms) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},           {"300", 300},         {"  42", 42},
      {"-7", -7},         {"+7", 7},            {"0x10f13", 0x10f13},
      {"0X4A", 0x4a},     {"$ff", 255},         {"0x0", 0},
      {"2147483647", 2147483647},  {"-2147483648", INT32_MIN},
      {"0xffffffff", -1},  // a hexadecimal number is a 32-bit pattern
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
  }
}

// Each text must throw EConvertError quoting itself unchanged; an accepted text records a failure
// and the loop goes on to the remaining texts.
TEST(StrToInt, RefusesWhatIsNotAnIntegerWithTheConversionMessage) {
  const char* cases[] = {"", " ", "12a", "4 ", "-", "0x", "$", "2147483648", "-2147483649",
                         "0x100000000", "абв", "1.5", "0xg"};
  for (const char* text : cases) {
    try {
      StrToInt(QString::fromUtf8(text));
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace brinvel
