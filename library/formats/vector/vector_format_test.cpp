// The string transform, the degree words and the label byte counts.
#include "formats/vector/vector_format.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/vector/vector_header.h"

namespace brinvel {
namespace {

// The bytes of text through the transform; the byte behind them must stay.
std::string Transformed(const std::string& text) {
  std::string out(text.size() + 1, '#');
  TransformBytes(reinterpret_cast<const unsigned char*>(text.data()), reinterpret_cast<unsigned char*>(out.data()),
                 text.size());
  EXPECT_EQ(out.back(), '#') << "wrote behind the range";
  out.pop_back();
  return out;
}

TEST(TransformBytes, FlipsEveryByteButFFAndNeverMakesAZero) {
  struct Case {
    std::string text;
    std::string stored;
  };
  const Case cases[] = {
      {"abc", "\x9e\x9d\x9c"},
      {"\xff", "\xff"},
      {"a\xff" "b", "\x9e\xff\x9d"},
      {"\x01\x7f\x80\xfe", "\xfe\x80\x7f\x01"},
      {"\xc0\xe1\xe2", "\x3f\x1e\x1d"},  // 1251 Cyrillic
      {"", ""},
      // Longer than one vector register, with 0xFF at both ends.
      {"\xff" + std::string(40, 'a') + "\xff", "\xff" + std::string(40, '\x9e') + "\xff"},
  };
  for (const Case& c : cases) {
    const std::string stored = Transformed(c.text);
    EXPECT_EQ(stored, c.stored) << c.text;
    EXPECT_EQ(stored.find('\0'), std::string::npos) << c.text;
    EXPECT_EQ(Transformed(stored), c.text) << "twice gives the text back";
  }
}

TEST(DegreeWords, TruncateTowardZeroAtOneTenMillionth) {
  struct Case {
    double degrees;
    int32_t word;
  };
  const Case cases[] = {
      {37.61739999, 376173999},  {-12.34567891, -123456789}, {37.75, 377500000},
      {-0.5, -5000000},          {0.00000009, 0},            {-0.00000009, 0},
      {180.0, 1800000000},       {-180.0, -1800000000},      {55.7558, 557558000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDegrees(c.degrees), c.word) << c.degrees;
    EXPECT_NEAR(DecodeDegrees(c.word), c.word / 1e7, 1e-12);
  }
}

TEST(DegreeWords, ADecodedWordSavesAsTheSameWord) {
  // Otherwise every save of an opened map would move its box toward zero.
  for (int32_t start : {-1800000000, -376174000, -1000, 376100000, 1799990000}) {
    for (int32_t w = start; w < start + 20000; ++w) {
      ASSERT_EQ(EncodeDegrees(DecodeDegrees(w)), w);
      ASSERT_NEAR(DecodeDegrees(w), w * 1e-7, 1e-13);
    }
  }
}

TEST(LabelBytes, CountsTheStoredBytesOfTheFirstCountEntries) {
  const std::string longLabel(1100, 'x');
  const RcString labels[] = {RcString("Park"), RcString(""), RcString(longLabel), RcString("tail")};
  EXPECT_EQ(LabelBytes(labels, 2), 5 + 1);
  // A long label counts the 1023 bytes that are stored of it, so that the
  // header word is the size of the block.
  EXPECT_EQ(LabelBytes(labels, 3), 5 + 1 + 1024);
  EXPECT_EQ(LabelBytes(labels, 0), 0);
  EXPECT_EQ(LabelBytes(nullptr, 3), 3) << "absent entries count 1 each";
}

}  // namespace
}  // namespace brinvel
