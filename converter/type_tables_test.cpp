// The converter's type tables and FindTypeIndex.
#include "type_tables.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <string>

#include "context/type_styles.h"

namespace brinvel {
namespace {

TEST(TypeTables, HoldTheDefaultRowsInAscendingCodeOrder) {
  // The counts are checked before the loops below so that a table of the wrong size stops the test
  // instead of reading past its end.
  ASSERT_EQ(LineTypeCount, 53);
  ASSERT_EQ(PolygonTypeCount, 104);
  for (const auto& [table, count] : {std::pair{LineTypeTable, LineTypeCount},
                                     std::pair{PolygonTypeTable, PolygonTypeCount}}) {
    // Strictly rising codes also rule out duplicates, so each code has exactly one row, which the
    // search tests below depend on.
    for (int32_t i = 1; i < count; ++i) EXPECT_LT(table[i - 1].Code, table[i].Code) << i;
  }
  // Sampled rows: the first rows, rows at each end of the gap in the line codes (0x49 then
  // 0x10f13), and the catch-all row that ends each table.
  const struct {
    const TypePriority* table;
    int32_t row;
    int32_t code;
    int32_t priority;
    const char* name;
  } rows[] = {
      {LineTypeTable, 0, 0x0, 1, "Дорога"},
      {LineTypeTable, 1, 0x1, 7, "Автомагистраль"},
      {LineTypeTable, 12, 0xc, 8, "Круговое движение"},
      {LineTypeTable, 49, 0x49, 1, "Полоса движения"},
      {LineTypeTable, 50, 0x10f13, 4, "Железная дорога"},
      {LineTypeTable, 51, 0x10f14, 4, "Трамвайная линия"},
      {LineTypeTable, 52, 0x10fff, 1, "Неизвестный объект, измените тип"},
      {PolygonTypeTable, 0, 0x0, 2, "Непонятка"},
      {PolygonTypeTable, 45, 0x4b, 2, "Область покрытия карты"},
      {PolygonTypeTable, 62, 0x70, 0, "Область черного цвета"},
      {PolygonTypeTable, 102, 0x98, 2, "Газон"},
      {PolygonTypeTable, 103, 0xff, 2, "Неизвестный тип, измените тип"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.table[r.row].Code, r.code) << r.row;
    EXPECT_EQ(r.table[r.row].Priority, r.priority) << r.row;
    EXPECT_EQ(std::string(r.table[r.row].Name), r.name) << r.row;
  }
}

TEST(FindTypeIndex, FindsEveryCodeOfBothTablesAtItsRow) {
  for (const auto& [table, count] : {std::pair{LineTypeTable, LineTypeCount},
                                     std::pair{PolygonTypeTable, PolygonTypeCount}}) {
    for (int32_t row = 0; row < count; ++row) {
      // Starting at -1 makes a search that never writes the index fail the row check.
      int32_t index = -1;
      EXPECT_TRUE(FindTypeIndex(table, count, table[row].Code, index)) << row;
      EXPECT_EQ(index, row);
    }
  }
}

TEST(FindTypeIndex, MissesCodesTheTableLacks) {
  const struct {
    const TypePriority* table;
    int32_t count;
    int32_t code;
  } cases[] = {
      {LineTypeTable, LineTypeCount, 0x4a},       {LineTypeTable, LineTypeCount, 0xd},
      {LineTypeTable, LineTypeCount, 0x10f12},    {LineTypeTable, LineTypeCount, 0x20000},
      {LineTypeTable, LineTypeCount, -1},         {LineTypeTable, LineTypeCount, INT32_MIN},
      {PolygonTypeTable, PolygonTypeCount, 0x99}, {PolygonTypeTable, PolygonTypeCount, 0x10f13},
      {PolygonTypeTable, PolygonTypeCount, 0x1b}, {PolygonTypeTable, PolygonTypeCount, INT32_MAX},
  };
  for (const auto& c : cases) {
    int32_t index = 0;
    EXPECT_FALSE(FindTypeIndex(c.table, c.count, c.code, index)) << c.code;
    // On a miss the index is the last row probed, so it must still lie in [0, count).
    EXPECT_GE(index, 0);
    EXPECT_LT(index, c.count);
  }
  int32_t index = 0;
  EXPECT_FALSE(FindTypeIndex(LineTypeTable, 0, 0x0, index));  // an empty table probes nothing
}

TEST(FindTypeIndex, ComparesCodesAsSignedNumbers) {
  // Mixes negative and positive codes: an unsigned comparison would put INT32_MIN and -5 after
  // INT32_MAX, break the order and make the search miss these rows.
  TypePriority table[] = {{INT32_MIN, 0, ""}, {-5, 0, ""}, {0, 0, ""}, {7, 0, ""},
                          {INT32_MAX, 0, ""}};
  for (int32_t row = 0; row < 5; ++row) {
    int32_t index = -1;
    EXPECT_TRUE(FindTypeIndex(table, 5, table[row].Code, index)) << row;
    EXPECT_EQ(index, row);
  }
}

// The converter keeps its own copy of the library's rows: the same codes,
// default priorities and names, but for the polygon catch-all's name.
TEST(TypeTables, MatchTheLibrarysStyleTablesRowForRow) {
  // The library's names are windows-1251 bytes; they are decoded so they can be compared with the
  // UTF-8 names in the converter's tables.
  QStringDecoder cp1251("windows-1251");
  ASSERT_TRUE(cp1251.isValid());
  const struct {
    const TypePriority* ours;
    int32_t count;
    const TypeStyle* library;
    int libraryCount;
  } tables[] = {{LineTypeTable, LineTypeCount, PolylineStyles, kPolylineStyleCount},
                {PolygonTypeTable, PolygonTypeCount, PolygonStyles, kPolygonStyleCount}};
  for (const auto& t : tables) {
    // Equal counts let the same index i address a row in both tables.
    ASSERT_EQ(t.count, t.libraryCount);
    for (int32_t i = 0; i < t.count; ++i) {
      EXPECT_EQ(t.ours[i].Code, t.library[i].typeCode) << i;
      EXPECT_EQ(t.ours[i].Priority, t.library[i].priority) << i;
      const QString libraryName = cp1251.decode(QByteArray(t.library[i].typeName));
      // The library's last polygon row is spelled differently from the converter's row, so it is
      // checked against its own text.
      if (t.ours == PolygonTypeTable && i == t.count - 1) {
        EXPECT_EQ(libraryName, QStringLiteral("Неизвестный тип, измините тип"));
      } else {
        EXPECT_EQ(QString::fromUtf8(t.ours[i].Name), libraryName) << i;
      }
    }
  }
}

}  // namespace
}  // namespace brinvel
