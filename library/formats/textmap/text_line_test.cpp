// Keyword tests and line values at the edges of the image, and a cursor
// over a source read through a window.
#include "formats/textmap/text_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/piece_source.h"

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
    cursor.Advance(c.position);
    EXPECT_EQ(cursor.Matches(c.keyword), c.match) << c.keyword << " at " << c.position;
  }
}

TEST(TextCursorTest, KeywordsSeeNothingBehindTheImage) {
  // The image is the first 4 bytes of a longer buffer: "Name" must not see
  // the bytes behind it, even though they would complete the keyword.
  const std::string buffer = "NameName=";
  EXPECT_FALSE(TextCursor(Bytes(buffer), 4).Matches("Name="));
  TextCursor whole(Bytes(buffer), 9);
  whole.Advance(4);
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
    cursor.Advance(c.start);
    EXPECT_EQ(cursor.TakeValue(c.limit), c.value) << c.image;
    EXPECT_EQ(cursor.position(), c.start + std::strlen(c.value)) << c.image;
  }
}

// A cursor over a source, also one made at a start offset as the parts of a
// parted walk are: it sees the source's bytes at their positions in the
// text, whatever the window had to drop or widen for, and a restart goes
// back to where it started, as its source's does.
TEST(TextCursorTest, ASourceCursorReadsAndRestartsFromItsStart) {
  const std::string text = "0123456789abcdefghij";
  for (size_t start : {size_t(0), size_t(5)}) {
    testing::PieceSource whole(text, 3);
    const std::unique_ptr<TextSource> source = whole.ReaderFrom(start);
    TextCursor cursor(*source, 4, start, text.size());
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE("start " + std::to_string(start) + ", pass " + std::to_string(pass));
      ASSERT_EQ(cursor.position(), start);
      ASSERT_FALSE(cursor.AtEnd());
      EXPECT_EQ(cursor.Peek(), text[start]);
      cursor.Advance(6);  // wider than the window
      EXPECT_TRUE(cursor.Matches(text.substr(start + 6, 5)));
      cursor.Advance(3);
      EXPECT_EQ(cursor.Peek(), text[start + 9]);
      EXPECT_EQ(cursor.ByteAhead(2), text[start + 11]);
      EXPECT_EQ(cursor.TakeValue(100), text.substr(start + 9));
      EXPECT_TRUE(cursor.AtEnd());
      cursor.Restart();
    }
  }
  // An image cursor restarts at its first byte too.
  TextCursor image(Bytes(text), text.size());
  image.Advance(7);
  image.Restart();
  EXPECT_EQ(image.position(), 0u);
  EXPECT_EQ(image.Peek(), '0');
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
