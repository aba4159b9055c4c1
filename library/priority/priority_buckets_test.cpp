// Tests of building, searching and summing the priority bucket tables, on
// small style tables of their own.
#include "priority/priority_buckets.h"

#include <gtest/gtest.h>

#include <vector>

namespace brinvel {
namespace {

// The two style bytes the bucket build reads; in these cases a detail byte of 1 marks a row that
// the build leaves out.
struct Row {
  uint8_t priority;
  uint8_t detail;
};

// Each row gets its own type code, counting up from 0x10, and every other field stays zero, so
// rows differ only in the priority and detail bytes.
std::vector<TypeStyle> MakeStyles(const std::vector<Row>& rows) {
  std::vector<TypeStyle> styles;
  int32_t code = 0x10;
  for (const Row& row : rows) {
    TypeStyle style{};
    style.typeCode = code++;
    style.priority = row.priority;
    style.detail = row.detail;
    styles.push_back(style);
  }
  return styles;
}

// Ten level tables filled with garbage that the build must clear.
struct LevelTables {
  std::vector<PriorityBucket> storage[kLevels];
  PriorityBucket* tables[kLevels];
  // Every entry starts as {77, 5, 6, 7, 8}. An entry the build does not clear then shows up as a
  // nonzero size or start, or as the stray priority 77.
  explicit LevelTables(int entries) {
    for (int level = 0; level < kLevels; ++level) {
      storage[level].assign(entries, PriorityBucket{77, 5, 6, 7, 8});
      tables[level] = storage[level].data();
    }
  }
};

// Each case checks the returned count, the ascending priorities on all ten levels, and zeroed
// sizes and starts on every entry.
TEST(BuildPriorityBuckets, DistinctPrioritiesOfNonDetailRowsAscending) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<uint8_t> expected;
  };
  // "last row detail" covers the build seeding its low and high from the last row that is not a
  // detail row. "byte extremes" shows the priorities compared as unsigned bytes, so 255 sorts
  // last.
  const Case cases[] = {
      {"mixed order with repeats", {{2, 0}, {0, 0}, {1, 0}, {2, 0}, {1, 0}}, {0, 1, 2}},
      {"detail rows left out", {{7, 1}, {1, 0}, {4, 1}, {3, 0}, {0, 1}}, {1, 3}},
      {"last row detail", {{5, 0}, {2, 0}, {9, 1}}, {2, 5}},
      {"one priority", {{6, 0}, {6, 0}, {6, 0}}, {6}},
      {"byte extremes compared unsigned", {{255, 0}, {0, 0}, {128, 0}}, {0, 128, 255}},
      {"one row", {{42, 0}}, {42}},
      {"every row detail", {{1, 1}, {2, 1}}, {}},
      {"default polyline priorities", {{1, 0}, {7, 0}, {6, 0}, {4, 0}, {5, 0}, {3, 0}, {2, 0}, {8, 0}},
       {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    const std::vector<TypeStyle> styles = MakeStyles(c.rows);
    LevelTables tables(static_cast<int>(styles.size()));
    const int count = BuildPriorityBuckets(tables.tables, styles.data(), static_cast<int>(styles.size()));
    // With every row a detail row, the build itself returns 0. Only BucketSet in the sort raises
    // that to one bucket.
    ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.what;
    for (int level = 0; level < kLevels; ++level) {
      for (int e = 0; e < count; ++e) {
        const PriorityBucket& bucket = tables.tables[level][e];
        EXPECT_EQ(bucket.priority, c.expected[e]) << c.what << " level " << level;
      }
      // Runs over the whole table, past count, because the build clears every entry before it
      // writes the priorities.
      for (int e = 0; e < static_cast<int>(styles.size()); ++e) {
        const PriorityBucket& bucket = tables.tables[level][e];
        EXPECT_EQ(bucket.wordCount, 0) << c.what;
        EXPECT_EQ(bucket.objectCount, 0) << c.what;
        EXPECT_EQ(bucket.firstOffset, 0) << c.what;
        EXPECT_EQ(bucket.firstIndex, 0) << c.what;
      }
    }
  }
}

// A table with only the priorities set, in the order given; the search expects them ascending.
std::vector<PriorityBucket> Entries(const std::vector<uint8_t>& priorities) {
  std::vector<PriorityBucket> table;
  for (uint8_t p : priorities) table.push_back(PriorityBucket{p, 0, 0, 0, 0});
  return table;
}

// Index starts at -5, so a search that never writes it fails. The tables cover sizes 1, 2, 3 and
// 8, with a table of spread-out values besides.
TEST(FindPriorityBucket, FindsEveryPresentPriority) {
  const std::vector<std::vector<uint8_t>> tables = {
      {5}, {0, 1}, {0, 1, 2}, {1, 2, 3, 4, 5, 6, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 3, 17, 40, 200, 255}};
  for (const auto& priorities : tables) {
    const std::vector<PriorityBucket> table = Entries(priorities);
    for (int e = 0; e < static_cast<int>(table.size()); ++e) {
      int index = -5;
      EXPECT_TRUE(FindPriorityBucket(table.data(), static_cast<int>(table.size()), priorities[e], &index));
      EXPECT_EQ(index, e);
    }
  }
}

// On a miss the index is the last middle entry probed, not an insertion point. For example, 10 in
// the gap table ends at index 6, not 8.
TEST(FindPriorityBucket, MissEndsAtTheLastMiddleEntry) {
  struct Case {
    std::vector<uint8_t> priorities;
    int priority;
    int index;
  };
  // The probe value is compared with the byte widened to int. So 256 and -1 miss, where a wrapped
  // byte would have matched 0 or 255.
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 8, 9}, 7, 5},  // the gap left by raising 7 to 9
      {{1, 2, 3, 4, 5, 6, 8, 9}, 0, 0},
      {{1, 2, 3, 4, 5, 6, 8, 9}, 10, 6},
      {{0, 1, 2}, 3, 1},
      {{0, 128, 255}, 256, 1},  // compared zero-extended: 256 is not 0
      {{0, 128, 255}, -1, 0},   // and -1 is not 255
      {{4}, 3, 0},
  };
  for (const Case& c : cases) {
    const std::vector<PriorityBucket> table = Entries(c.priorities);
    int index = -5;
    EXPECT_FALSE(FindPriorityBucket(table.data(), static_cast<int>(table.size()), c.priority, &index))
        << c.priority;
    EXPECT_EQ(index, c.index) << c.priority;
  }
}

// Each level gets its own sizes in entry 0 (11 * level words, level objects), so a sum that mixed
// levels would show. The preset starts of 99 must all be overwritten, entry 0's included.
TEST(PriorityPrefixSums, SizesBecomeStartsOnEveryLevel) {
  LevelTables tables(4);
  for (int level = 0; level < kLevels; ++level) {
    PriorityBucket* t = tables.tables[level];
    t[0] = {0, 11 * level, level, 99, 99};
    t[1] = {1, 0, 0, 99, 99};
    t[2] = {2, 25, 2, 99, 99};
    t[3] = {3, 9, 1, 99, 99};
  }
  PriorityPrefixSums(tables.tables, 4);
  for (int level = 0; level < kLevels; ++level) {
    const PriorityBucket* t = tables.tables[level];
    // Entry e starts at the sum of the sizes before it; the last entry's own 9 words are never
    // added. On level 2: 0, 22, 22, then 22 + 0 + 25 = 47.
    const int32_t offsets[] = {0, 11 * level, 11 * level, 11 * level + 25};
    const int32_t indices[] = {0, level, level, level + 2};
    for (int e = 0; e < 4; ++e) {
      EXPECT_EQ(t[e].firstOffset, offsets[e]) << level << " " << e;
      EXPECT_EQ(t[e].firstIndex, indices[e]) << level << " " << e;
    }
  }
}

}  // namespace
}  // namespace brinvel
