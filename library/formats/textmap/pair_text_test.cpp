// How a coordinate-pair list splits into pairs and widens the map's box.
#include "formats/textmap/pair_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace brinvel {
namespace {

std::vector<std::pair<double, double>> Pairs(const std::string& value) {
  std::vector<std::pair<double, double>> pairs;
  ForEachValidPair(value, [&](double lat, double lon) { pairs.emplace_back(lat, lon); });
  return pairs;
}

TEST(PairSplittingTest, ValidPairsOfOddValues) {
  using P = std::vector<std::pair<double, double>>;
  struct Case {
    std::string value;
    P pairs;
  } cases[] = {
      {"(55.75,37.61),(55.76,37.62)", {{55.75, 37.61}, {55.76, 37.62}}},
      {"(55.75 , 37.61),(x,y),(55.76,37.62)", {{55.75, 37.61}, {55.76, 37.62}}},
      {"(55.75,37.61),", {{55.75, 37.61}}},  // trailing comma: no empty pair
      {"", {}},
      {"(x,y),(a,b)", {}},
      {"(1,2", {{1, 2}}},                      // the last pair needs no ")"
      {"(1,2)(3,4)", {{1, 2}}},                // ")(" does not close: one pair text
      {"(1,2)x,(3,4)", {{1, 2}}},              // ")x," neither: the whole value reads as (1,2)
      {"(1,2) ,(3,4)", {{1, 2}}},
      {"garbage(1,2),more(3,4)", {{1, 2}, {3, 4}}},
      // After an invalid pair the next pair text starts right behind its
      // comma, so a space there is not the "(" that the format needs.
      {"(x,y), (1,2)", {}},
      {"(x,y),(1,2)", {{1, 2}}},
      {"(1,x),2),(3,4)", {{3, 4}}},
      {"(1,2),(3,", {{1, 2}}},
      {"(inf,2),(nan,3),(4,-inf),(5,6)", {{5, 6}}},  // non-finite pairs are no vertices
      {"(1e999,2),(7,8)", {{7, 8}}},
      {"(0x1p1,-0x1p-1)", {{2, -0.5}}},
      {"(-0.5,+.5e1)", {{-0.5, 5}}},
      // A pair must be a point on the earth: latitude strictly between the
      // poles, longitude within -180..180. Other pairs are invalid like
      // non-finite ones, so the text behind their comma is the next pair text.
      {"(255.75,37.61),(55.75,37.61)", {{55.75, 37.61}}},
      {"(90,37),(-90,37),(89.5,180),(-89.5,-180)", {{89.5, 180}, {-89.5, -180}}},
      {"(1e15,2),(3,180.0000001),(3,-181),(-90.0,0),(0,0)", {{0, 0}}},
      {"(89.99999999999999,-179.99999999999999)", {{89.99999999999999, -179.99999999999999}}},
      {"(91,1), (2,3)", {}},  // as for "(x,y), (1,2)": " (2,3)" is no pair text
  };
  for (const Case& c : cases) EXPECT_EQ(Pairs(c.value), c.pairs) << c.value;
}

TEST(PairSplittingTest, PairTextKeepsAtMost1023Characters) {
  // The first number fills the kept text: the second is cut off, no pair.
  const std::string long_first = "(" + std::string(1020, '1') + ",2)";
  EXPECT_TRUE(Pairs(long_first).empty());
  // 1022 kept characters still hold both numbers.
  const std::string fits = "(" + std::string(1017, ' ') + "1,2)";
  ASSERT_EQ(fits.size(), 1022u);
  EXPECT_EQ(Pairs(fits), (std::vector<std::pair<double, double>>{{1, 2}}));
  // A long invalid pair does not hide the pair behind it.
  EXPECT_EQ(Pairs(long_first + ",(3,4)"), (std::vector<std::pair<double, double>>{{3, 4}}));
}

// The splitting rule written the plain way, one character at a time with a
// 1024-byte pair buffer and sscanf, as the reference for the fast splitter.
std::vector<std::pair<double, double>> ReferencePairs(const std::string& value) {
  std::vector<std::pair<double, double>> pairs;
  char text[1024];
  size_t length = 0;
  bool collecting = false;
  auto close = [&] {
    text[length] = '\0';
    double lat = 0, lon = 0;
    if (length > 0 && std::sscanf(text, "(%lf ,%lf)", &lat, &lon) == 2 && lat > -90 && lat < 90 && lon >= -180 &&
        lon <= 180) {
      pairs.emplace_back(lat, lon);
      collecting = false;
    }
    length = 0;
  };
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '(') collecting = true;
    if (collecting && length < 1023) text[length++] = value[i];
    if (value[i] == ')' && i + 1 < value.size() && value[i + 1] == ',') {
      close();
      ++i;  // the comma is passed over
    }
  }
  close();
  return pairs;
}

TEST(PairSplittingTest, RandomValuesSplitLikeTheReference) {
  const char* const pieces[] = {"(", ")", ",", "),", "(55.75", "37.61", " ", "-", "1e3", "x", "0x1p2",
                                "inf", ".", "(1,2)", "(55.75123,37.61845)", ",(", "),(", "nan", "\t",
                                "90", "-90", "180", "-180.5", "(255.75,37.61)", "1e15"};
  std::mt19937 random(99);
  for (int i = 0; i < 100000; ++i) {
    std::string value;
    const int count = static_cast<int>(random() % 12);
    for (int j = 0; j < count; ++j) value += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    ASSERT_EQ(Pairs(value), ReferencePairs(value)) << value;
  }
}

TEST(ParseDataBoundsTest, FirstValidPairOfTheFileSetsTheBox) {
  bool first = true;
  double south = 99, west = 99, north = 99, east = 99;
  EXPECT_EQ(ParseDataBounds("(x,y)", &first, &south, &west, &north, &east), 0);
  EXPECT_TRUE(first);
  EXPECT_EQ(south, 99);  // untouched until a valid pair

  EXPECT_EQ(ParseDataBounds("(55.75,37.61),(55.70,37.70)", &first, &south, &west, &north, &east), 2);
  EXPECT_FALSE(first);
  EXPECT_EQ(south, 55.70);
  EXPECT_EQ(north, 55.75);
  EXPECT_EQ(west, 37.61);
  EXPECT_EQ(east, 37.70);

  EXPECT_EQ(ParseDataBounds("(10,-5)", &first, &south, &west, &north, &east), 1);
  EXPECT_EQ(south, 10);
  EXPECT_EQ(west, -5);
  EXPECT_EQ(north, 55.75);
  EXPECT_EQ(east, 37.70);
}

// Lines of plainly written pairs, as map writers print them, take a fast
// path for their box: it must give the box and count that the pair-by-pair
// walk gives, and read nothing behind the value (each value is copied to a
// buffer of its own length, where AddressSanitizer sees any read behind it).
TEST(ParseDataBoundsTest, PlainlyWrittenLinesGiveTheBoxOfThePairByPairWalk) {
  std::mt19937 random(7);
  auto number = [&](int whole, int fraction, bool negative) {
    std::string text = negative ? "-" : "";
    for (int i = 0; i < whole; ++i) text += char('0' + (i == 0 && whole > 1 ? 1 + random() % 8 : random() % 10));
    text += '.';
    for (int i = 0; i < fraction; ++i) text += char('0' + random() % 10);
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    const int pairs = 1 + static_cast<int>(random() % 6);
    // One layout for the whole line mostly, another now and then.
    int lat_fraction = 1 + static_cast<int>(random() % 14);
    int lon_fraction = 1 + static_cast<int>(random() % 14);
    std::string value;
    for (int j = 0; j < pairs; ++j) {
      if (random() % 4 == 0) lat_fraction = 1 + static_cast<int>(random() % 14);
      if (random() % 4 == 0) lon_fraction = 1 + static_cast<int>(random() % 14);
      value += "(" + number(1 + static_cast<int>(random() % 2), lat_fraction, random() % 3 == 0) + "," +
               number(1 + static_cast<int>(random() % 3), lon_fraction, random() % 3 == 0) + ")";
      if (j + 1 < pairs || random() % 2 == 0) value += ",";
    }
    const std::unique_ptr<char[]> exact(new char[value.size()]);
    std::memcpy(exact.get(), value.data(), value.size());
    bool first = true;
    double south = 0, west = 0, north = 0, east = 0;
    const int32_t count = ParseDataBounds(std::string_view(exact.get(), value.size()), &first, &south, &west, &north, &east);

    int32_t expected_count = 0;
    double s = 0, w = 0, n = 0, e = 0;
    ForEachValidPair(value, [&](double latitude, double longitude) {
      if (expected_count++ == 0) {
        s = n = latitude;
        w = e = longitude;
      }
      w = std::min(w, longitude);
      e = std::max(e, longitude);
      s = std::min(s, latitude);
      n = std::max(n, latitude);
    });
    ASSERT_EQ(count, expected_count) << value;
    if (count > 0) {
      ASSERT_EQ(south, s) << value;
      ASSERT_EQ(west, w) << value;
      ASSERT_EQ(north, n) << value;
      ASSERT_EQ(east, e) << value;
    }
  }
}

}  // namespace
}  // namespace brinvel
