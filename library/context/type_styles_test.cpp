// Tests of the default style tables and of FindTypeStyle.
#include "context/type_styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "context/table_search.h"

namespace brinvel {
namespace {

// FindTypeStyle's answer, checked against the same search with its probes
// counted.
bool Search(const TypeStyle* table, int count, int32_t code, int* index, int* probes) {
  // counted starts at -2, a value FindInSortedTable never leaves behind, since it writes a row
  // index or -1. Search then holds FindTypeStyle to the same answer and the same index as the
  // counted search.
  int counted = -2;
  const bool found = FindInSortedTable(table, count, code, TypeCodeOf, &counted, probes);
  const bool result = FindTypeStyle(table, count, code, index);
  EXPECT_EQ(result, found) << std::hex << code;
  EXPECT_EQ(*index, counted) << std::hex << code;
  return result;
}

struct TableCase {
  const char* name;
  const TypeStyle* table;
  int count;
  int32_t fallbackCode;
  // This is about log2(count) + 2, rounded down: log2 53 is 5.7, giving 7; log2 104 is 6.7, giving
  // 8; log2 366 is 8.5, giving 10.
  int hitProbeLimit;  // the most probes any row of the table may cost
};

const TableCase kTables[] = {
    {"polylines", PolylineStyles, kPolylineStyleCount, 0x10fff, 7},
    {"polygons", PolygonStyles, kPolygonStyleCount, 0xff, 8},
    {"pois", PoiStyles, kPoiStyleCount, 0xffff, 10},
};

class StyleTableTest : public ::testing::TestWithParam<TableCase> {};

// Each instance is named after its table, so a failure shows as, for example,
// AllTables/StyleTableTest.X/polylines.
INSTANTIATE_TEST_SUITE_P(AllTables, StyleTableTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// The search relies on strictly ascending codes under signed comparison.
TEST_P(StyleTableTest, CodesAscendStrictlyAndEndWithTheFallbackCode) {
  // The bisection compares int32_t values with >, so the order must hold under signed comparison.
  // With a duplicate code, one of its rows would never come back at its own index. The fallback
  // must sit last, because only the first probe ever reaches that row.
  const TableCase& t = GetParam();
  for (int i = 1; i < t.count; ++i) {
    EXPECT_LT(t.table[i - 1].typeCode, t.table[i].typeCode) << "row " << i;
  }
  EXPECT_EQ(t.table[t.count - 1].typeCode, t.fallbackCode);
}

TEST_P(StyleTableTest, EveryRowIsFoundAtItsOwnIndexWithinTheProbeLimit) {
  const TableCase& t = GetParam();
  int worst = 0;
  for (int i = 0; i < t.count; ++i) {
    int index = -1;
    int probes = 0;
    // Every row is searched by its own code: each must come back at its own index, through
    // StyleRowOf too, and the costliest hit must stay within the table's limit.
    ASSERT_TRUE(Search(t.table, t.count, t.table[i].typeCode, &index, &probes)) << i;
    EXPECT_EQ(index, i);
    EXPECT_EQ(StyleRowOf(t.table, t.count, t.table[i].typeCode), i);
    worst = std::max(worst, probes);
  }
  EXPECT_LE(worst, t.hitProbeLimit);
}

TEST_P(StyleTableTest, TheFallbackCodeIsFoundWithOneProbe) {
  const TableCase& t = GetParam();
  int index = -1;
  int probes = 0;
  // The search starts with at set to count - 1, so the fallback code matches before any bisection
  // step.
  ASSERT_TRUE(Search(t.table, t.count, t.fallbackCode, &index, &probes));
  EXPECT_EQ(index, t.count - 1);
  EXPECT_EQ(probes, 1);
}

// Absent codes below the first row, between rows and above the last row.
TEST_P(StyleTableTest, AMissCostsExactlyCountProbesAndFallsBackToTheLastRow) {
  const TableCase& t = GetParam();
  std::vector<int32_t> absent = {INT32_MIN, -1, INT32_MAX, t.fallbackCode + 1};
  for (int i = 1; i < t.count; ++i) {
    // Neighbours a and b with b - a greater than 1 contribute b - 1, which lies strictly between
    // them and so is in no row.
    if (t.table[i].typeCode - t.table[i - 1].typeCode > 1) absent.push_back(t.table[i].typeCode - 1);
  }
  for (int32_t code : absent) {
    int index = -1;
    int probes = 0;
    EXPECT_FALSE(Search(t.table, t.count, code, &index, &probes)) << std::hex << code;
    // A miss runs all count steps. With keys {1, 3, 5} and key 4, the probes go to row 2, then row
    // 1 (mid of 2 and 0), then row 1 again (mid of 2 and 1 is 1). That is three probes, and index
    // ends at 1, inside the table as checked below.
    EXPECT_EQ(probes, t.count) << std::hex << code;
    EXPECT_GE(index, 0);
    EXPECT_LT(index, t.count);
    EXPECT_EQ(StyleRowOf(t.table, t.count, code), t.count - 1) << std::hex << code;
  }
}

TEST(FindTypeStyleTest, ExamplesOfThePolylineAndPolygonTables) {
  int index = -1;
  int probes = 0;
  // 0x10fff is the polyline table's last row, index 52 of 53, so the first probe matches it. 0x4c
  // is absent and costs all 53 probes. 0x99 and 0x2a13 are absent, so StyleRowOf falls back to
  // rows 103 and 365.
  EXPECT_TRUE(Search(PolylineStyles, kPolylineStyleCount, 0x10fff, &index, &probes));
  EXPECT_EQ(index, 52);
  EXPECT_EQ(probes, 1);

  probes = 0;
  EXPECT_FALSE(Search(PolylineStyles, kPolylineStyleCount, 0x4c, &index, &probes));
  EXPECT_EQ(probes, 53);

  EXPECT_EQ(StyleRowOf(PolygonStyles, kPolygonStyleCount, 0x99), 103);
  EXPECT_EQ(StyleRowOf(PolygonStyles, kPolygonStyleCount, 0x4b), 45);
  EXPECT_EQ(StyleRowOf(PoiStyles, kPoiStyleCount, 0x2a13), 365);
}

TEST(FindTypeStyleTest, AnEmptyTableIsNeverRead) {
  int index = 7;
  int probes = 0;
  // With count 0, hi and at start at -1 and the loop never runs. So the null table is not read, no
  // probe is counted, and both searches report -1 as the index.
  EXPECT_FALSE(Search(nullptr, 0, 0x1, &index, &probes));
  EXPECT_EQ(probes, 0);
}

// Rows given field for field.
struct FullRow {
  const TypeStyle* table;
  int count;
  TypeStyle expected;
};

// The initialisers follow TypeStyle's field order: code, two colours as 0x00BBGGRR, width, inner
// width, pen style, minimum level, detail, priority, label on edge, label level, font size and
// weight, italic, underline, label colour and font face. typeName is null here and is not
// compared.
const FullRow kTellingRows[] = {
    {PolylineStyles, kPolylineStyleCount,
     {0x1, 0x2093B7, 0x24BFF2, 8, 6, 0, 1, 0, 7, 1, 8, 5, 200, 1, 0, 0x000000, 0, nullptr}},
    {PolylineStyles, kPolylineStyleCount,
     {0x14, 0x000000, 0xFFFFFF, 3, 1, 1, 3, 0, 4, 1, 8, 5, 200, 0, 0, 0x000000, 0, nullptr}},
    {PolylineStyles, kPolylineStyleCount,
     {0x10fff, 0x0000FF, 0xC0C0C0, 1, 1, 0, 0, 0, 1, 1, 0, 5, 200, 0, 0, 0x000000, 0, nullptr}},
    {PolygonStyles, kPolygonStyleCount,
     {0x1, 0xE2EAED, 0xE2EAED, 1, 1, 0, 8, 0, 1, 0, 7, 5, 200, 1, 0, 0x000000, 0, nullptr}},
    {PolygonStyles, kPolygonStyleCount,
     {0x4a, 0x000000, 0xC0C0C0, 1, 1, 0, 50, 0, 2, 1, 8, 5, 200, 0, 0, 0x000000, 0, nullptr}},
    {PolygonStyles, kPolygonStyleCount,
     {0x4b, 0x000000, 0xC0C0C0, 1, 1, 0, 50, 0, 2, 1, 8, 5, 200, 0, 0, 0x000000, 0, nullptr}},
    {PolygonStyles, kPolygonStyleCount,
     {0x6c, 0xC6C5C2, 0x7F7F7F, 1, 1, 0, 8, 1, 2, 1, 8, 5, 200, 0, 0, 0x000000, 0, nullptr}},
    {PolygonStyles, kPolygonStyleCount,
     {0xff, 0x0000FF, 0xC0C0C0, 1, 1, 0, 0, 0, 2, 1, 0, 5, 200, 0, 0, 0x000000, 0, nullptr}},
    {PoiStyles, kPoiStyleCount,
     {0x100, 0, 0, 47, 1, 0, 1, 0, 1, 0, 0, 10, 700, 0, 1, 0x980B69, 2, nullptr}},
    {PoiStyles, kPoiStyleCount,
     {0x2a00, 0, 0, 21, 1, 0, 8, 0, 1, 0, 7, 8, 200, 0, 0, 0x000000, 0, nullptr}},
    {PoiStyles, kPoiStyleCount,
     {0xffff, 0, 0, 3, 1, 0, 1, 0, 1, 0, 0, 8, 200, 0, 0, 0x000000, 0, nullptr}},
};

TEST(StyleRowsTest, TellingRowsMatchFieldForField) {
  for (const FullRow& r : kTellingRows) {
    const TypeStyle& e = r.expected;
    SCOPED_TRACE(::testing::Message() << std::hex << "code 0x" << e.typeCode);
    int index = -1;
    ASSERT_TRUE(FindTypeStyle(r.table, r.count, e.typeCode, &index));
    const TypeStyle& a = r.table[index];
    // Every field is compared except the code, which the row was found by, and the name; a row
    // found at a wrong index fails here as well.
    EXPECT_EQ(a.color1, e.color1);
    EXPECT_EQ(a.color2, e.color2);
    EXPECT_EQ(a.width, e.width);
    EXPECT_EQ(a.innerWidth, e.innerWidth);
    EXPECT_EQ(a.penStyle, e.penStyle);
    EXPECT_EQ(a.minLevel, e.minLevel);
    EXPECT_EQ(a.detail, e.detail);
    EXPECT_EQ(a.priority, e.priority);
    EXPECT_EQ(a.labelOnEdge, e.labelOnEdge);
    EXPECT_EQ(a.labelLevel, e.labelLevel);
    EXPECT_EQ(a.fontSize, e.fontSize);
    EXPECT_EQ(a.fontWeight, e.fontWeight);
    EXPECT_EQ(a.italic, e.italic);
    EXPECT_EQ(a.underline, e.underline);
    EXPECT_EQ(a.labelColor, e.labelColor);
    EXPECT_EQ(a.fontFace, e.fontFace);
  }
}

TEST(StyleRowsTest, PolylineRowsShareTheirCommonValues) {
  // All 53 polyline rows are checked, so a row with other font values, or with a pen style outside
  // 0, 1, 3 and 4, fails here.
  for (int i = 0; i < kPolylineStyleCount; ++i) {
    const TypeStyle& r = PolylineStyles[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.detail, 0);
    EXPECT_EQ(r.labelOnEdge, 1);
    EXPECT_EQ(r.fontSize, 5);
    EXPECT_EQ(r.fontWeight, 200);
    EXPECT_EQ(r.underline, 0);
    EXPECT_EQ(r.fontFace, 0);
    EXPECT_TRUE(r.penStyle == 0 || r.penStyle == 1 || r.penStyle == 3 || r.penStyle == 4);
    EXPECT_GE(r.width, 1);
    EXPECT_GE(r.innerWidth, 1);
  }
}

TEST(StyleRowsTest, PolygonRowsShareTheirCommonValues) {
  for (int i = 0; i < kPolygonStyleCount; ++i) {
    const TypeStyle& r = PolygonStyles[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.innerWidth, 1);
    EXPECT_EQ(r.penStyle, 0);
    EXPECT_EQ(r.fontSize, 5);
    EXPECT_EQ(r.fontWeight, 200);
    EXPECT_EQ(r.underline, 0);
    EXPECT_EQ(r.fontFace, 0);
    // Priority stays at most 2 in all 104 polygon rows.
    EXPECT_LE(r.priority, 2);
  }
}

TEST(StyleRowsTest, PoiRowsShareTheirCommonValues) {
  for (int i = 0; i < kPoiStyleCount; ++i) {
    const TypeStyle& r = PoiStyles[i];
    SCOPED_TRACE(::testing::Message() << std::hex << "code 0x" << r.typeCode);
    EXPECT_EQ(r.color1, 0u);
    EXPECT_EQ(r.color2, 0u);
    EXPECT_EQ(r.innerWidth, 1);
    EXPECT_EQ(r.penStyle, 0);
    EXPECT_EQ(r.detail, 0);
    EXPECT_EQ(r.priority, 1);
    EXPECT_EQ(r.labelOnEdge, 0);
    EXPECT_LE(r.fontFace, 2);
    const bool big = r.typeCode == 0x100;
    const bool large = r.typeCode == 0x200 || r.typeCode == 0x300 || r.typeCode == 0x400;
    // The font depends on the code. 0x100 takes size 10 and weight 700; 0x200, 0x300 and 0x400
    // take size 9 and weight 400; every other POI row takes size 8 and weight 200.
    EXPECT_EQ(r.fontSize, big ? 10 : large ? 9 : 8);
    EXPECT_EQ(r.fontWeight, big ? 700 : large ? 400 : 200);
  }
}

TEST(StyleRowsTest, ExactlyTheFourteenBuildingLikePolygonTypesAreDetailTypes) {
  const std::set<int32_t> expected = {0x4,  0x5,  0x6,  0x7,  0xa,  0xb,  0xe,
                                      0x13, 0x19, 0x29, 0x6c, 0x6d, 0x6e, 0x6f};
  std::set<int32_t> detail;
  for (const TypeStyle& r : PolygonStyles) {
    if (r.detail == 1) detail.insert(r.typeCode);
    // IsDetailRow tests detail == 1, so detail is also held to 0 or 1, and the detail codes must
    // equal the fourteen listed exactly.
    EXPECT_LE(r.detail, 1);
  }
  EXPECT_EQ(detail, expected);
}

TEST(StyleRowsTest, OnlyTheListedTypesAreNeverDrawn) {
  struct Case {
    const TypeStyle* table;
    int count;
    std::set<int32_t> codes;
  };
  const Case cases[] = {
      {PolylineStyles, kPolylineStyleCount, {0x2b, 0x3d}},
      {PolygonStyles, kPolygonStyleCount, {0x0, 0xd, 0x4a, 0x4b, 0x80}},
      {PoiStyles, kPoiStyleCount, {}},
  };
  for (const Case& c : cases) {
    std::set<int32_t> never;
    for (int i = 0; i < c.count; ++i) {
      // Here a minLevel of 50 marks a row that is never drawn: two polyline codes, five polygon
      // codes and no POI row.
      if (c.table[i].minLevel == 50) never.insert(c.table[i].typeCode);
    }
    EXPECT_EQ(never, c.codes);
  }
}

TEST(StyleRowsTest, PoiMinimumLevelsAreEightExceptTheListedTypes) {
  const std::vector<std::pair<int32_t, int32_t>> exceptions = {
      {0x100, 1},  {0x200, 1},  {0x300, 2},  {0x400, 2},  {0x500, 3},  {0x600, 4},
      {0x700, 5},  {0x800, 5},  {0x900, 5},  {0xa00, 5},  {0xb00, 5},  {0xc00, 5},
      {0xd00, 5},  {0xe00, 5},  {0xf00, 5},  {0x1000, 5}, {0x1100, 5}, {0x1200, 7},
      {0x1400, 1}, {0x1500, 1}, {0x1c00, 7}, {0x1c0a, 3}, {0x1e00, 5}, {0x1f00, 5},
      {0x2f08, 7}, {0x3008, 7}, {0x4b00, 7}, {0x5900, 7}, {0x5901, 7}, {0x5902, 7},
      {0x5905, 7}, {0x6602, 5}, {0x6613, 6}, {0x6614, 6}, {0x6615, 6}, {0x6616, 6},
      {0xf001, 7}, {0xf005, 7}, {0xf007, 7}, {0xf008, 7}, {0xf009, 7}, {0xf00a, 7},
      {0xf801, 7}, {0xffff, 1}};
  std::map<int32_t, int32_t> expected(exceptions.begin(), exceptions.end());
  for (const TypeStyle& r : PoiStyles) {
    auto it = expected.find(r.typeCode);
    // A POI code that is not among the 44 exceptions must have minLevel 8; the map turns each
    // exception's level into a lookup.
    EXPECT_EQ(r.minLevel, it == expected.end() ? 8 : it->second) << std::hex << r.typeCode;
  }
}

// Every icon of the strip shows some POI type, and no row points past it.
TEST(StyleRowsTest, PoiIconIndicesCoverTheWholeStrip) {
  // A POI row's width is the icon index that DrawPoiIcon draws, so it must lie in 0 to 150 for a
  // strip of 151 icons, and each of the 151 must be used by at least one row.
  constexpr int kIcons = 151;
  std::vector<int> uses(kIcons, 0);
  for (const TypeStyle& r : PoiStyles) {
    ASSERT_GE(r.width, 0) << std::hex << r.typeCode;
    ASSERT_LT(r.width, kIcons) << std::hex << r.typeCode;
    ++uses[r.width];
  }
  for (int i = 0; i < kIcons; ++i) EXPECT_GT(uses[i], 0) << "icon " << i;
}

TEST(StyleRowsTest, NamesAreCodePage1251Bytes) {
  struct Case {
    const TypeStyle* table;
    int count;
    int32_t code;
    const char* bytes;
  };
  // The expected names are written as escaped bytes, so the check does not depend on how this
  // source file is encoded.
  const Case cases[] = {
      // "Автомагистраль"
      {PolylineStyles, kPolylineStyleCount, 0x1,
       "\xC0\xE2\xF2\xEE\xEC\xE0\xE3\xE8\xF1\xF2\xF0\xE0\xEB\xFC"},
      // "Фуникулёр": the yo is a byte of its own
      {PolylineStyles, kPolylineStyleCount, 0x41, "\xD4\xF3\xED\xE8\xEA\xF3\xEB\xB8\xF0"},
      // "Городcкая застройка (> 200 т. ж.)" with its Latin c kept
      {PolygonStyles, kPolygonStyleCount, 0x1,
       "\xC3\xEE\xF0\xEE\xE4\x63\xEA\xE0\xFF\x20\xE7\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE0\x20\x28"
       "\x3E\x20\x32\x30\x30\x20\xF2\x2E\x20\xE6\x2E\x29"},
      // "Дилер фирмы Garmin": Latin letters pass unchanged
      {PoiStyles, kPoiStyleCount, 0x2f0f,
       "\xC4\xE8\xEB\xE5\xF0\x20\xF4\xE8\xF0\xEC\xFB\x20\x47\x61\x72\x6D\x69\x6E"},
      // "Неизвестный объект, измините тип"
      {PoiStyles, kPoiStyleCount, 0xffff,
       "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9\x20\xEE\xE1\xFA\xE5\xEA\xF2\x2C\x20\xE8"
       "\xE7\xEC\xE8\xED\xE8\xF2\xE5\x20\xF2\xE8\xEF"},
  };
  for (const Case& c : cases) {
    int index = -1;
    ASSERT_TRUE(FindTypeStyle(c.table, c.count, c.code, &index));
    EXPECT_EQ(std::string(c.table[index].typeName), std::string(c.bytes)) << std::hex << c.code;
  }
}

TEST(StyleRowsTest, EveryRowHasANameOfSingleBytes) {
  for (const TableCase& t : kTables) {
    for (int i = 0; i < t.count; ++i) {
      // Building a std::string from a null pointer is undefined, so the ASSERT ends the test
      // before that can happen.
      ASSERT_NE(t.table[i].typeName, nullptr);
      const std::string name = t.table[i].typeName;
      EXPECT_FALSE(name.empty()) << t.name << " row " << i;
      // UTF-8 Cyrillic would start with 0xD0 or 0xD1 followed by 0x80..0xBF.
      for (size_t k = 0; k + 1 < name.size(); ++k) {
        // The loop stops at the second-to-last byte, so each pair read here is in range, and a
        // one-byte name is never scanned.
        const auto a = static_cast<unsigned char>(name[k]);
        const auto b = static_cast<unsigned char>(name[k + 1]);
        EXPECT_FALSE((a == 0xD0 || a == 0xD1) && b >= 0x80 && b <= 0xBF)
            << t.name << " row " << i << " looks like UTF-8";
      }
    }
  }
}

}  // namespace
}  // namespace brinvel
