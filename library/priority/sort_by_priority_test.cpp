// Tests of re-sorting an open map by the current priorities: order, labels,
// coverage offsets, counts above the level range, and damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "context/record_cursor.h"
#include "context/style_exports.h"
#include "priority/priority_buckets.h"
#include "priority/sort_by_priority.h"
#include "testing/failing_allocator.h"
#include "testing/map_builder.h"
#include "testing/style_tables_guard.h"

namespace brinvel {
namespace {

// One object of a test stream; the reserved word holds garbage on purpose.
struct Object {
  int32_t code;
  std::vector<int32_t> vertices;  // x, y pairs
  std::string label;
  // Ends up as the third header word. The sort writes 0 there, so a nonzero default shows that the
  // word was rewritten.
  int32_t reserved = 0x5A5A;
};

// Each object becomes a seven-word header (code, vertex count, reserved word, then minX, minY,
// maxX, maxY) followed by its x, y pairs. The box is seeded from the first pair, so every object
// needs at least one vertex.
std::vector<int32_t> Encode(const std::vector<Object>& objects) {
  std::vector<int32_t> words;
  for (const Object& o : objects) {
    const int32_t n = static_cast<int32_t>(o.vertices.size() / 2);
    int32_t minX = o.vertices[0], minY = o.vertices[1], maxX = minX, maxY = minY;
    for (int32_t v = 0; v < n; ++v) {
      minX = std::min(minX, o.vertices[2 * v]);
      maxX = std::max(maxX, o.vertices[2 * v]);
      minY = std::min(minY, o.vertices[2 * v + 1]);
      maxY = std::max(maxY, o.vertices[2 * v + 1]);
    }
    words.insert(words.end(), {o.code, n, o.reserved, minX, minY, maxX, maxY});
    words.insert(words.end(), o.vertices.begin(), o.vertices.end());
  }
  return words;
}

// The objects laid out as given, reserved word included; areas of the
// coverage type are listed as coverage.
void AddAreas(testing::MapBuilder& map, int level, const std::vector<Object>& objects) {
  for (const Object& o : objects) map.Record(ObjectCategory::Area, level, Encode({o}), o.label);
}
void AddPolylines(testing::MapBuilder& map, int level, const std::vector<Object>& objects) {
  for (const Object& o : objects) map.Record(ObjectCategory::Polyline, level, Encode({o}), o.label);
}

// The objects of a stream as they now stand, reserved word included.
std::vector<Object> Decode(const int32_t* stream, int32_t words, const RcString* labels) {
  std::vector<Object> objects;
  RecordCursor records(stream, words, RecordShape::Counted);
  RecordStep step;
  while ((step = records.Next()) == RecordStep::Record) {
    const ObjectRecord& r = records.record();
    const int32_t* end = r.vertices() + 2 * r.vertexCount;
    // The label is looked up by the record's index in the stream. The arrays are parallel, so this
    // checks that labels moved with their records.
    Object o{r.typeCode(), std::vector<int32_t>(r.vertices(), end), labels[r.index].str(), r.words[kWordReserved]};
    // Encoding the decoded object again must give back the stored words. This also checks that the
    // stored bounding box still fits the vertices.
    EXPECT_EQ(Encode({o}), std::vector<int32_t>(r.words, end)) << "box of " << r.index;
    objects.push_back(o);
  }
  // A walk that stops on damage rather than at the end fails the test.
  EXPECT_EQ(step, RecordStep::End);
  return objects;
}

std::vector<Object> Areas(const MapContext& map, int level) {
  // Uses the level's current word count, so after a sort only the new totals are decoded.
  return Decode(map.AreaStream[level].get(), map.AreaWords[level], map.AreaLabels[level].get());
}
std::vector<Object> Polylines(const MapContext& map, int level) {
  return Decode(map.PolylineStream[level].get(), map.PolylineWords[level], map.PolylineLabels[level].get());
}

std::vector<std::string> LabelsOf(const std::vector<Object>& objects) {
  std::vector<std::string> labels;
  for (const Object& o : objects) labels.push_back(o.label);
  return labels;
}

// Priorities are library-wide: every test starts from and returns to the
// defaults. A test's map has levels 0 to 9 unless it says otherwise.
class SortByPriorityTest : public ::testing::Test {
 protected:
  // Tests that call Levels themselves replace this range.
  void SetUp() override { builder_.Levels(0, 9); }
  // Changes the library-wide style row; the tables_ guard member puts the default tables back.
  static void SetLinePriority(int32_t code, uint8_t priority) { testing::PolylineRow(code).priority = priority; }
  std::unique_ptr<MapContext> Build() const { return builder_.Build(testing::DisplayRecords::kAsGiven); }

  testing::StyleTablesGuard tables_;
  testing::MapBuilder builder_;
};

// Default polygon priorities: 0x70 is 0, 0x1 is 1, 0x9, 0x4a, 0x4b and the
// fallback 0xff are 2. Default polyline priorities: 0x0 1, 0x14 4, 0x2 6, 0x1 7, 0xc 8.
TEST_F(SortByPriorityTest, AreaPolygonsComeOutInPriorityOrderWithTheirLabels) {
  // Default priorities are 0x9 at 2, 0x70 at 0, 0x1 at 1 and 0x4a at 2. The sorted order is
  // therefore black, town, pier, second, with pier ahead of second because equal priorities keep
  // their input order.
  AddAreas(builder_, 2, {{0x9, {5, 5, 9, 1, 7, 8}, "pier"},
                         {0x70, {1, 2, 3, 4}, "black"},
                         {0x1, {10, 10, 20, 10, 20, 20, 10, 20}, "town"},
                         {0x4a, {0, 0, 1, 1, 2, 0}, "second"}});
  auto map = Build();
  ASSERT_TRUE(SortByPriority(*map));
  const std::vector<Object> areas = Areas(*map, 2);
  ASSERT_EQ(areas.size(), 4u);
  EXPECT_EQ(LabelsOf(areas), (std::vector<std::string>{"black", "town", "pier", "second"}));
  EXPECT_EQ(areas[0].code, 0x70);
  EXPECT_EQ(areas[1].vertices, (std::vector<int32_t>{10, 10, 20, 10, 20, 20, 10, 20}));
  EXPECT_EQ(areas[2].vertices, (std::vector<int32_t>{5, 5, 9, 1, 7, 8}));
  // Each record came in with 0x5A5A there.
  for (const Object& o : areas) EXPECT_EQ(o.reserved, 0) << o.label;
  // Four 7-word headers plus 2 words for each of the 3 + 2 + 4 + 3 vertices: 28 + 24 = 52.
  EXPECT_EQ(map->AreaWords[2], 4 * 7 + 2 * (3 + 2 + 4 + 3));
  EXPECT_EQ(map->AreaCount[2], 4);
  const int32_t rows[] = {StyleRowOf(PolygonStyles, kPolygonStyleCount, 0x70),
                          StyleRowOf(PolygonStyles, kPolygonStyleCount, 0x1),
                          StyleRowOf(PolygonStyles, kPolygonStyleCount, 0x9),
                          StyleRowOf(PolygonStyles, kPolygonStyleCount, 0x4a)};
  // The display records follow the new order, each holding the style row of its record's type.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(map->AreaDisplay[2][i].styleRow, rows[i]) << i;
}

TEST_F(SortByPriorityTest, RaisedPolylineTypeFollowsAllOthers) {
  int32_t raised = 9;
  // Raises 0x1 from its default 7 to 9, above every other polyline type.
  ASSERT_EQ(PrioritySetGet(0x1, raised, kKindPolyline, 1), 1);
  // Priorities are road 1, highway 6, roundabout 8, then both motorways at 9, which keep their
  // input order.
  AddPolylines(builder_, 0, {{0x1, {0, 0, 5, 5}, "motorway a"},
                             {0xc, {1, 1, 2, 2}, "roundabout"},
                             {0x0, {3, 3, 4, 4}, "road"},
                             {0x1, {6, 6, 7, 7, 8, 8}, "motorway b"},
                             {0x2, {9, 9, 10, 10}, "highway"}});
  auto map = Build();
  ASSERT_TRUE(SortByPriority(*map));
  EXPECT_EQ(LabelsOf(Polylines(*map, 0)),
            (std::vector<std::string>{"road", "highway", "roundabout", "motorway a", "motorway b"}));

  // Rebuilds the tables from the changed style rows. Priority 7 is gone and 9 is new, which gives
  // the gap table that MissEndsAtTheLastMiddleEntry searches.
  std::vector<PriorityBucket> storage[kLevels];
  PriorityBucket* tables[kLevels];
  for (int level = 0; level < kLevels; ++level) {
    storage[level].resize(kPolylineStyleCount);
    tables[level] = storage[level].data();
  }
  const int count = BuildPriorityBuckets(tables, PolylineStyles, kPolylineStyleCount);
  ASSERT_EQ(count, 8);
  const uint8_t expected[] = {1, 2, 3, 4, 5, 6, 8, 9};
  // Only level 9 is checked; the build gives every level the same priorities.
  for (int e = 0; e < count; ++e) EXPECT_EQ(tables[9][e].priority, expected[e]);
}

TEST_F(SortByPriorityTest, OnePriorityForAllPolylinesKeepsTheirOrder) {
  // Every row is set to 3, so whichever row a type code falls to, including the unlisted 0x7777,
  // shares one priority and the input order stands.
  for (const TypeStyle& s : PolylineStyles) SetLinePriority(s.typeCode, 3);
  const std::vector<Object> lines = {{0xc, {1, 1, 2, 2}, "c"},
                                     {0x0, {3, 3, 4, 4}, "0"},
                                     {0x7777, {5, 5, 6, 6}, "unknown"},
                                     {0x1, {0, 0, 5, 5}, "1"}};
  AddPolylines(builder_, 4, lines);
  auto map = Build();
  ASSERT_TRUE(SortByPriority(*map));
  EXPECT_EQ(LabelsOf(Polylines(*map, 4)), LabelsOf(lines));
}

TEST_F(SortByPriorityTest, CoverageListsTheNewOffsetsInStreamOrder) {
  AddAreas(builder_, 1, {{0x4b, {0, 0, 9, 0, 9, 9}, "cover a"},
                         {0x1, {1, 1, 2, 2, 3, 1}, "town"},
                         {0x4b, {0, 0, 5, 5, 0, 5, 1, 1}, "cover b"},
                         {0x70, {4, 4, 5, 5}, "black"}});
  auto map = Build();
  // The builder lists both 0x4b areas as coverage before the sort.
  ASSERT_EQ(map->CoverageCount[1], 2);
  ASSERT_TRUE(SortByPriority(*map));
  // black (7 + 4 words), town (7 + 6), then the two coverage polygons.
  EXPECT_EQ(LabelsOf(Areas(*map, 1)), (std::vector<std::string>{"black", "town", "cover a", "cover b"}));
  ASSERT_EQ(map->CoverageCount[1], 2);
  // The coverage offsets are rewritten in placement order. Cover a takes 7 + 6 words, so cover b
  // starts 13 words after it.
  EXPECT_EQ(map->Coverage[1][0], 24);
  EXPECT_EQ(map->Coverage[1][1], 24 + 13);
  // Each offset points at the type word of a coverage record.
  EXPECT_EQ(map->AreaStream[1][24], kCoverageTypeCode);
  EXPECT_EQ(map->AreaStream[1][37], kCoverageTypeCode);
}

TEST_F(SortByPriorityTest, LevelsAboveTheHighestGetNoObjects) {
  // Replaces the fixture's range, so levels 4 to 9 lie above the highest level and are neither
  // checked nor walked.
  builder_.Levels(0, 3);
  AddAreas(builder_, 3, {{0x1, {1, 1, 2, 2, 3, 1}, "kept"}});
  for (int level = 4; level < kLevels; ++level) {
    AddAreas(builder_, level, {{0x4b, {1, 1, 2, 2, 3, 1}, "stray"}});
    AddPolylines(builder_, level, {{0x0, {1, 1, 2, 2}, "stray"}});
  }
  auto map = Build();
  ASSERT_TRUE(SortByPriority(*map));
  EXPECT_EQ(map->AreaCount[3], 1);
  // One record with three vertices: 7 + 2 * 3 = 13 words.
  EXPECT_EQ(map->AreaWords[3], 13);
  // Levels past the walked range have their word and object counts set to 0. Their stray coverage
  // polygons leave a coverage count of 0 as well, since the sort zeroes every level's count first.
  for (int level = 4; level < kLevels; ++level) {
    EXPECT_EQ(map->AreaWords[level], 0) << level;
    EXPECT_EQ(map->AreaCount[level], 0) << level;
    EXPECT_EQ(map->PolylineWords[level], 0) << level;
    EXPECT_EQ(map->PolylineCount[level], 0) << level;
    EXPECT_EQ(map->CoverageCount[level], 0) << level;
  }
}

TEST_F(SortByPriorityTest, DetailPolygonsAndPoisAreNotTouched) {
  const int32_t detail[] = {0x6c, 1, 0x77, 0, 0, 0, 0, 0, 0};
  const int32_t poi[] = {0x2a00, 1, 0x66, 3, 4, 3, 4, 3, 4};
  builder_.Record(ObjectCategory::Detail, 0, {std::begin(detail), std::end(detail)}, "12")
      .Record(ObjectCategory::Poi, 0, {std::begin(poi), std::end(poi)});
  AddAreas(builder_, 0, {{0x9, {1, 1, 2, 2, 3, 1}, "pier"}, {0x70, {1, 1, 2, 2}, "black"}});
  auto map = Build();
  ASSERT_TRUE(SortByPriority(*map));
  // Compared word for word with the reserved words included. The sort zeroes the reserved word of
  // each record it places, so an untouched word shows the stream was not rewritten.
  EXPECT_TRUE(std::equal(std::begin(detail), std::end(detail), map->DetailStream[0].get()));
  EXPECT_TRUE(std::equal(std::begin(poi), std::end(poi), map->PoiStream[0].get()));
  EXPECT_EQ(map->DetailLabels[0][0].str(), "12");
  EXPECT_EQ(LabelsOf(Areas(*map, 0)), (std::vector<std::string>{"black", "pier"}));
}

TEST_F(SortByPriorityTest, MapWithoutObjectsPassesUnchanged) {
  // A lowest level above the highest, with no objects anywhere: the sort still succeeds, and every
  // total stays 0.
  auto map = builder_.Levels(100, 0).Build();
  EXPECT_TRUE(SortByPriority(*map));
  for (int level = 0; level < kLevels; ++level) {
    EXPECT_EQ(map->AreaWords[level], 0);
    EXPECT_EQ(map->PolylineCount[level], 0);
  }
}

// Streams that break the storage invariants: refused with the reason,
// nothing changed.
TEST_F(SortByPriorityTest, DamagedStreamsAreRefusedWithoutChange) {
  struct Case {
    const char* what;
    void (*damage)(MapContext&);
    Refusal why;
  };
  const Case cases[] = {
      {"negative vertex count", [](MapContext& m) { m.AreaStream[5][1] = -1; }, Refusal::kNegativeVertexCount},
      {"vertex count past the stream", [](MapContext& m) { m.AreaStream[5][1] = 1000000000; },
       Refusal::kRecordOverrunsStream},
      {"stream shorter than its records", [](MapContext& m) { m.AreaWords[5] -= 1; }, Refusal::kRecordOverrunsStream},
      {"header cut short", [](MapContext& m) { m.AreaWords[5] = 3; }, Refusal::kRecordOverrunsStream},
      {"more records than counted", [](MapContext& m) { m.AreaCount[5] -= 1; }, Refusal::kMoreRecordsThanCount},
      {"fewer records than counted", [](MapContext& m) { m.PolylineCount[5] += 1; }, Refusal::kFewerRecordsThanCount},
      {"coverage count too small", [](MapContext& m) { m.CoverageCount[5] = 0; }, Refusal::kCoverageCountDiffers},
      {"coverage count too large", [](MapContext& m) { m.CoverageCount[5] = 3; }, Refusal::kCoverageCountDiffers},
      {"coverage list missing", [](MapContext& m) { m.Coverage[5].reset(); }, Refusal::kMissingArray},
      {"labels missing", [](MapContext& m) { m.AreaLabels[5].reset(); }, Refusal::kMissingArray},
      {"display records missing", [](MapContext& m) { m.PolylineDisplay[5].reset(); }, Refusal::kMissingArray},
      {"stream missing", [](MapContext& m) { m.PolylineStream[5].reset(); }, Refusal::kMissingArray},
      {"negative word count", [](MapContext& m) { m.AreaWords[5] = -7; }, Refusal::kStreamDoesNotWalkOut},
  };
  // Level 5 holds three areas of 3, 2 and 1 vertices (13 + 11 + 9 = 33 words) and two polylines.
  // One of the areas is a coverage polygon, so the coverage count is 1.
  testing::MapBuilder builder;
  AddAreas(builder, 5, {{0x9, {1, 1, 2, 2, 3, 1}, "pier"}, {0x4b, {1, 1, 2, 2}, "cover"}, {0x70, {1, 1}, "black"}});
  AddPolylines(builder, 5, {{0x1, {0, 0, 5, 5}, "motorway"}, {0x0, {3, 3, 4, 4}, "road"}});
  builder.Levels(0, 5);
  for (const Case& c : cases) {
    // A fresh map for each case, so damage never carries over from one case to the next.
    const std::unique_ptr<MapContext> built = builder.Build(testing::DisplayRecords::kAsGiven);
    MapContext& map = *built;
    c.damage(map);
    // The snapshot is taken after the damage, so the checks show that the refused sort changed
    // nothing further.
    const int32_t areaWords = map.AreaWords[5];
    const int32_t lineCount = map.PolylineCount[5];
    const int32_t coverageCount = map.CoverageCount[5];
    // The first 33 words are the whole undamaged area stream; the buffer keeps that size even when
    // a case lowers the word count.
    const std::vector<int32_t> stream(map.AreaStream[5].get(), map.AreaStream[5].get() + 33);
    EXPECT_EQ(SortByPriority(map).refusal, c.why) << c.what;
    EXPECT_EQ(map.AreaWords[5], areaWords) << c.what;
    EXPECT_EQ(map.PolylineCount[5], lineCount) << c.what;
    EXPECT_EQ(map.CoverageCount[5], coverageCount) << c.what;
    EXPECT_EQ(std::vector<int32_t>(map.AreaStream[5].get(), map.AreaStream[5].get() + 33), stream) << c.what;
  }
}

// The detail polygon and POI streams keep their order, so they are not
// checked before the sort; the closing walk of the display records finds
// their damage, once the sorted streams are in place.
TEST_F(SortByPriorityTest, DamageOutsideTheSortedStreamsIsReportedAfterTheSort) {
  testing::MapBuilder builder;
  AddAreas(builder, 2, {{0x9, {1, 1, 2, 2}, "pier"}, {0x70, {1, 1}, "black"}});
  builder.Poi(2, 0x2a00, 7, 7).Levels(0, 2);
  const std::unique_ptr<MapContext> map = builder.Build(testing::DisplayRecords::kAsGiven);
  map->PoiWords[2] = 5;  // less than one 9-word record
  EXPECT_EQ(SortByPriority(*map).refusal, Refusal::kRecordOverrunsStream);
  // The areas are already in sorted order when the refusal comes, because the POI damage is found
  // only by BuildDisplayRecords after placement.
  EXPECT_EQ(LabelsOf(Areas(*map, 2)), (std::vector<std::string>{"black", "pier"}));
}

// What a re-sort may change, level by level: streams with their labels,
// counts, coverage offsets and display rows.
struct SortState {
  std::vector<std::vector<Object>> areas, polylines;
  std::vector<std::vector<int32_t>> coverage;
  std::vector<std::vector<uint16_t>> rows;
  std::vector<int32_t> counts;

  explicit SortState(const MapContext& map) {
    for (int level = 0; level < kLevels; ++level) {
      areas.push_back(Areas(map, level));
      polylines.push_back(Polylines(map, level));
      const int32_t* offsets = map.Coverage[level].get();
      // Copies a coverage list only when one exists; a missing list counts as empty.
      coverage.emplace_back(offsets, offsets + (offsets ? map.CoverageCount[level] : 0));
      rows.emplace_back();
      for (int32_t i = 0; i < map.AreaCount[level]; ++i) rows.back().push_back(map.AreaDisplay[level][i].styleRow);
      for (int32_t i = 0; i < map.PolylineCount[level]; ++i)
        rows.back().push_back(map.PolylineDisplay[level][i].styleRow);
      counts.insert(counts.end(), {map.AreaWords[level], map.AreaCount[level], map.PolylineWords[level],
                                   map.PolylineCount[level], map.CoverageCount[level]});
    }
  }
  // Object has no equality operator, so the objects are compared field by field.
  bool operator==(const SortState& other) const {
    auto sameObjects = [](const std::vector<std::vector<Object>>& a, const std::vector<std::vector<Object>>& b) {
      for (size_t level = 0; level < a.size(); ++level) {
        if (a[level].size() != b[level].size()) return false;
        for (size_t i = 0; i < a[level].size(); ++i) {
          const Object &x = a[level][i], &y = b[level][i];
          if (x.code != y.code || x.vertices != y.vertices || x.label != y.label || x.reserved != y.reserved)
            return false;
        }
      }
      return true;
    };
    return sameObjects(areas, other.areas) && sameObjects(polylines, other.polylines) &&
           coverage == other.coverage && rows == other.rows && counts == other.counts;
  }
};

// A re-sort that runs out of memory leaves the map as it was, on every
// level, rather than some levels sorted and the coverage lists of the rest
// emptied; the map then sorts as if nothing had happened.
TEST_F(SortByPriorityTest, RunningOutOfMemoryLeavesTheMapAsItWas) {
  testing::MapBuilder builder;
  // Four levels, each with a coverage polygon, so a half-finished sort would leave some coverage
  // lists rewritten and others not.
  for (int level = 0; level <= 3; ++level) {
    const std::string tag = std::to_string(level);
    AddAreas(builder, level, {{0x4b, {0, 0, 9, 0, 9, 9}, "cover " + tag},
                              {0x1, {1, 1, 2, 2, 3, 1}, "town " + tag},
                              {0x70, {4, 4, 5, 5}, "black " + tag}});
    AddPolylines(builder, level, {{0x1, {0, 0, 5, 5}, "motorway " + tag}, {0x0, {3, 3, 4, 4}, "road " + tag}});
  }
  // The reference map is sorted with normal allocation; it is the state every run below must
  // reach.
  const std::unique_ptr<MapContext> reference = builder.Build();
  ASSERT_TRUE(SortByPriority(*reference));
  const SortState sorted(*reference);

  bool refused = true;
  // failAt is the number of allocations that succeed before every later one is refused. The sweep
  // raises it until a run in which nothing was refused, meaning the sort had all the memory it
  // asked for.
  for (long failAt = 0; refused; ++failAt) {
    const std::unique_ptr<MapContext> built = builder.Build();
    MapContext& map = *built;
    const SortState before(map);
    // The live block count is checked after the failing scope closes, so blocks leaked by a thrown
    // sort show up.
    const long blocksBefore = testing::LiveAllocations();
    bool threw = false;
    {
      testing::FailingAllocations failing(failAt, testing::AllocationFailure::kFromThenOn);
      try {
        // If nothing throws, the sort must succeed even with allocations refused from failAt on.
        EXPECT_TRUE(SortByPriority(map));
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      refused = failing.refused();
    }
    EXPECT_EQ(testing::LiveAllocations(), blocksBefore) << "blocks leaked when failing at " << failAt;
    // After a throw the map must equal its state before the sort. A second sort, with normal
    // allocation, must then bring it to the reference.
    if (threw) {
      EXPECT_TRUE(SortState(map) == before) << "half sorted when failing at " << failAt;
      ASSERT_TRUE(SortByPriority(map));
    }
    // Whether the sort threw or not, the map ends up equal to the reference.
    EXPECT_TRUE(SortState(map) == sorted) << "failing at " << failAt;
    ASSERT_LT(failAt, 10000) << "the sweep does not end";
  }
}

}  // namespace
}  // namespace brinvel
