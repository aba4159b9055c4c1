// Tests of the record cursor: the records it gives, the end, and every kind
// of damage, for 7 + 2n word records and for 9-word POI records.
#include "context/record_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace brinvel {
namespace {

// A record of 7 + 2n words; the box and vertices are filled with its type.
std::vector<int32_t> Shape(int32_t type, int32_t n) {
  std::vector<int32_t> words = {type, n, 0, type, type, type, type};
  for (int32_t i = 0; i < 2 * n; ++i) words.push_back(type);
  return words;
}
std::vector<int32_t> Poi(int32_t type, int32_t countWord = 1) { return {type, countWord, 0, 5, 6, 5, 6, 5, 6}; }

std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// What a whole walk met: the records' type, vertex word, offset and index,
// and the step that ended it.
struct Walk {
  std::vector<std::vector<int32_t>> records;
  RecordStep last;
  int64_t position;
};

Walk WalkAll(const int32_t* stream, int32_t words, RecordShape shape) {
  Walk walk{};
  RecordCursor cursor(stream, words, shape);
  while ((walk.last = cursor.Next()) == RecordStep::Record) {
    const ObjectRecord& r = cursor.record();
    EXPECT_EQ(r.index, cursor.records() - 1);
    walk.records.push_back({r.typeCode(), r.vertexCount, r.offset, r.index});
  }
  walk.position = cursor.position();
  // The final answer stays, and the cursor does not move on.
  EXPECT_EQ(cursor.Next(), walk.last);
  EXPECT_EQ(cursor.position(), walk.position);
  return walk;
}

TEST(RecordCursorTest, GivesEachRecordWithItsOffsetAndIndexThenTheEnd) {
  const std::vector<int32_t> stream = Join({Shape(0x4b, 4), Shape(0x1, 0), Shape(0x99, 1)});
  const Walk walk = WalkAll(stream.data(), int32_t(stream.size()), RecordShape::Counted);
  EXPECT_EQ(walk.records, (std::vector<std::vector<int32_t>>{{0x4b, 4, 0, 0}, {0x1, 0, 15, 1}, {0x99, 1, 22, 2}}));
  EXPECT_EQ(walk.last, RecordStep::End);
  EXPECT_EQ(walk.position, 31);
}

TEST(RecordCursorTest, VerticesFollowTheBox) {
  const std::vector<int32_t> stream = {0x14, 2, 0, 1, 2, 3, 4, 10, 20, 30, 40};
  RecordCursor cursor(stream.data(), int32_t(stream.size()), ObjectCategory::Polyline);
  ASSERT_EQ(cursor.Next(), RecordStep::Record);
  EXPECT_EQ(cursor.record().words, stream.data());
  EXPECT_EQ(cursor.record().vertices()[0], 10);
  EXPECT_EQ(cursor.record().vertices()[3], 40);
}

TEST(RecordCursorTest, NoStreamOfNoWordsEndsAtOnce) {
  const std::vector<int32_t> unread = Poi(1);
  for (const int32_t* stream : {static_cast<const int32_t*>(nullptr), unread.data()}) {
    RecordCursor cursor(stream, 0, RecordShape::Counted);
    EXPECT_EQ(cursor.Next(), RecordStep::End);
    EXPECT_EQ(cursor.records(), 0);
  }
}

struct DamageCase {
  const char* name;
  std::vector<int32_t> words;
  int32_t wordCount;  // -1: the vector's size
  RecordShape shape;
  int32_t recordsBefore;  // records given before the damage
  Refusal damage;         // what the cursor says the damage is
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

const DamageCase kDamageCases[] = {
    {"HeaderCut", {0x1, 0, 0, 0, 0}, -1, RecordShape::Counted, 0, Refusal::kRecordOverrunsStream},
    {"HeaderCutAfterARecord", Join({Shape(0x1, 1), {0x2, 0, 0}}), -1, RecordShape::Counted, 1,
     Refusal::kRecordOverrunsStream},
    {"NegativeVertexCount", {0x1, -1, 0, 0, 0, 0, 0}, -1, RecordShape::Counted, 0, Refusal::kNegativeVertexCount},
    {"RecordPastTheEnd", Join({Shape(0x1, 2), {0x1, 3, 0, 0, 0, 0, 0, 1, 1, 2, 2}}), -1, RecordShape::Counted, 1,
     Refusal::kRecordOverrunsStream},
    {"VertexCountThatOverflowsInt32Arithmetic", {0x1, INT32_MAX, 0, 0, 0, 0, 0}, -1, RecordShape::Counted, 0,
     Refusal::kRecordOverrunsStream},
    {"NegativeWordCount", Shape(0x1, 1), -9, RecordShape::Counted, 0, Refusal::kStreamDoesNotWalkOut},
    {"PoiStreamOf17Words", Join({Poi(0x2a00), {0x2a00, 1, 0, 5, 6, 5, 6, 5}}), -1, RecordShape::FixedPoi, 1,
     Refusal::kRecordOverrunsStream},
    {"PoiStreamShorterThanOnePoi", {0x2a00, 1, 0, 5, 6, 5, 6}, -1, RecordShape::FixedPoi, 0,
     Refusal::kRecordOverrunsStream},
};

class RecordCursorDamageTest : public ::testing::TestWithParam<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Streams, RecordCursorDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The words are copied into an exactly sized array, so that a read past the
// word count shows under AddressSanitizer.
TEST_P(RecordCursorDamageTest, StopsAtTheDamagedRecordWithoutReadingPastTheStream) {
  const DamageCase& c = GetParam();
  const int32_t words = c.wordCount == -1 ? int32_t(c.words.size()) : c.wordCount;
  std::unique_ptr<int32_t[]> stream(new int32_t[c.words.size()]);
  std::copy(c.words.begin(), c.words.end(), stream.get());
  const Walk walk = WalkAll(stream.get(), words, c.shape);
  EXPECT_EQ(walk.last, RecordStep::Damage);
  EXPECT_EQ(int32_t(walk.records.size()), c.recordsBefore);
  RecordCursor cursor(stream.get(), words, c.shape);
  while (cursor.Next() == RecordStep::Record) {
  }
  EXPECT_EQ(cursor.damage(), c.damage);
}

TEST(RecordCursorTest, MissingStreamWithWordsIsDamage) {
  RecordCursor cursor(nullptr, 9, RecordShape::FixedPoi);
  EXPECT_EQ(cursor.Next(), RecordStep::Damage);
  EXPECT_EQ(cursor.damage(), Refusal::kMissingArray);
}

// A POI record spans 9 words whatever its vertex word says, and the cursor
// hands the stored word on for the caller to judge.
TEST(RecordCursorTest, PoiRecordsAreNineWordsWhateverTheirVertexWord) {
  const std::vector<int32_t> stream = Join({Poi(0x2a00, -1), Poi(0x2a13, 5), Poi(0x2f06, 0)});
  const Walk walk = WalkAll(stream.data(), int32_t(stream.size()), RecordShapeOf(ObjectCategory::Poi));
  EXPECT_EQ(walk.records,
            (std::vector<std::vector<int32_t>>{{0x2a00, -1, 0, 0}, {0x2a13, 5, 9, 1}, {0x2f06, 0, 18, 2}}));
  EXPECT_EQ(walk.last, RecordStep::End);
}

// The same words read as 7 + 2n records: the first vertex word of -1 is damage.
TEST(RecordCursorTest, ThePoiShapeAppliesOnlyToPois) {
  const std::vector<int32_t> stream = Poi(0x2a00, -1);
  EXPECT_EQ(WalkAll(stream.data(), 9, RecordShapeOf(ObjectCategory::Area)).last, RecordStep::Damage);
  const std::vector<int32_t> one = Poi(0x2a00, 1);
  EXPECT_EQ(WalkAll(one.data(), 9, RecordShapeOf(ObjectCategory::Detail)).last, RecordStep::End);
}

TEST(RecordCursorTest, RecordAtAnOffsetNamedFromOutside) {
  const std::vector<int32_t> stream = Join({Shape(0x1, 1), Shape(0x4b, 3), {0x4b, 9, 0, 0, 0, 0, 0}});
  const int32_t words = int32_t(stream.size());
  struct Case {
    int64_t offset;
    RecordStep step;
    int32_t vertices;
  };
  const Case cases[] = {
      {0, RecordStep::Record, 1},  {9, RecordStep::Record, 3},   {22, RecordStep::Damage, 0},  // overruns
      {25, RecordStep::Damage, 0},  // header cut
      {29, RecordStep::End, 0},     {30, RecordStep::Damage, 0}, {-1, RecordStep::Damage, 0},
  };
  for (const Case& c : cases) {
    ObjectRecord found{};
    EXPECT_EQ(RecordCursor::RecordAt(stream.data(), words, c.offset, RecordShape::Counted, &found), c.step)
        << c.offset;
    if (c.step != RecordStep::Record) continue;
    EXPECT_EQ(found.offset, c.offset);
    EXPECT_EQ(found.vertexCount, c.vertices);
    EXPECT_EQ(found.words, stream.data() + c.offset);
  }
}

}  // namespace
}  // namespace brinvel
