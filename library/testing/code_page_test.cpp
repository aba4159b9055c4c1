// UTF-8 test texts become the code page 1251 bytes that maps hold.
#include "testing/code_page.h"

#include <gtest/gtest.h>

namespace brinvel {
namespace {

TEST(ToCp1251, ConvertsTheRussianAlphabetAndTheSignsOfTestTexts) {
  EXPECT_EQ(testing::ToCp1251("Road 7;"), "Road 7;");
  EXPECT_EQ(testing::ToCp1251("АБЯабя"), "\xc0\xc1\xdf\xe0\xe1\xff");
  EXPECT_EQ(testing::ToCp1251("Ёё«»№"), "\xa8\xb8\xab\xbb\xb9");
  EXPECT_EQ(testing::ToCp1251("é€"), "??") << "anything else is a question mark";
}

}  // namespace
}  // namespace brinvel
