// Tests of MapContext construction, AllocateLevelArrays and BuildDisplayRecords.
#include "context/map_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "context/display_walk.h"
#include "context/object_category.h"
#include "context/type_styles.h"
#include "platform/graphics.h"
#include "testing/map_builder.h"

namespace brinvel {
namespace {

// A record of 7 + 2n words with n vertices on a small square.
std::vector<int32_t> Shape(int32_t type, int32_t n) {
  // Seven header words (type, vertex count n, a reserved 0, then the box 10,20 to 11,21) come
  // first, so Shape(0x4b, 4) is 7 + 8 = 15 words, the size the walk steps by.
  std::vector<int32_t> words = {type, n, 0, 10, 20, 11, 21};
  // The vertices cycle through the box corners: i = 0, 1, 2, 3 give (10,20), (11,20), (10,21),
  // (11,21), so every point lies inside the declared box.
  for (int32_t i = 0; i < n; ++i) {
    words.push_back(10 + (i & 1));
    words.push_back(20 + ((i >> 1) & 1));
  }
  return words;
}
// Makes one fixed-size POI record on the point (5, 6); the cases below treat two of them as an
// 18-word stream.
std::vector<int32_t> Poi(int32_t type) { return testing::RecordWords(type, {{5, 6}}); }

// Records are joined end to end with nothing between them, because the walk finds where each
// record starts only from the sizes of the records before it.
std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// count is the object count the map declares, which sizes the label and display arrays; the walk
// checks it against the records it actually finds in words.
struct StreamSpec {
  ObjectCategory category;
  int level;
  std::vector<int32_t> words;
  int32_t count;
};

// A map whose streams hold the given words and counts, which need not agree.
// Every display record starts as styleRow 999, selected 1, so that the tests
// see which records the walk wrote.
std::unique_ptr<MapContext> MakeMap(const std::vector<StreamSpec>& streams, int32_t highest) {
  // Words and counts go to the builder separately, so a case can declare a count that its own
  // records contradict.
  testing::MapBuilder builder;
  for (const StreamSpec& s : streams) builder.Words(s.category, s.level, s.words).Count(s.category, s.level, s.count);
  auto map = builder.Levels(0, highest).Build(testing::DisplayRecords::kAsGiven);
  for (const StreamSpec& s : streams) {
    const CategoryLevel objects = CategoryAt(*map, s.category, s.level);
    // Only indices below count are marked, so a count of 0 or less marks nothing.
    for (int32_t i = 0; i < s.count; ++i) objects.display[i] = DisplayRecord{999, 1, 0, 0, 0, 0, 0};
  }
  return map;
}

TEST(MapContextTest, StartsWithEmptyNamesTheIconListAndNoArrays) {
  // The constructor alone must give a map that later code can treat as empty: null arrays and zero
  // sizes on every level and in every category.
  MapContext map;
  EXPECT_EQ(map.Name, "");
  EXPECT_EQ(map.Copyright, "");
  ASSERT_NE(map.PoiIcons, nullptr);
  EXPECT_EQ(map.PoiIcons->Count(), 151);
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory c : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, c, level);
      EXPECT_EQ(objects.stream, nullptr);
      EXPECT_EQ(objects.display, nullptr);
      EXPECT_EQ(objects.words, 0);
      EXPECT_EQ(objects.count, 0);
    }
    EXPECT_EQ(map.Coverage[level], nullptr);
    EXPECT_EQ(map.CoverageCount[level], 0);
  }
}

// Destroying right after construction frees the icon list and the names,
// and a failed load may destroy a context at any point (ASan/LSan watch).
TEST(MapContextTest, DestroysRightAfterConstructionAndAfterAPartialLoad) {
  delete new MapContext;
  auto map = std::make_unique<MapContext>();
  // These are sizes with no arrays behind them, as a load that failed before AllocateLevelArrays
  // leaves them. Destruction goes by the owned pointers, not by these counts, so it must free
  // nothing extra.
  map->AreaWords[3] = 7;
  map->AreaCount[3] = 1;
  map.reset();
}

TEST(AllocateLevelArraysTest, WordCountsOutsideTheValidRangeGiveNoStream) {
  struct Case {
    int32_t words;
    int32_t kept;
  };
  // kept is the word count expected after allocation. 0x3FFFFFFF equals kMaxStreamWords and is the
  // first value that is too large, while -1 and INT32_MIN take the below-1 branch.
  const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {9, 9}, {0x3FFFFFFF, 0}, {INT32_MAX, 0},
                        {INT32_MIN, 0}};
  for (ObjectCategory c : kAllCategories) {
    for (const Case& k : cases) {
      // A fresh map for each case keeps every other stream at zero words, so only level 4 of one
      // category is under test.
      MapContext map;
      const CategoryLevel objects = CategoryAt(map, c, 4);
      objects.words = k.words;
      AllocateLevelArrays(map);
      SCOPED_TRACE(::testing::Message() << "category " << IndexOf(c) << " words " << k.words);
      EXPECT_EQ(objects.words, k.kept);
      EXPECT_EQ(objects.stream != nullptr, k.kept > 0);
      // Writing the last word lets ASan catch a stream that is shorter than its word count.
      if (k.kept > 0) objects.stream[k.kept - 1] = 1;  // the whole stream is there
    }
  }
}

TEST(AllocateLevelArraysTest, ObjectCountsSizeLabelsDisplaysAndCoverageOnEveryLevel) {
  MapContext map;
  map.LowestLevel = 0;
  map.HighestLevel = 0;  // arrays are made on all ten levels regardless
  map.PoiCount[9] = 2;
  map.AreaCount[9] = 3;
  map.DetailCount[9] = 4;
  map.PolylineCount[9] = 5;
  map.CoverageCount[9] = 6;
  map.PoiCount[8] = -3;  // a count below 1 gives no arrays
  AllocateLevelArrays(map);

  ASSERT_NE(map.PoiLabels[9], nullptr);
  ASSERT_NE(map.PoiDisplay[9], nullptr);
  ASSERT_NE(map.AreaLabels[9], nullptr);
  ASSERT_NE(map.AreaDisplay[9], nullptr);
  ASSERT_NE(map.DetailLabels[9], nullptr);
  ASSERT_NE(map.DetailDescriptions[9], nullptr);
  ASSERT_NE(map.DetailDisplay[9], nullptr);
  ASSERT_NE(map.PolylineLabels[9], nullptr);
  ASSERT_NE(map.PolylineDisplay[9], nullptr);
  ASSERT_NE(map.Coverage[9], nullptr);
  // Labels start empty; the last element of each array is reachable.
  EXPECT_TRUE(map.PoiLabels[9][1].empty());
  EXPECT_TRUE(map.AreaLabels[9][2].empty());
  EXPECT_TRUE(map.DetailLabels[9][3].empty());
  EXPECT_TRUE(map.DetailDescriptions[9][3].empty());
  EXPECT_TRUE(map.PolylineLabels[9][4].empty());
  map.PolylineDisplay[9][4].styleRow = 1;
  map.Coverage[9][5] = 7;

  // Level 8's negative POI count and the zero counts on levels 0 to 7 both leave null pointers.
  EXPECT_EQ(map.PoiLabels[8], nullptr);
  EXPECT_EQ(map.PoiDisplay[8], nullptr);
  for (int level = 0; level < 8; ++level) {
    EXPECT_EQ(map.PoiLabels[level], nullptr);
    EXPECT_EQ(map.AreaDisplay[level], nullptr);
    EXPECT_EQ(map.DetailDescriptions[level], nullptr);
    EXPECT_EQ(map.Coverage[level], nullptr);
  }
}

// Each case is one stream layout plus the refusal BuildDisplayRecords must give for it; highest
// becomes the map's HighestLevel.
struct WalkCase {
  const char* name;
  std::vector<StreamSpec> streams;
  int32_t highest;
  Refusal refusal;
};

// Worked sizes: Shape(t, n) is 7 + 2n words and a POI is 9. So a second area record claiming 3
// vertices needs 13 words where only 11 remain, and a 17-word POI stream leaves 8 words for its
// second POI. Area and polyline streams must hold exactly their count; detail and POI streams may
// hold fewer records but never more. 7 + 2 × INT32_MAX does not fit in 32 bits, yet that record
// must still be refused as overrunning. A highest of 100 walks up to level 9, and -1 walks no
// level.
const WalkCase kWalkCases[] = {
    {"NoObjectsAtAll", {}, 0, Refusal::kNone},
    {"AreaRecordsMatchingTheirCount",
     {{ObjectCategory::Area, 0, Join({Shape(0x4b, 4), Shape(0x99, 1)}), 2}}, 0, Refusal::kNone},
    {"LastAreaRecordClaimsMoreVerticesThanRemain",
     {{ObjectCategory::Area, 0, Join({Shape(0x1, 2), {0x1, 3, 0, 0, 0, 0, 0, 1, 1, 2, 2}}), 2}}, 0, Refusal::kRecordOverrunsStream},
    {"OneAreaRecordMoreThanAreaCount",
     {{ObjectCategory::Area, 0, Join({Shape(0x1, 1), Shape(0x2, 1)}), 1}}, 0, Refusal::kMoreRecordsThanCount},
    {"FewerAreaRecordsThanAreaCount", {{ObjectCategory::Area, 0, Shape(0x1, 1), 2}}, 0, Refusal::kFewerRecordsThanCount},
    {"NegativeVertexCount", {{ObjectCategory::Area, 0, {0x1, -1, 0, 0, 0, 0, 0}, 1}}, 0, Refusal::kNegativeVertexCount},
    {"VertexCountThatOverflowsTheRecordSize",
     {{ObjectCategory::Area, 0, {0x1, INT32_MAX, 0, 0, 0, 0, 0}, 1}}, 0, Refusal::kRecordOverrunsStream},
    {"StreamShorterThanARecordHeader", {{ObjectCategory::Area, 0, {0x1, 0, 0}, 1}}, 0, Refusal::kRecordOverrunsStream},
    {"FewerDetailRecordsThanDetailCount", {{ObjectCategory::Detail, 0, Shape(0x6c, 4), 3}}, 0, Refusal::kNone},
    {"MoreDetailRecordsThanDetailCount",
     {{ObjectCategory::Detail, 0, Join({Shape(0x6c, 1), Shape(0x6c, 1)}), 1}}, 0, Refusal::kMoreRecordsThanCount},
    {"PolylineRecordsMatchingTheirCount",
     {{ObjectCategory::Polyline, 0, Join({Shape(0x1, 2), Shape(0x4c, 3)}), 2}}, 0, Refusal::kNone},
    {"FewerPolylineRecordsThanPolylineCount", {{ObjectCategory::Polyline, 0, Shape(0x1, 2), 2}}, 0, Refusal::kFewerRecordsThanCount},
    {"PoiStreamOf18WordsHoldsTwoPois",
     {{ObjectCategory::Poi, 0, Join({Poi(0x2a00), Poi(0x2a13)}), 2}}, 0, Refusal::kNone},
    {"PoiStreamOf17WordsFails",
     {{ObjectCategory::Poi, 0, {0x2a00, 1, 0, 5, 6, 5, 6, 5, 6, 0x2a00, 1, 0, 5, 6, 5, 6, 5}, 2}}, 0, Refusal::kRecordOverrunsStream},
    {"MorePoisThanPoiCount", {{ObjectCategory::Poi, 0, Join({Poi(0x100), Poi(0x100)}), 1}}, 0, Refusal::kMoreRecordsThanCount},
    {"FewerPoisThanPoiCount", {{ObjectCategory::Poi, 0, Poi(0x100), 2}}, 0, Refusal::kNone},
    {"BrokenLevelAboveHighestLevelIsNotWalked",
     {{ObjectCategory::Area, 0, Shape(0x1, 1), 1}, {ObjectCategory::Area, 1, Shape(0x1, 1), 5}}, 0, Refusal::kNone},
    {"BrokenLevelAtHighestLevelIsWalked",
     {{ObjectCategory::Area, 0, Shape(0x1, 1), 1}, {ObjectCategory::Area, 1, Shape(0x1, 1), 5}}, 1, Refusal::kFewerRecordsThanCount},
    {"BrokenLevelNineUnderAnOutOfRangeHighestLevel", {{ObjectCategory::Poi, 9, Poi(0x100), 0}}, 100, Refusal::kMoreRecordsThanCount},
    {"GoodLevelNineUnderAnOutOfRangeHighestLevel", {{ObjectCategory::Poi, 9, Poi(0x100), 1}}, 100, Refusal::kNone},
    {"NegativeHighestLevelWalksNothing", {{ObjectCategory::Area, 0, Shape(0x1, 1), 9}}, -1, Refusal::kNone},
};

class BuildDisplayRecordsTest : public ::testing::TestWithParam<WalkCase> {};

// The name generator turns each case's name into the parameter name, so every name must be unique
// and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Streams, BuildDisplayRecordsTest, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BuildDisplayRecordsTest, RefusesTheFirstStreamThatDoesNotWalkOutToItsCounts) {
  const WalkCase& c = GetParam();
  auto map = MakeMap(c.streams, c.highest);
  const Status walked = BuildDisplayRecords(*map);
  EXPECT_EQ(walked.refusal, c.refusal);
  // The walk reads only streams held in memory, so even a refusal carries no image offset.
  EXPECT_EQ(walked.offset, Status::kNoOffset);
}

// A reader walks each stream part by part as it fills it: whatever the
// parts, the verdict and the records written are those of one whole walk.
TEST_P(BuildDisplayRecordsTest, AWalkPartByPartEndsAsOneWalk) {
  // The whole walk of an untouched map gives the reference verdict and records.
  const WalkCase& c = GetParam();
  auto whole = MakeMap(c.streams, c.highest);
  const Status walked = BuildDisplayRecords(*whole);
  // Part sizes of 1, 2, 5 and 8 words split headers and vertex pairs at many different places; a
  // part of 5, for example, cuts a 7-word header after its fifth word.
  for (int64_t part : {1, 2, 5, 8}) {
    SCOPED_TRACE(::testing::Message() << "parts of " << part << " words");
    auto map = MakeMap(c.streams, c.highest);
    Status first;
    // This mirrors the level clamp in BuildDisplayRecords, so the part walk covers the same levels
    // as the whole one.
    for (int l = 0; l <= std::min(c.highest, kLevels - 1); ++l) {
      for (ObjectCategory category : kAllCategories) {
        const CategoryLevel objects = CategoryAt(*map, category, l);
        // The words not filled yet read as negative vertex counts: a walk
        // that took them would fail.
        const std::vector<int32_t> words(objects.stream.get(), objects.stream.get() + objects.words);
        std::fill(objects.stream.get(), objects.stream.get() + objects.words, -1);
        DisplayWalk walk(objects, category);
        // Each Advance(filled) tells the walk that words [0, filled) are final. A walk that read
        // beyond filled would meet the -1 words and fail.
        for (int64_t filled = 0; filled < objects.words;) {
          const int64_t next = std::min<int64_t>(filled + part, objects.words);
          std::copy(words.begin() + filled, words.begin() + next, objects.stream.get() + filled);
          filled = next;
          walk.Advance(filled);
        }
        const Status verdict = walk.Finish();
        // Status converts to true on success, so first keeps the earliest refusal, in the same
        // level and category order that BuildDisplayRecords walks.
        if (first && !verdict) first = verdict;
      }
    }
    EXPECT_EQ(first.refusal, walked.refusal);
    // Records on all ten levels are compared up to each count, including streams that were never
    // walked.
    for (int l = 0; l < kLevels; ++l) {
      for (ObjectCategory category : kAllCategories) {
        const ConstCategoryLevel a = CategoryAt(std::as_const(*whole), category, l);
        const ConstCategoryLevel b = CategoryAt(std::as_const(*map), category, l);
        for (int32_t i = 0; i < a.count; ++i) {
          EXPECT_EQ(a.display[i].styleRow, b.display[i].styleRow) << "level " << l << " object " << i;
          EXPECT_EQ(a.display[i].selected, b.display[i].selected) << "level " << l << " object " << i;
        }
      }
    }
  }
}

TEST(DisplayWalkTest, CodesThatShareARememberedSlotEachGetTheirOwnRow) {
  // 0x100 and 0x1 share a slot, and so do 0x2a00 and 0xa; 0x1, 0xa and
  // 0x2a13 are not POI codes and take the fallback row.
  const int32_t codes[] = {0x2a00, 0x2a13, 0xa, 0x2a00, 0x100, 0x1, 0x100, 0x2f0f, 0x2a13, 0x2a00, 0x1, 0xa};
  std::vector<int32_t> words;
  for (int32_t code : codes) {
    const std::vector<int32_t> poi = Poi(code);
    words.insert(words.end(), poi.begin(), poi.end());
  }
  // Twelve 9-word POIs sit in one level-0 stream. The repeats and alternations of codes that share
  // a slot check that a remembered row is used only for the code that set it.
  auto map = MakeMap({{ObjectCategory::Poi, 0, words, int32_t(std::size(codes))}}, 0);
  ASSERT_TRUE(DisplayWalk(CategoryAt(*map, ObjectCategory::Poi, 0), ObjectCategory::Poi).Finish());
  for (size_t i = 0; i < std::size(codes); ++i) {
    // Each row must equal a direct lookup of its code in the POI table.
    EXPECT_EQ(map->PoiDisplay[0][i].styleRow, StyleRowOf(PoiStyles, kPoiStyleCount, codes[i])) << i;
  }
}

TEST(DisplayWalkTest, GathersTheOffsetsOfCoveragePolygons) {
  // The records start at word 0 (15 words), word 15 (9 words) and word 24. Only the first and
  // third have type 0x4b, kCoverageTypeCode, so only their offsets are gathered.
  auto map = MakeMap({{ObjectCategory::Area, 0, Join({Shape(0x4b, 4), Shape(0x1, 1), Shape(0x4b, 2)}), 3}}, 0);
  std::vector<int32_t> starts;
  ASSERT_TRUE(DisplayWalk(CategoryAt(*map, ObjectCategory::Area, 0), ObjectCategory::Area,
                          DisplayWrite::kStyleRowAndSelection, &starts)
                  .Finish());
  EXPECT_EQ(starts, (std::vector<int32_t>{0, 24}));
}

// A loader's fresh display array holds whatever the allocator left: a walk
// that writes whole records leaves none of it, neither in the records it
// takes nor in those after the last one, walked in parts or at once.
TEST(DisplayWalkTest, WholeRecordsLeaveNothingOfWhatTheArrayHeld) {
  // A part of 1 advances word by word. A part of 1000 is longer than either stream, so that walk
  // gets only Advance(0) and finds every record at Finish.
  for (int64_t part : {int64_t(1), int64_t(1000)}) {
    // The detail stream holds two records, 15 + 9 = 24 words, against a count of 4, which leaves
    // two display records past the last record.
    auto map = MakeMap({{ObjectCategory::Detail, 0, Join({Shape(0x6c, 4), Shape(0x13, 1)}), 4},
                        {ObjectCategory::Poi, 0, Poi(0x2a00), 1}},
                       0);
    for (ObjectCategory category : {ObjectCategory::Detail, ObjectCategory::Poi}) {
      const CategoryLevel objects = CategoryAt(*map, category, 0);
      // Every field is filled with junk, standing for what the allocator may leave in an unwritten
      // array.
      std::fill(objects.display.get(), objects.display.get() + objects.count,
                DisplayRecord{999, 1, 1, -5, -6, -7, 1});
      DisplayWalk walk(objects, category, DisplayWrite::kWholeRecord);
      for (int64_t filled = 0; filled < objects.words; filled += part) walk.Advance(filled);
      ASSERT_TRUE(walk.Finish());
    }
    // Rows 58 and the table row for 0x13 come from the two records. The two display records past
    // them must be zeroed entirely, styleRow included.
    const int detailRows[] = {58, StyleRowOf(PolygonStyles, kPolygonStyleCount, 0x13), 0, 0};
    for (int i = 0; i < 4; ++i) {
      const DisplayRecord& d = map->DetailDisplay[0][i];
      EXPECT_EQ(d.styleRow, detailRows[i]) << i;
      EXPECT_EQ(d.selected, 0) << i;
      EXPECT_EQ(d.innerLine, 0) << i;
      EXPECT_EQ(d.labelX, 0) << i;
      EXPECT_EQ(d.labelY, 0) << i;
      EXPECT_EQ(d.labelAngle, 0) << i;
      EXPECT_EQ(d.labelVisible, 0) << i;
    }
    EXPECT_EQ(map->PoiDisplay[0][0].styleRow, 72);
    EXPECT_EQ(map->PoiDisplay[0][0].labelVisible, 0);
  }
}

// Counts that no loader leaves, since AllocateLevelArrays gives every
// positive count its array and turns a negative word count into 0.
TEST(BuildDisplayRecordsDetailTest, RefusesCountsWithoutArraysAndNegativeWordCounts) {
  const struct {
    const char* what;
    void (*damage)(MapContext&);
    Refusal refusal;
  } cases[] = {
      {"stream gone", [](MapContext& m) { m.PolylineStream[0].reset(); }, Refusal::kMissingArray},
      {"display records gone", [](MapContext& m) { m.PolylineDisplay[0].reset(); }, Refusal::kMissingArray},
      {"negative word count", [](MapContext& m) { m.PolylineWords[0] = -11; }, Refusal::kStreamDoesNotWalkOut},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh map whose single 11-word polyline record would otherwise walk out
    // cleanly.
    auto map = MakeMap({{ObjectCategory::Polyline, 0, Shape(0x1, 2), 1}}, 0);
    c.damage(*map);
    EXPECT_EQ(BuildDisplayRecords(*map).refusal, c.refusal) << c.what;
  }
}

TEST(BuildDisplayRecordsDetailTest, WritesStyleRowsAndClearsSelection) {
  // All four categories sit on level 2 with HighestLevel 2; levels 0 and 1 stay empty and are
  // walked with nothing to do.
  auto map = MakeMap({{ObjectCategory::Area, 2, Join({Shape(0x4b, 4), Shape(0xff, 1), Shape(0x99, 1)}), 3},
                      {ObjectCategory::Detail, 2, Shape(0x6c, 4), 1},
                      {ObjectCategory::Polyline, 2, Join({Shape(0x14, 2), Shape(0x4c, 2)}), 2},
                      {ObjectCategory::Poi, 2, Join({Poi(0x2a00), Poi(0x2a13)}), 2}},
                     2);
  // Status converts to true only on success.
  ASSERT_TRUE(BuildDisplayRecords(*map));
  struct Expect {
    ObjectCategory category;
    int index;
    uint16_t row;
  };
  const Expect expects[] = {
      {ObjectCategory::Area, 0, 45},       // 0x4b
      {ObjectCategory::Area, 1, 103},      // 0xff, the fallback row itself
      {ObjectCategory::Area, 2, 103},      // 0x99 is not in the table
      {ObjectCategory::Detail, 0, 58},     // 0x6c
      {ObjectCategory::Polyline, 0, 14},   // 0x14
      {ObjectCategory::Polyline, 1, 52},   // 0x4c is not a polyline type
      {ObjectCategory::Poi, 0, 72},        // 0x2a00
      {ObjectCategory::Poi, 1, 365},       // 0x2a13 is not in the table
  };
  for (const Expect& e : expects) {
    const DisplayRecord& d = CategoryAt(*map, e.category, 2).display[e.index];
    EXPECT_EQ(d.styleRow, e.row) << IndexOf(e.category) << " " << e.index;
    // MakeMap set every selected to 1, so a 0 here shows that the walk cleared it.
    EXPECT_EQ(d.selected, 0);
  }
}

TEST(BuildDisplayRecordsDetailTest, TrailingDetailRecordsKeepTheirContents) {
  // One 15-word detail record faces a count of 3, so display records 1 and 2 have no record in the
  // stream.
  auto map = MakeMap({{ObjectCategory::Detail, 0, Shape(0x6c, 4), 3}}, 0);
  map->DetailDisplay[0][2] = DisplayRecord{77, 1, 1, 5, 6, 7, 1};
  ASSERT_TRUE(BuildDisplayRecords(*map));
  EXPECT_EQ(map->DetailDisplay[0][0].styleRow, 58);
  // Unlike a whole-record walk, BuildDisplayRecords leaves the records past the last one exactly
  // as they were: 999 and 1 from MakeMap, and the custom record after it.
  EXPECT_EQ(map->DetailDisplay[0][1].styleRow, 999);
  EXPECT_EQ(map->DetailDisplay[0][1].selected, 1);
  EXPECT_EQ(map->DetailDisplay[0][2].styleRow, 77);
  EXPECT_EQ(map->DetailDisplay[0][2].labelAngle, 7);
}

// The records before a failure are written; none past the count ever is
// (the display array holds exactly count records, watched by ASan).
TEST(BuildDisplayRecordsDetailTest, AFailedWalkWritesNothingBeyondTheCount) {
  // Three 9-word POIs face a count of 2. The third is found after both display records are
  // written, and it is refused with no write at index 2.
  auto map = MakeMap({{ObjectCategory::Poi, 0, Join({Poi(0x2a00), Poi(0x2a00), Poi(0x2a00)}), 2}}, 0);
  EXPECT_EQ(BuildDisplayRecords(*map).refusal, Refusal::kMoreRecordsThanCount);
  EXPECT_EQ(map->PoiDisplay[0][0].styleRow, 72);
  EXPECT_EQ(map->PoiDisplay[0][1].styleRow, 72);
}

TEST(BuildDisplayRecordsDetailTest, LeavesTheRendererFieldsAlone) {
  auto map = MakeMap({{ObjectCategory::Polyline, 0, Shape(0x1, 3), 1}}, 0);
  // Every renderer field gets a nonzero value, so any write to it would show.
  map->PolylineDisplay[0][0] = DisplayRecord{999, 1, 1, -4, 8, 450, 1};
  ASSERT_TRUE(BuildDisplayRecords(*map));
  const DisplayRecord& d = map->PolylineDisplay[0][0];
  // 0x1 takes row 1 of the polyline table; only styleRow and selected may change.
  EXPECT_EQ(d.styleRow, 1);
  EXPECT_EQ(d.selected, 0);
  EXPECT_EQ(d.innerLine, 1);
  EXPECT_EQ(d.labelX, -4);
  EXPECT_EQ(d.labelY, 8);
  EXPECT_EQ(d.labelAngle, 450);
  EXPECT_EQ(d.labelVisible, 1);
}

}  // namespace
}  // namespace brinvel
