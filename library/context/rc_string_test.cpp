// Tests of the reference-counted label string: sharing, and assignment from
// text that lies inside the string being assigned.
#include "context/rc_string.h"

#include <gtest/gtest.h>

#include <string>

namespace brinvel {
namespace {

TEST(RcStringTest, CopiesShareTheirBytesAndOutliveTheOriginal) {
  RcString copy;
  {
    RcString label("Lenina 5");
    copy = label;
    EXPECT_EQ(label.c_str(), copy.c_str());
    EXPECT_EQ(copy.use_count(), 2);
  }
  EXPECT_EQ(copy.use_count(), 1);
  EXPECT_EQ(copy.view(), "Lenina 5");
}

TEST(RcStringTest, EmptyTextHoldsNothing) {
  RcString label("x");
  label = std::string_view();
  EXPECT_TRUE(label.empty());
  EXPECT_EQ(label.use_count(), 0);
  EXPECT_STREQ(label.c_str(), "");
}

TEST(RcStringTest, AFilledStringHoldsWhatWasWrittenAndIsTerminated) {
  const RcString made = RcString::Filled(5, [](char* bytes) {
    for (int i = 0; i < 5; ++i) bytes[i] = char('a' + i);
  });
  EXPECT_EQ(made.view(), "abcde");
  EXPECT_EQ(made.c_str()[5], '\0');
  EXPECT_EQ(made.use_count(), 1);
  bool called = false;
  const RcString none = RcString::Filled(0, [&](char*) { called = true; });
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.use_count(), 0);
  EXPECT_FALSE(called) << "an empty string has no bytes to fill";
}

// Text taken from the string's own bytes must be copied before the old bytes
// are let go, whether the string is their only holder or shares them.
TEST(RcStringTest, AssigningTextFromItsOwnBytesKeepsTheText) {
  struct Case {
    const char* name;
    size_t offset;
    size_t length;
    bool shared;
    const char* expected;
  };
  const Case cases[] = {
      {"whole, sole holder", 0, 12, false, "Sadovaya 12a"},
      {"tail, sole holder", 9, 3, false, "12a"},
      {"head, shared", 0, 8, true, "Sadovaya"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RcString label(std::string_view("Sadovaya 12a"));
    RcString other;
    if (c.shared) other = label;
    label = label.view().substr(c.offset, c.length);
    EXPECT_EQ(label.view(), c.expected);
    EXPECT_EQ(label.use_count(), 1);
    if (c.shared) {
      EXPECT_EQ(other.view(), "Sadovaya 12a");
    }
  }
}

}  // namespace
}  // namespace brinvel
