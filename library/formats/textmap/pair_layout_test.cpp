// The layout of a plainly written pair: which pairs match a learnt layout,
// and the value of its numbers against the C library's sscanf.
#include "formats/textmap/pair_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace brinvel {
namespace {

// The text in a heap block of exactly its size, so that AddressSanitizer
// reports any read past its end.
struct ExactText {
  explicit ExactText(const std::string& text) : bytes(new char[text.size()]), size(text.size()) {
    std::memcpy(bytes.get(), text.data(), text.size());
  }
  const char* begin() const { return bytes.get(); }
  const char* end() const { return bytes.get() + size; }
  std::unique_ptr<char[]> bytes;
  size_t size;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A number of the layout's form: sign, whole digits, ".", fraction digits.
std::string Number(std::mt19937& random, int whole, int fraction, bool negative) {
  std::string text = negative ? "-" : "";
  // Leading zeros are common in fractions and allowed in the whole part.
  for (int i = 0; i < whole + fraction; ++i) {
    if (i == whole) text += '.';
    text += static_cast<char>('0' + random() % 10);
  }
  return text;
}

// Learns the layout of pair, which must be plain, and expects its numbers
// to read bit for bit as sscanf reads them.
void ExpectValuesLikeSscanf(const std::string& pair) {
  // Padding behind the pair gives the words their reach.
  const ExactText text(pair + std::string(PairLayout::kMaxReach, '('));
  PairLayout layout;
  ASSERT_TRUE(layout.Learn(text.begin(), text.end())) << pair;
  ASSERT_LE(layout.reach(), static_cast<int>(text.size));
  ASSERT_TRUE(layout.Matches(text.begin())) << pair;
  double want_lat = 0, want_lon = 0;
  ASSERT_EQ(std::sscanf(pair.c_str(), "(%lf,%lf)", &want_lat, &want_lon), 2);
  EXPECT_TRUE(SameBits(PairLayout::Value(text.begin(), layout.latitude()), want_lat)) << pair;
  EXPECT_TRUE(SameBits(PairLayout::Value(text.begin(), layout.longitude()), want_lon)) << pair;
}

TEST(PairLayoutTest, ValuesReadAsSscanfReadsThem) {
  std::mt19937 random(4711);
  // Every split of 2 to 15 digits around the point, with either sign, as
  // either number of the pair: one word per number up to 7 digits, two
  // words from 8.
  for (int digits = 2; digits <= 15; ++digits) {
    for (int whole = 1; whole < digits; ++whole) {
      for (int i = 0; i < 60; ++i) {
        const std::string number = Number(random, whole, digits - whole, random() % 2);
        ExpectValuesLikeSscanf("(" + number + ",1.5),");
        ExpectValuesLikeSscanf("(-2.25," + number + "),");
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(PairLayoutTest, ExtremeValuesOfEachWidth) {
  const char* const pairs[] = {
      "(0.0,-0.0),",           "(-0.000,0.0000001),",    "(9.9,-99.99),",
      "(00000000.1,1.0),",     "(99999999.9,-9.9999999),", "(1234567.8,0.1234567),",
      "(99999999999999.9,-1.5),", "(-0.99999999999999,1.5),", "(1.5,0.00000000000001),",
      "(900719925474.099,1.5),", "(90.0,180.0),",          "(55.74708,37.60015),",
  };
  for (const char* pair : pairs) ExpectValuesLikeSscanf(pair);
}

TEST(PairLayoutTest, LearnsOnlyPlainPairs) {
  struct Case {
    const char* text;
    bool learnt;
  } cases[] = {
      {"(55.74708,37.60015),", true},   {"(-5.5,-37.6),", true},
      {"(55.74708,37.60015)", false},   {"(55.74708,37.60015)),", false},
      {"(+55.7,37.6),", false},         {"( 55.7,37.6),", false},
      {"(55.7 ,37.6),", false},         {"(55,37.6),", false},
      {"(55.,37.6),", false},           {"(.5,37.6),", false},
      {"(55.7,37.6e1),", false},        {"(1234567890123456.7,1.5),", false},
      {"(1.2345678901234567,1.5),", false},  // 17 digits: beyond the exact reading
      {"(55.7,37.6)x", false},          {"(5.5,3.6", false},
  };
  for (const Case& c : cases) {
    const ExactText text(c.text);
    PairLayout layout;
    EXPECT_EQ(layout.Learn(text.begin(), text.end()), c.learnt) << c.text;
    EXPECT_EQ(layout.learned(), c.learnt) << c.text;
  }
}

TEST(PairLayoutTest, MatchesPairsOfTheSameLayoutOnly) {
  const std::string learnt = "(55.74708,-37.60015),";
  const std::string padding(PairLayout::kMaxReach, '(');
  PairLayout layout;
  const ExactText first(learnt + padding);
  ASSERT_TRUE(layout.Learn(first.begin(), first.end()));
  struct Case {
    const char* text;
    bool matches;
  } cases[] = {
      {"(00.00000,-99.99999),", true},  {"(55.74708,37.60015),", false},  {"(55.7470,-37.600150),", false},
      {"(55.74708,-37.60015)(", false}, {"(55.7470x,-37.60015),", false}, {"(55.74708,-37.6001/),", false},
      {"(55.74708,-37.60015,,", false}, {"(55.74708,-37.6001\xb5),", false}, {"(55:74708,-37.60015),", false},
  };
  for (const Case& c : cases) {
    const ExactText text(c.text + padding);
    EXPECT_EQ(layout.Matches(text.begin()), c.matches) << c.text;
  }
}

}  // namespace
}  // namespace brinvel
