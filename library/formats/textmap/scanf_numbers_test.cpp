// Differential tests: the number readers against the C library's sscanf on
// tables of odd texts and on seeded random texts.
#include "formats/textmap/scanf_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace brinvel {
namespace {

// Compares bit for bit, so 0.0 and -0.0 differ and the sign of a zero read from "(-0,-0.0)" must
// match; two NaNs count as equal whatever their sign or payload bits.
bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectPairLikeSscanf(const std::string& text) {
  // Both sides start from the same value. Only the fields that sscanf reports as converted are
  // compared below, so an untouched output is never checked.
  double want_lat = 1234.5, want_lon = 1234.5;
  // The space before the comma matches any run of whitespace, even none, and %lf skips leading
  // whitespace itself. The closing parenthesis comes after both conversions, so it never changes
  // the count. Input that ends before the first conversion, as "" or "(", gives EOF (-1), and
  // ScanPairFormat must return that too.
  int want = std::sscanf(text.c_str(), "(%lf ,%lf)", &want_lat, &want_lon);
  double lat = 1234.5, lon = 1234.5;
  int got = ScanPairFormat(text.data(), text.size(), &lat, &lon);
  // A count mismatch ends this helper; the callers' HasFatalFailure checks then end their loops.
  ASSERT_EQ(got, want) << "text [" << text << "]";
  if (want >= 1) {
    EXPECT_TRUE(SameDouble(lat, want_lat)) << "text [" << text << "] " << lat;
  }
  if (want >= 2) {
    EXPECT_TRUE(SameDouble(lon, want_lon)) << "text [" << text << "] " << lon;
  }
}

// Edge texts: signs, hex floats, infinity and NaN spellings, underflow and overflow, long
// mantissas, whitespace kinds, high bytes, and truncated or trailing text.
const char* const kOddPairTexts[] = {
    "(55.75,37.61)", "(55.75 , 37.61)", "( 55.75,37.61)", "(55.75 ,37.61", "(55.75,37.61",
    "(55.75,", "(55.75", "(", "", "x", " (1,2)", "(1 2)", "(1;2)", "(,2)", "(1,)",
    "(-55.75,+37.61)", "(+-1,2)", "(--1,2)", "(-,2)", "(+,2)", "(-", "(1,-", "(.5,5.)",
    "(.,1)", "(-.5,-.5e1)", "(1e5,2E-3)", "(1e,2)", "(1e+,2)", "(1e-x,2)", "(1.5e3.5,2)",
    "(1..2,3)", "(1.2.3,4)", "(1e5e5,2)", "(0x1p3,0X1.8P-1)", "(0x,1)", "(0x.,1)",
    "(0xg,1)", "(-0x1,2)", "(0x1.fffffffffffffp1023,1)", "(0x1p,2)", "(0x1p-,2)",
    "(0x1e,2)", "(0xE.ep2,1)", "(00x1,2)", "(0,0)", "(-0,-0.0)", "(inf,1)", "(INF,1)",
    "(infinity,1)", "(Infinit,1)", "(infx,1)", "(in,1)", "(i,1)", "(nan,1)", "(NaN(1),2)",
    "(-nan,1)", "(na,1)", "(1,inf)", "(1,nan)", "(1e400,2)", "(1e-400,2)", "(4.9e-324,1)",
    "(2.4703282292062327e-324,1)", "(1.7976931348623157e308,1)", "(1.7976931348623159e308,1)",
    "(55.7512345678901234567,37.1)", "(123456789012345678901234567890,1)",
    "(0.000000000000000000000000123,1)", "(9007199254740993,1)", "(1\t,\v2)", "(1\n,\f2)",
    "(1 ,  2)", "(1,2)x", "(1,2),(3,4)", "(1,2)),", "((1,2)", "(1,,2)", "(1 , , 2)",
    "(55,75,37,61)", "(55.75\xa0,37.61)", "(\xa0" "1,2)", "(1,2\xff)", "(1.)", "(1.,2.)",
    "(0.1,0.2)", "(0.3,1e23)", "(1e22,1e-22)", "(123456789012345,0.123456789012345)",
    "(1234567890123456,0.1234567890123456)", "(000000000000000001,2)",
};

TEST(ScanPairFormatTest, OddTextsReadAsSscanfReadsThem) {
  for (const char* text : kOddPairTexts) ExpectPairLikeSscanf(text);
}

// Random texts from the characters that matter to the pair format, so that
// combinations nobody listed are compared too.
TEST(ScanPairFormatTest, RandomTextsReadAsSscanfReadsThem) {
  // '.', '+', '-' and ',' appear twice, so they are drawn twice as often as the other characters.
  const std::string alphabet = "0123456789..eE+-+-xXpPaAfFnNiItTyY(),, \t";
  // A fixed seed makes every run build the same texts, so a failure repeats.
  std::mt19937 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    std::string text = "(";
    // Each text has 0 to 13 characters after the opening parenthesis.
    int length = static_cast<int>(random() % 14);
    for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
    ExpectPairLikeSscanf(text);
    // Stops at the first count mismatch instead of reporting up to 200000 of them.
    if (HasFatalFailure()) return;
  }
}

TEST(ScanPairFormatTest, CoordinateTextsReadAsSscanfReadsThem) {
  std::mt19937 random(7);
  char text[64];
  for (int i = 0; i < 100000; ++i) {
    int decimals = static_cast<int>(random() % 12);
    // random() / max() lies in [0, 1], so latitude spans [-90, 90] and longitude [-180, 180].
    double lat = (static_cast<double>(random()) / random.max()) * 180.0 - 90.0;
    double lon = (static_cast<double>(random()) / random.max()) * 360.0 - 180.0;
    // Latitude gets 0 to 11 decimals and longitude 3 more; with decimals 2 the text looks like
    // "(12.34,-56.789)".
    std::snprintf(text, sizeof text, "(%.*f,%.*f)", decimals, lat, decimals + 3, lon);
    ExpectPairLikeSscanf(text);
    if (HasFatalFailure()) return;
  }
}

// The length passed ends the text just as the zero byte ends sscanf's input.
TEST(ScanPairFormatTest, StopsAtTheEndOfItsRangeLikeAtAZeroByte) {
  const std::string text = "(55.75,37.61)";
  double lat = 0, lon = 0;
  // Nine bytes cut the second number to "37", which still converts.
  EXPECT_EQ(ScanPairFormat(text.data(), 9, &lat, &lon), 2);  // "(55.75,37"
  EXPECT_EQ(lon, 37.0);
  // Seven bytes end the text right after the comma, so only the first value converts.
  EXPECT_EQ(ScanPairFormat(text.data(), 7, &lat, &lon), 1);  // "(55.75,"
}

TEST(ScanTypeFormatTest, ReadsAsSscanfReadsThem) {
  const char* const texts[] = {
      "0x1e", "0x1E", "0X1E", "1E", "0x", "0", "", "0x0", "0x0x1e", "0x0X1e", "0x 1e",
      "0x+1e", "0x-1", "0x-", "0x+", "0xg", "0x1g", "0xffffffff", "0x100000000",
      "0x123456789abcdef01", "0x-123456789abcdef01", "0x0000000000000000000000001",
      "0x4b  ", "0x4b;comment", "0x\t4b", "0x00x", "0x10f13", "x1e", " 0x1e", "0x--1",
      "0x-0x10", "0xFFFFFFFFFFFFFFFF", "0x10000000000000000",
  };
  for (const char* text : texts) {
    unsigned want_code = 77, got_code = 77;
    // The literal "0x" must match exactly. %x then takes its own optional sign and 0x prefix, so
    // "0x0x1e" still converts.
    int want = std::sscanf(text, "0x%x", &want_code);
    // strlen gives the whole text up to its zero byte, the same input sscanf sees.
    int got = ScanTypeFormat(text, std::strlen(text), &got_code);
    EXPECT_EQ(got, want) << "text [" << text << "]";
    if (want == 1) {
      EXPECT_EQ(got_code, want_code) << "text [" << text << "]";
    }
  }
}

// Each text is read once as %d into int32_t and once as %u into uint32_t.
TEST(ScanDecimalTest, IntegersReadAsSscanfReadsThem) {
  const char* const texts[] = {
      "4", "-4", "+4", " 4", "\t-17x", "", " ", "-", "+", "x", "0x10", "007", "2147483647",
      "2147483648", "4294967296", "4294967297", "-2147483649", "9223372036854775807",
      "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
      "99999999999999999999999", "-99999999999999999999999", "18", "27", "1e3", "-0",
  };
  for (const char* text : texts) {
    int want_signed = 77;
    int want = std::sscanf(text, "%d", &want_signed);
    // The range ends before the zero byte, matching sscanf's view of the text.
    CharRange in{text, text + std::strlen(text)};
    int32_t got_signed = 77;
    ScanStatus status = ScanDecimal(in, &got_signed);
    // Maps ScanStatus onto sscanf's return values: converted is 1, a match failure is 0, and any
    // other status is -1 (EOF), as for "" and " ".
    EXPECT_EQ(status == ScanStatus::kConverted ? 1 : status == ScanStatus::kMatchFailure ? 0 : -1,
              want)
        << "%d text [" << text << "]";
    if (want == 1) {
      EXPECT_EQ(got_signed, want_signed) << "%d text [" << text << "]";
    }

    unsigned want_unsigned = 77;
    want = std::sscanf(text, "%u", &want_unsigned);
    in = CharRange{text, text + std::strlen(text)};
    uint32_t got_unsigned = 77;
    status = ScanUnsignedDecimal(in, &got_unsigned);
    EXPECT_EQ(status == ScanStatus::kConverted ? 1 : status == ScanStatus::kMatchFailure ? 0 : -1,
              want)
        << "%u text [" << text << "]";
    if (want == 1) {
      EXPECT_EQ(got_unsigned, want_unsigned) << "%u text [" << text << "]";
    }
  }
}

}  // namespace
}  // namespace brinvel
