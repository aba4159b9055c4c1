// The reader: a saved map reads back as saved, stored strings of every
// length read back without displacing what follows, and every kind of damage
// is refused.
#include "formats/vector/load_vector_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "context/object_category.h"
#include "formats/vector/save_vector_map.h"
#include "formats/vector/vector_format.h"
#include "testing/file_bytes.h"
#include "testing/map_builder.h"
#include "testing/map_comparison.h"
#include "testing/temp_folder.h"
#include "testing/vector_form.h"

namespace brinvel {
namespace {

using testing::SetWordAt;
using testing::TempFolder;
using testing::WordAt;

std::vector<unsigned char> SavedImage(MapContext& map) {
  TempFolder dir;
  EXPECT_TRUE(SaveToFile((dir / "m.lxv").c_str(), map));
  return testing::ReadBytes(dir / "m.lxv");
}

Status Load(const std::vector<unsigned char>& image, MapContext& into) {
  return LoadVectorMap(into, image.data(), int32_t(image.size()));
}

TEST(LoadVectorMap, ReadsBackASavedMap) {
  auto saved = testing::SampleMap();
  saved->East = 37.61739999;
  saved->South = -12.34567891;
  const auto image = SavedImage(*saved);
  MapContext read;
  read.Projection = 0;  // the stored projection replaces the one the map was made with
  ASSERT_TRUE(Load(image, read));
  EXPECT_TRUE(testing::SameStoredMap(*saved, read, testing::VectorForm()));
  EXPECT_EQ(read.East, DecodeDegrees(376173999));
  EXPECT_EQ(read.South, DecodeDegrees(-123456789));
  EXPECT_EQ(read.PolylineLabels[0][0].str(), "\xff\xfe Road");
  EXPECT_EQ(read.DetailDescriptions[0][0].str(), "\xd3\xeb. \xcb\xe5\xed\xe8\xed\xe0");
}

TEST(LoadVectorMap, KeepsTheStoredLevelScalesWhateverTheyHold) {
  // Files written before undeclared levels got their own start value hold 0
  // there; the reader does not second-guess any entry.
  auto saved = testing::SampleMap();
  const int32_t scales[kLevels] = {0, kUndeclaredLevelScale, 120, -5, 0, 0, 0, 0, 0, 1};
  std::copy(std::begin(scales), std::end(scales), saved->LevelScales);
  MapContext read;
  ASSERT_TRUE(Load(SavedImage(*saved), read));
  for (int l = 0; l < kLevels; ++l) EXPECT_EQ(read.LevelScales[l], scales[l]) << l;
}

TEST(LoadVectorMap, ReadsBackStringsOfEveryLengthWithoutDisplacingTheRest) {
  // Labels right at the 1023-byte limit and past it, each followed by a label
  // that must still be found where it was written.
  testing::MapBuilder builder;
  builder.SampleHeader();
  const size_t lengths[] = {0, 1, 1021, 1022, 1023, 1024, 1100};
  for (size_t n : lengths) {
    builder.Poi(0, 0x2a00, 1, 1, std::string(n, 'L'));
    builder.Poi(0, 0x2a00, 2, 2, "after " + std::to_string(n));
  }
  builder.Polyline(0, 0x01, {{0, 0}, {5, 5}}, "(null)");
  builder.Polyline(0, 0x01, {{0, 0}, {5, 5}}, "(null)x");
  auto saved = builder.Build();
  saved->Name = std::string(1023, 'N');
  saved->Copyright = std::string(1100, 'C');
  const auto image = SavedImage(*saved);
  MapContext read;
  ASSERT_TRUE(Load(image, read));
  EXPECT_EQ(read.Name, saved->Name);
  EXPECT_EQ(read.Copyright, std::string(1023, 'C'));
  for (size_t i = 0; i < std::size(lengths); ++i) {
    EXPECT_EQ(read.PoiLabels[0][2 * i].size(), std::min<size_t>(lengths[i], 1023)) << lengths[i];
    EXPECT_EQ(read.PoiLabels[0][2 * i + 1].str(), "after " + std::to_string(lengths[i]));
  }
  EXPECT_EQ(read.PolylineLabels[0][0].str(), "") << "\"(null)\" reads as empty";
  EXPECT_EQ(read.PolylineLabels[0][1].str(), "(null)x");
  EXPECT_EQ(read.PoiStream[0][3], 1) << "the stream after the labels is in place";
}

TEST(LoadVectorMap, StringsLongerThanTheLimitInAFileAreCutAndSkipped) {
  // A file written elsewhere may hold a longer string than this writer does.
  auto saved = testing::MapBuilder().SampleHeader().Poi(0, 0x2a00, 3, 4, "x").Build();
  saved->Name = "n";
  auto image = SavedImage(*saved);
  std::vector<unsigned char> longName(1500, uint8_t('n' ^ 0xFF));
  image.erase(image.begin() + kHeaderBytes, image.begin() + kHeaderBytes + 1);  // old "n"
  image.insert(image.begin() + kHeaderBytes, longName.begin(), longName.end());
  MapContext read;
  ASSERT_TRUE(Load(image, read));
  EXPECT_EQ(read.Name, std::string(1023, 'n'));
  EXPECT_EQ(read.Copyright, "Lorix test");
  EXPECT_EQ(read.PoiLabels[0][0].str(), "x");
}

// One way of damaging the saved SampleMap, and the refusal it meets: the
// reason and the byte offset named; kNone for damage that still loads.
struct Damage {
  const char* what;
  std::function<void(std::vector<unsigned char>&)> apply;
  Refusal refusal;
  int64_t offset;
};

// Sets a header word; level-0 word counts also move the check word, so that
// the damage is seen by the test meant for it.
auto SetHeader(int word, int32_t value) {
  return [word, value](std::vector<unsigned char>& image) {
    const int32_t old = WordAt(image, size_t(4 * word));
    SetWordAt(image, size_t(4 * word), value);
    const bool levelZeroWords = word == kHdrAreaWords || word == kHdrDetailWords ||
                                word == kHdrPolylineWords || word == kHdrPoiWords;
    if (levelZeroWords) {
      const int32_t check = WordAt(image, 4 * kHdrCheckWord);
      SetWordAt(image, 4 * kHdrCheckWord, int32_t(uint32_t(check) - uint32_t(old) + uint32_t(value)));
    }
  };
}

auto Cut(size_t size) {
  return [size](std::vector<unsigned char>& image) { image.resize(size); };
}
auto CutTail(size_t bytes) {
  return [bytes](std::vector<unsigned char>& image) { image.resize(image.size() - bytes); };
}

// The byte offset of a header word.
constexpr int64_t Word(int word) { return 4 * int64_t(word); }

// SampleMap's first coverage word follows the header, "Test map",
// "Lorix test" and the ten scales.
constexpr size_t kFirstCoverageWord = kHeaderBytes + 9 + 11 + 40;

TEST(LoadVectorMap, RefusesDamagedImagesAndAcceptsHarmlessOddities) {
  auto saved = testing::SampleMap();
  const auto image = SavedImage(*saved);
  const int64_t end = int64_t(image.size());
  constexpr int64_t kLoads = Status::kNoOffset;
  // SampleMap ends with level 1's POI stream of one 9-word record.
  const int64_t lastStream = end - 36;
  const Damage cases[] = {
      {"500 bytes", Cut(500), Refusal::kImageTooSmall, 500},
      {"501 bytes", Cut(501), Refusal::kCutHeader, 501},
      {"639 bytes", Cut(639), Refusal::kCutHeader, 639},
      {"header only", Cut(kHeaderBytes), Refusal::kCountBeyondImage, kHeaderBytes},
      {"cut inside the last stream", CutTail(5), Refusal::kCutBlock, lastStream},
      {"magic", SetHeader(kHdrMagic, 0xF5AC), Refusal::kBadMagic, 0},
      {"check word", SetHeader(kHdrCheckWord, 75), Refusal::kBadCheckWord, Word(kHdrCheckWord)},
      {"size test", SetHeader(kHdrNameLength, 1 << 20), Refusal::kFailedSizeTest, Word(kHdrNameLength)},
      {"HighestLevel 10", SetHeader(kHdrHighestLevel, 10), Refusal::kLevelOutOfRange, Word(kHdrHighestLevel)},
      {"HighestLevel -2", SetHeader(kHdrHighestLevel, -2), Refusal::kLevelOutOfRange, Word(kHdrHighestLevel)},
      {"HighestLevel INT_MIN", SetHeader(kHdrHighestLevel, INT32_MIN), Refusal::kLevelOutOfRange,
       Word(kHdrHighestLevel)},
      {"negative count", SetHeader(kHdrAreaCount + 1, -1), Refusal::kCountOutOfRange, Word(kHdrAreaCount + 1)},
      {"negative words", SetHeader(kHdrPolylineWords + 1, -13), Refusal::kCountOutOfRange,
       Word(kHdrPolylineWords + 1)},
      {"absurd object count", SetHeader(kHdrPoiCount + 1, 0x7FFFFFFF), Refusal::kCountOutOfRange,
       Word(kHdrPoiCount + 1)},
      {"absurd word count", SetHeader(kHdrPoiWords, 0x3FFFFFFF), Refusal::kCountOutOfRange, Word(kHdrPoiWords)},
      {"word count beyond the image", SetHeader(kHdrPoiWords + 1, 0x01000000), Refusal::kCountBeyondImage, end},
      {"more areas than words hold", SetHeader(kHdrAreaCount + 1, 2), Refusal::kCountBeyondStream,
       Word(kHdrAreaCount + 1)},
      {"more POIs than words hold", SetHeader(kHdrPoiCount + 1, 2), Refusal::kCountBeyondStream,
       Word(kHdrPoiCount + 1)},
      {"more coverage than areas", SetHeader(kHdrCoverageCount + 1, 2), Refusal::kCountBeyondStream,
       Word(kHdrCoverageCount + 1)},
      {"absurd coverage count", SetHeader(kHdrCoverageCount, 0x7FFFFFFF), Refusal::kCountOutOfRange,
       Word(kHdrCoverageCount)},
      {"coverage at a park", [](auto& im) { SetWordAt(im, kFirstCoverageWord, 0); },
       Refusal::kCoverageNotAPolygon, kFirstCoverageWord},
      {"coverage mid-record", [](auto& im) { SetWordAt(im, kFirstCoverageWord, 14); },
       Refusal::kCoverageNotAPolygon, kFirstCoverageWord},
      {"coverage past the stream", [](auto& im) { SetWordAt(im, kFirstCoverageWord, 28); },
       Refusal::kCoverageNotAPolygon, kFirstCoverageWord},
      {"coverage negative", [](auto& im) { SetWordAt(im, kFirstCoverageWord, -13); },
       Refusal::kCoverageNotAPolygon, kFirstCoverageWord},
      // Box and centre must be points on the earth, and the grid must have units.
      {"North at the pole", SetHeader(kHdrNorth, 900000000), Refusal::kPointOffTheEarth, Word(kHdrNorth)},
      {"North beyond the pole", SetHeader(kHdrNorth, 1000000000), Refusal::kPointOffTheEarth, Word(kHdrNorth)},
      {"South at the pole", SetHeader(kHdrSouth, -900000000), Refusal::kPointOffTheEarth, Word(kHdrSouth)},
      {"centre latitude beyond the pole", SetHeader(kHdrCentreLat, 2000000000), Refusal::kPointOffTheEarth,
       Word(kHdrCentreLat)},
      {"West beyond -180", SetHeader(kHdrWest, -1800000001), Refusal::kPointOffTheEarth, Word(kHdrWest)},
      {"centre longitude beyond 180", SetHeader(kHdrCentreLon, 1800000001), Refusal::kPointOffTheEarth,
       Word(kHdrCentreLon)},
      {"no units per degree", SetHeader(kHdrUnitsPerDegree, 0), Refusal::kNoGridUnits, Word(kHdrUnitsPerDegree)},
      {"negative units per degree", SetHeader(kHdrUnitsPerDegree, INT32_MIN), Refusal::kNoGridUnits,
       Word(kHdrUnitsPerDegree)},
      {"North just below the pole", SetHeader(kHdrNorth, 899999999), Refusal::kNone, kLoads},
      {"East at 180", SetHeader(kHdrEast, 1800000000), Refusal::kNone, kLoads},
      {"West at -180", SetHeader(kHdrWest, -1800000000), Refusal::kNone, kLoads},
      {"marker absent", SetHeader(kHdrMarker, 0), Refusal::kNone, kLoads},
      {"reserved words set", SetHeader(157, 77), Refusal::kNone, kLoads},
      {"label byte words wrong", SetHeader(kHdrAreaLabelBytes, -5), Refusal::kNone, kLoads},
      {"counts above HighestLevel", SetHeader(kHdrPoiCount + 9, 0x7FFFFFFF), Refusal::kNone, kLoads},
      {"trailing bytes", [](auto& im) { im.insert(im.end(), 100, 0xEE); }, Refusal::kNone, kLoads},
  };
  for (const Damage& d : cases) {
    auto damaged = image;
    d.apply(damaged);
    MapContext read;
    const Status loaded = Load(damaged, read);
    EXPECT_EQ(loaded.refusal, d.refusal) << d.what;
    EXPECT_EQ(loaded.offset, d.offset) << d.what;
    if (loaded) {
      EXPECT_EQ(read.PoiCount[9], 0) << d.what << ": a level without block holds nothing";
      EXPECT_EQ(read.PoiLabels[0][0].str(), "Cafe") << d.what;
    }
  }
}

// A stream that does not walk out is refused by the walk over the map, after
// the whole image was read: its reason comes without an offset.
TEST(LoadVectorMap, RefusesStreamsThatDoNotWalkOutToTheirCounts) {
  testing::MapBuilder builder;
  builder.SampleHeader();
  builder.Polyline(0, 0x01, {{0, 0}, {5, 5}}, "road");
  auto saved = builder.Build();
  auto image = SavedImage(*saved);
  // The polyline's vertex word, the stream's second word, claims one more pair.
  const size_t stream = image.size() - 4 * 11;
  ASSERT_EQ(WordAt(image, stream), 0x01);
  SetWordAt(image, stream + 4, 3);
  MapContext read;
  const Status loaded = Load(image, read);
  EXPECT_EQ(loaded.refusal, Refusal::kRecordOverrunsStream);
  EXPECT_EQ(loaded.offset, Status::kNoOffset);
}

TEST(LoadVectorMap, AMapWithoutLevelBlocksLoadsEmpty) {
  auto saved = testing::SampleMap();
  saved->HighestLevel = -1;
  const auto image = SavedImage(*saved);
  MapContext read;
  ASSERT_TRUE(Load(image, read));
  EXPECT_EQ(read.HighestLevel, -1);
  EXPECT_EQ(read.Name, "Test map");
  for (int l = 0; l < kLevels; ++l) EXPECT_EQ(read.AreaWords[l] + read.PoiCount[l], 0) << l;
}

TEST(LoadVectorMap, RefusesANullOrTinyImage) {
  MapContext read;
  const Status none = LoadVectorMap(read, nullptr, 1000);
  EXPECT_EQ(none.refusal, Refusal::kImageTooSmall);
  EXPECT_EQ(none.offset, 0);
  const std::vector<unsigned char> zeros(700, 0);
  const Status blank = Load(zeros, read);
  EXPECT_EQ(blank.refusal, Refusal::kBadMagic);
  EXPECT_EQ(blank.offset, 0);
}

}  // namespace
}  // namespace brinvel
