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

// Lines as map writers print them: runs of pairs of one layout, with the
// odd pair that breaks the run, and lines that end on any byte of a pair.
std::string PlainishLine(std::mt19937& random) {
  auto number = [&](int whole, int fraction) {
    std::string text;
    const int sign = static_cast<int>(random() % 8);
    if (sign == 0) text += '-';
    if (sign == 1 && random() % 4 == 0) text += '+';
    for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + (i == 0 && whole == 2 ? 1 + random() % 8 : random() % 10));
    if (fraction >= 0) text += '.';
    for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  int whole = 1 + static_cast<int>(random() % 3);
  int fraction = static_cast<int>(random() % 16);
  std::string line;
  const int pairs = 1 + static_cast<int>(random() % 40);
  for (int i = 0; i < pairs; ++i) {
    if (random() % 10 == 0) {  // the layout changes
      whole = 1 + static_cast<int>(random() % 3);
      fraction = static_cast<int>(random() % 16) - (random() % 20 == 0 ? 1 : 0);
    }
    std::string pair = "(" + number(whole, fraction) + "," + number(whole, fraction) + ")";
    switch (random() % 40) {
      case 0: pair.insert(1 + random() % (pair.size() - 1), 1, " ,x)e-0+"[random() % 8]); break;
      case 1: pair = "(" + number(whole, fraction) + "e1," + number(1, 2) + ")"; break;
      case 2: pair = "(" + number(3, 1) + "9," + number(3, 1) + ")"; break;  // off the earth
      case 3: pair.pop_back(); break;
      default: break;
    }
    line += pair;
    if (i + 1 < pairs) line += random() % 30 == 0 ? ", " : ",";
  }
  switch (random() % 4) {
    case 0: line += ","; break;
    case 1: line.resize(random() % (line.size() + 1)); break;  // cut anywhere
    default: break;
  }
  return line;
}

// The valid pairs of the reference splitter through ForEachValidPair's box rule.
struct ReferenceBox {
  int32_t count = 0;
  double south = 0, west = 0, north = 0, east = 0;
};

ReferenceBox BoxOf(const std::vector<std::pair<double, double>>& pairs) {
  ReferenceBox box;
  for (const auto& [lat, lon] : pairs) {
    if (box.count++ == 0) {
      box.south = box.north = lat;
      box.west = box.east = lon;
    }
    if (lon < box.west) box.west = lon;
    if (lon > box.east) box.east = lon;
    if (lat < box.south) box.south = lat;
    if (lat > box.north) box.north = lat;
  }
  return box;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Both readers over lines in blocks of exactly their size (AddressSanitizer
// sees any read past a line's end), with one layout carried from line to
// line as the passes carry it.
TEST(PairSplittingTest, PlainlyWrittenLinesReadLikeTheReference) {
  std::mt19937 random(31337);
  PairLayout pairs_layout, bounds_layout;
  for (int i = 0; i < 30000; ++i) {
    const std::string line = PlainishLine(random);
    std::unique_ptr<char[]> exact(new char[line.size()]);
    std::memcpy(exact.get(), line.data(), line.size());
    const std::string_view value(exact.get(), line.size());
    const std::vector<std::pair<double, double>> want = ReferencePairs(line);

    std::vector<std::pair<double, double>> got;
    ForEachValidPair(value, pairs_layout, [&](double lat, double lon) { got.emplace_back(lat, lon); });
    ASSERT_EQ(got.size(), want.size()) << line;
    for (size_t j = 0; j < got.size(); ++j) {
      ASSERT_TRUE(SameBits(got[j].first, want[j].first) && SameBits(got[j].second, want[j].second))
          << line << " pair " << j;
    }

    const ReferenceBox box = BoxOf(want);
    ScanBox bounds;
    ASSERT_EQ(ParseDataBounds(value, bounds_layout, bounds), box.count) << line;
    if (box.count == 0) continue;
    EXPECT_TRUE(SameBits(bounds.south, box.south) && SameBits(bounds.west, box.west) &&
                SameBits(bounds.north, box.north) && SameBits(bounds.east, box.east))
        << line;
  }
}

TEST(ParseDataBoundsTest, FirstValidPairOfTheFileSetsTheBox) {
  PairLayout layout;
  ScanBox box{.first = true, .south = 99, .west = 99, .north = 99, .east = 99};
  EXPECT_EQ(ParseDataBounds("(x,y)", layout, box), 0);
  EXPECT_TRUE(box.first);
  EXPECT_EQ(box.south, 99);  // untouched until a valid pair

  EXPECT_EQ(ParseDataBounds("(55.75,37.61),(55.70,37.70)", layout, box), 2);
  EXPECT_FALSE(box.first);
  EXPECT_EQ(box.south, 55.70);
  EXPECT_EQ(box.north, 55.75);
  EXPECT_EQ(box.west, 37.61);
  EXPECT_EQ(box.east, 37.70);

  EXPECT_EQ(ParseDataBounds("(10,-5)", layout, box), 1);
  EXPECT_EQ(box.south, 10);
  EXPECT_EQ(box.west, -5);
  EXPECT_EQ(box.north, 55.75);
  EXPECT_EQ(box.east, 37.70);
}

}  // namespace
}  // namespace brinvel
