// The reader fed in pieces by a source, as an open file feeds it: through a
// window of any size, from one byte up, it reads the same map as from the
// whole image in memory, and it never asks the source for more than the
// image's size.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/vector/image_cursor.h"
#include "formats/vector/load_vector_map.h"
#include "formats/vector/save_vector_map.h"
#include "formats/vector/vector_format.h"
#include "testing/bytes_source.h"
#include "testing/file_bytes.h"
#include "testing/map_builder.h"
#include "testing/map_comparison.h"
#include "testing/temp_folder.h"

namespace brinvel {

namespace {

const std::string kFixtures = LORIX_FIXTURES_DIR;

std::vector<unsigned char> Saved(MapContext& map) {
  testing::TempFolder dir;
  EXPECT_TRUE(SaveToFile((dir / "m.lxv").c_str(), map));
  return testing::ReadBytes(dir / "m.lxv");
}

// Streams longer than one walked part, label blocks larger than the
// window, and a label longer than a stored string keeps.
std::vector<unsigned char> LargeImage() {
  testing::MapBuilder builder;
  builder.SampleHeader();
  testing::Points line;
  for (int32_t i = 0; i < 70000; ++i) line.push_back({i, i % 977});
  builder.Polyline(0, 0x01, line, "Long road");
  builder.Area(0, 0x4b, {{0, 0}, {9, 0}, {9, 9}});
  for (int32_t i = 0; i < 1200; ++i) {
    builder.Poi(i % 4 == 3 ? 1 : 0, 0x2a00 + i % 5, i, -i, i % 3 == 0 ? std::string() : std::string(200, char('a' + i % 26)));
  }
  builder.Detail(1, 0x13, {{1, 1}, {2, 2}, {3, 1}}, std::string(1100, 'h'), "\xd3\xeb.");
  return Saved(*builder.Build());
}

// SampleMap with a name of 5000 bytes, as another writer might store it:
// all but its first 1023 bytes are skipped.
std::vector<unsigned char> LongNameImage() {
  auto image = Saved(*testing::SampleMap());
  const long nameBytes = long(std::string_view("Test map").size());
  image.erase(image.begin() + kHeaderBytes, image.begin() + kHeaderBytes + nameBytes);
  image.insert(image.begin() + kHeaderBytes, 5000, uint8_t('N' ^ 0xFF));
  return image;
}

void ExpectSameDisplayRecords(const MapContext& a, const MapContext& b) {
  for (int l = 0; l <= a.HighestLevel; ++l) {
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel x = CategoryAt(a, category, l);
      const ConstCategoryLevel y = CategoryAt(b, category, l);
      for (int32_t i = 0; i < x.count; ++i) {
        ASSERT_EQ(x.display[i].styleRow, y.display[i].styleRow) << "level " << l << " #" << i;
        ASSERT_EQ(x.display[i].selected, y.display[i].selected) << "level " << l << " #" << i;
      }
    }
  }
}

TEST(VectorSource, ReadsTheSameMapAsFromMemoryThroughAWindowOfAnySize) {
  // The long name reads back as its first 1023 bytes, the rest as stored.
  {
    const auto image = LongNameImage();
    MapContext read;
    ASSERT_TRUE(LoadVectorMap(read, image.data(), int32_t(image.size())));
    EXPECT_EQ(read.Name, std::string(1023, 'N'));
    EXPECT_EQ(read.Copyright, "Lorix test");
  }
  const struct {
    const char* what;
    std::vector<unsigned char> image;
  } images[] = {
      {"sample", testing::ReadBytes(kFixtures + "/sample.lxv")},
      {"long strings", testing::ReadBytes(kFixtures + "/long_strings.lxv")},
      {"no level blocks", testing::ReadBytes(kFixtures + "/no_level_blocks.lxv")},
      {"large", LargeImage()},
      {"long name", LongNameImage()},
  };
  for (const auto& [what, image] : images) {
    ASSERT_GT(image.size(), size_t(kHeaderBytes)) << what;
    MapContext fromMemory;
    ASSERT_TRUE(LoadVectorMap(fromMemory, image.data(), int32_t(image.size()))) << what;
    for (size_t window : {size_t(1), size_t(2), size_t(7), size_t(64), size_t(1023), size_t(1024), size_t(4099),
                          ImageCursor::kWindowBytes}) {
      SCOPED_TRACE(std::string(what) + ", window of " + std::to_string(window) + " bytes");
      testing::BytesSource source(image);
      MapContext fromSource;
      ASSERT_TRUE(LoadVectorMap(fromSource, source, int32_t(image.size()), window));
      EXPECT_TRUE(testing::SameStoredMap(fromMemory, fromSource));
      ExpectSameDisplayRecords(fromMemory, fromSource);
      EXPECT_LE(source.asked(), image.size());
    }
  }
}

}  // namespace
}  // namespace brinvel
