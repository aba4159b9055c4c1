// Keyword tests and line values at the edges of the image.
#include "formats/textmap/text_line.h"

#include <gtest/gtest.h>

#include <string>

namespace brinvel {
namespace {

const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(TextCursorTest, KeywordsMatchOnlyWhollyInsideTheImage) {
  const std::string image = "xx[END]";
  struct Case {
    const char* keyword;
    size_t position;
    bool match;
  } cases[] = {
      {"[END]", 2, true},        // ends exactly at the last byte
      {"[END]", 1, false},
      {"[END]x", 2, false},      // would reach one byte past the end
      {"[END-IMG ID]", 2, false},
      {"D]", 5, true},
      {"]", 6, true},
      {"]", 7, false},           // at the end of the image
      {"[end]", 2, false},       // case-sensitive
      {"", 7, true},
  };
  for (const Case& c : cases) {
    TextCursor cursor(Bytes(image), image.size());
    cursor.MoveTo(c.position);
    EXPECT_EQ(cursor.Matches(c.keyword), c.match) << c.keyword << " at " << c.position;
  }
}

TEST(TextCursorTest, KeywordsSeeNothingBehindTheImage) {
  // The image is the first 4 bytes of a longer buffer: "Name" must not see
  // the bytes behind it, even though they would complete the keyword.
  const std::string buffer = "NameName=";
  EXPECT_FALSE(TextCursor(Bytes(buffer), 4).Matches("Name="));
  TextCursor whole(Bytes(buffer), 9);
  whole.MoveTo(4);
  EXPECT_TRUE(whole.Matches("Name="));
}

TEST(TextCursorTest, ValuesStopBeforeLineEndsZeroBytesLimitAndImageEnd) {
  struct Case {
    std::string image;
    size_t start;
    size_t limit;
    const char* value;
  } cases[] = {
      {"Name=Lorix\r\nnext", 5, 100, "Lorix"},
      {"Name=Lorix\nnext", 5, 100, "Lorix"},
      {"Name=Lorix\rnext", 5, 100, "Lorix"},
      {std::string("Name=Lo\0rix", 11), 5, 100, "Lo"},
      {"Name=Lorix", 5, 100, "Lorix"},  // no final line end
      {"Name=Lorix", 5, 3, "Lor"},      // cut at the limit
      {"Name=\r\n", 5, 100, ""},
      {"Name=", 5, 100, ""},
      {"Name=Lorix", 10, 100, ""},
      {"Name=0123456789abcdefghijklmnopqrstuvwxyz\n", 5, 100, "0123456789abcdefghijklmnopqrstuvwxyz"},
      {"Name=0123456789abcdefghijklmnopqrstuvwxyz\n", 5, 20, "0123456789abcdefghij"},
  };
  for (const Case& c : cases) {
    TextCursor cursor(Bytes(c.image), c.image.size());
    cursor.MoveTo(c.start);
    EXPECT_EQ(cursor.TakeValue(c.limit), c.value) << c.image;
    EXPECT_EQ(cursor.position(), c.start + std::strlen(c.value)) << c.image;
  }
}

TEST(LineValueLengthTest, FindsTheFirstLineEndInLongValues) {
  // Values longer than one block, with the line end at every offset.
  for (size_t length = 0; length < 70; ++length) {
    for (char end : {'\r', '\n', '\0'}) {
      std::string text(length, '7');
      text += end;
      text += "tail";
      EXPECT_EQ(LineValueLength(Bytes(text), text.size()), length);
      EXPECT_EQ(LineValueLength(Bytes(text), length / 2), length / 2);
    }
  }
}

}  // namespace
}  // namespace brinvel
