// Damaged own-format images: every prefix of a saved map is refused for the
// part that the cut leaves unfinished, and every byte flipped either loads
// as a sound map or is refused; nothing is read outside the image (the
// sanitizer build checks that).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vector/image_cursor.h"
#include "formats/vector/load_vector_map.h"
#include "formats/vector/save_vector_map.h"
#include "formats/vector/vector_format.h"
#include "testing/bytes_source.h"
#include "testing/file_bytes.h"
#include "testing/map_builder.h"
#include "testing/map_soundness.h"
#include "testing/temp_folder.h"

namespace brinvel {

namespace {

::testing::AssertionResult IsSoundMap(const MapContext& map) {
  const std::string problem = testing::MapSoundnessProblem(map);
  if (problem.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem;
}

std::vector<unsigned char> Saved(MapContext& map) {
  testing::TempFolder dir;
  EXPECT_TRUE(SaveToFile((dir / "m.lxv").c_str(), map));
  return testing::ReadBytes(dir / "m.lxv");
}

// Where each part of a saved map starts, taken from the map as the layout
// lists its parts: the header, the name, the copyright, the scales, then per
// level each word block and each stored string. A cut inside a part leaves
// that part unfinished.
std::vector<int64_t> PartStarts(const MapContext& map) {
  std::vector<int64_t> starts;
  int64_t at = 0;
  auto words = [&](int32_t count) {
    if (count <= 0) return;
    starts.push_back(at);
    at += 4 * int64_t(count);
  };
  auto text = [&](std::string_view s) {
    starts.push_back(at);
    at += int64_t(std::min(s.size(), kMaxStoredString)) + 1;
  };
  auto labels = [&](const LabelArray& array, int32_t count) {
    for (int32_t i = 0; i < count; ++i) text(array[i].view());
  };
  words(kHeaderWords);
  text(map.Name);
  text(map.Copyright);
  words(kLevels);
  for (int l = 0; l <= map.HighestLevel; ++l) {
    words(map.CoverageCount[l]);
    labels(map.AreaLabels[l], map.AreaCount[l]);
    words(map.AreaWords[l]);
    labels(map.DetailLabels[l], map.DetailCount[l]);
    labels(map.DetailDescriptions[l], map.DetailCount[l]);
    words(map.DetailWords[l]);
    labels(map.PolylineLabels[l], map.PolylineCount[l]);
    words(map.PolylineWords[l]);
    labels(map.PoiLabels[l], map.PoiCount[l]);
    words(map.PoiWords[l]);
  }
  starts.push_back(at);  // the end of the file
  return starts;
}

// The least bytes that the counts promise after the header: every word, a
// terminator per string, and the scales.
int64_t LeastBodyBytes(const MapContext& map) {
  int64_t bytes = 2 + 4 * kLevels;
  for (int l = 0; l <= map.HighestLevel; ++l) {
    bytes += 4 * (int64_t(map.CoverageCount[l]) + map.AreaWords[l] + map.DetailWords[l] +
                  map.PolylineWords[l] + map.PoiWords[l]) +
             map.AreaCount[l] + 2 * map.DetailCount[l] + map.PolylineCount[l] + map.PoiCount[l];
  }
  return bytes;
}

TEST(DamagedVectorImage, EveryShorterPrefixIsRefusedWhereItIsCut) {
  auto map = testing::SampleMap();
  const auto image = Saved(*map);
  const std::vector<int64_t> starts = PartStarts(*map);
  ASSERT_EQ(starts.back(), int64_t(image.size())) << "the layout above is the file's";
  const int64_t least = kHeaderBytes + LeastBodyBytes(*map);
  for (size_t size = 0; size < image.size(); ++size) {
    // A copy of exactly the prefix, so that reading beyond it is caught.
    const std::vector<unsigned char> prefix(image.begin(), image.begin() + long(size));
    MapContext read;
    const Status loaded = LoadVectorMap(read, prefix.data(), int32_t(size));
    const int64_t cut = int64_t(size);
    Status expected = Refused(Refusal::kCutBlock);
    if (cut <= kTooSmallImage) {
      expected = Refused(Refusal::kImageTooSmall, cut);
    } else if (cut < kHeaderBytes) {
      expected = Refused(Refusal::kCutHeader, cut);
    } else if (cut < least) {
      expected = Refused(Refusal::kCountBeyondImage, cut);
    } else {
      // The part that holds the first missing byte.
      size_t part = 0;
      while (starts[part + 1] <= cut) ++part;
      expected.offset = starts[part];
    }
    ASSERT_EQ(loaded.refusal, expected.refusal) << "cut at " << size;
    ASSERT_EQ(loaded.offset, expected.offset) << "cut at " << size;
  }
}

// An open file is read through a window: a file measured at any of those
// lengths meets the same refusal, at the same offset, as its image in memory.
TEST(DamagedVectorImage, EveryShorterPrefixFromASourceMeetsTheRefusalOfItsImage) {
  const auto image = Saved(*testing::SampleMap());
  for (size_t size = 0; size < image.size(); ++size) {
    const std::vector<unsigned char> prefix(image.begin(), image.begin() + long(size));
    MapContext fromMemory;
    const Status expected = LoadVectorMap(fromMemory, prefix.data(), int32_t(size));
    for (size_t window : {size_t(5), ImageCursor::kWindowBytes}) {
      testing::BytesSource source(prefix);
      MapContext read;
      const Status loaded = LoadVectorMap(read, source, int32_t(size), window);
      ASSERT_EQ(loaded.refusal, expected.refusal) << "cut at " << size << ", window " << window;
      ASSERT_EQ(loaded.offset, expected.offset) << "cut at " << size << ", window " << window;
    }
  }
}

// A file cut by another program after it was measured: its bytes end
// before the size the reader was given, and the block or string that holds
// the first missing byte is refused (the header too is a block).
TEST(DamagedVectorImage, ASourceThatEndsBeforeItsSizeIsRefusedWhereItEnds) {
  auto map = testing::SampleMap();
  const auto image = Saved(*map);
  const std::vector<int64_t> starts = PartStarts(*map);
  for (size_t cut = 0; cut < image.size(); ++cut) {
    size_t part = 0;
    while (starts[part + 1] <= int64_t(cut)) ++part;
    for (size_t window : {size_t(5), ImageCursor::kWindowBytes}) {
      testing::BytesSource source(image, cut);
      MapContext read;
      const Status loaded = LoadVectorMap(read, source, int32_t(image.size()), window);
      ASSERT_EQ(loaded.refusal, Refusal::kCutBlock) << "cut at " << cut << ", window " << window;
      ASSERT_EQ(loaded.offset, starts[part]) << "cut at " << cut << ", window " << window;
    }
  }
}

// Header words that the reader does not read: a change there cannot refuse
// the file.
bool IgnoredHeaderByte(size_t at) {
  const size_t word = at / 4;
  return at < size_t(kHeaderBytes) &&
         (word == kHdrZero || word == kHdrMarker ||
          (word >= kHdrAreaLabelBytes && word < kHdrLowestLevel) || word > kHdrLevelCount);
}

TEST(DamagedVectorImage, EveryFlippedByteLoadsSoundOrIsRefused) {
  const auto image = Saved(*testing::SampleMap());
  int loaded = 0;
  for (size_t at = 0; at < image.size(); ++at) {
    for (unsigned char mask : {0x01, 0x10, 0x80, 0xFF}) {
      auto damaged = image;
      damaged[at] ^= mask;
      MapContext map;
      const Status read = LoadVectorMap(map, damaged.data(), int32_t(damaged.size()));
      const std::string where = "byte " + std::to_string(at) + " ^ " + std::to_string(mask);
      if (read) {
        ++loaded;
        EXPECT_TRUE(IsSoundMap(map)) << where;
        continue;
      }
      EXPECT_FALSE(IgnoredHeaderByte(at)) << where << ": " << read;
      // The header is read before anything after it: damage behind the
      // header is refused by what reads the body, never by a header check.
      if (at >= size_t(kHeaderBytes)) {
        EXPECT_TRUE(read.refusal == Refusal::kCutBlock || read.refusal == Refusal::kCoverageNotAPolygon ||
                    read.refusal == Refusal::kRecordOverrunsStream ||
                    read.refusal == Refusal::kNegativeVertexCount ||
                    read.refusal == Refusal::kMoreRecordsThanCount ||
                    read.refusal == Refusal::kFewerRecordsThanCount)
            << where << ": " << read;
      }
    }
  }
  // Labels, coordinates and ignored header words may change harmlessly.
  EXPECT_GT(loaded, 0);
}

TEST(DamagedVectorImage, EveryFlippedByteFromASourceMeetsTheVerdictOfItsImage) {
  const auto image = Saved(*testing::SampleMap());
  for (size_t at = 0; at < image.size(); ++at) {
    for (unsigned char mask : {0x01, 0x80, 0xFF}) {
      auto damaged = image;
      damaged[at] ^= mask;
      MapContext fromMemory, fromSource;
      const Status expected = LoadVectorMap(fromMemory, damaged.data(), int32_t(damaged.size()));
      testing::BytesSource source(damaged);
      const Status read = LoadVectorMap(fromSource, source, int32_t(damaged.size()), 5);
      const std::string where = "byte " + std::to_string(at) + " ^ " + std::to_string(mask);
      ASSERT_EQ(read.refusal, expected.refusal) << where;
      ASSERT_EQ(read.offset, expected.offset) << where;
      if (read) {
        EXPECT_TRUE(IsSoundMap(fromSource)) << where;
      }
    }
  }
}

}  // namespace
}  // namespace brinvel
