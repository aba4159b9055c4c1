// Stored files of the format: the writer still produces them byte for byte,
// and the reader still reads them as the maps they were made from.
#include <gtest/gtest.h>

#include <string>

#include "formats/vector/load_vector_map.h"
#include "formats/vector/save_vector_map.h"
#include "testing/file_bytes.h"
#include "testing/map_builder.h"
#include "testing/map_comparison.h"
#include "testing/temp_folder.h"
#include "testing/vector_form.h"

namespace brinvel {
namespace {

// The folder of stored files comes from the build as a macro; each test appends a file name to it.
const std::string kFixtures = LORIX_FIXTURES_DIR;

TEST(VectorFixture, WriterReproducesTheStoredSample) {
  testing::TempFolder dir;
  auto map = testing::SampleMap();
  ASSERT_TRUE(SaveToFile((dir / "m.lxv").c_str(), *map));
  // Byte-for-byte equality, so any change in the writer's header words, string transform or block
  // order fails here.
  EXPECT_EQ(testing::ReadBytes(dir / "m.lxv"), testing::ReadBytes(kFixtures + "/sample.lxv"));
}

TEST(VectorFixture, ReaderReadsTheStoredSamples) {
  const auto image = testing::ReadBytes(kFixtures + "/sample.lxv");
  MapContext read;
  // Asserted, because comparing a map that was refused would mean nothing.
  ASSERT_TRUE(LoadVectorMap(read, image.data(), int32_t(image.size())));
  EXPECT_TRUE(testing::SameStoredMap(*testing::SampleMap(), read, testing::VectorForm()));

  const auto longImage = testing::ReadBytes(kFixtures + "/long_strings.lxv");
  MapContext longRead;
  ASSERT_TRUE(LoadVectorMap(longRead, longImage.data(), int32_t(longImage.size())));
  // A stored string keeps at most 1023 bytes, so this name is read back at that limit in full.
  EXPECT_EQ(longRead.Name, std::string(1023, 'N'));
  EXPECT_EQ(longRead.PoiLabels[0][0].str(), std::string(1022, 'L'));
  EXPECT_EQ(longRead.PoiLabels[0][1].str(), std::string(1023, 'M'));
  // An empty label still takes its terminator byte.
  EXPECT_EQ(longRead.PoiLabels[0][2].str(), "");
  EXPECT_EQ(longRead.DetailLabels[2][0].str(), "7");
  // Level 2 being highest means the detail label read on the line above comes from the last level
  // block.
  EXPECT_EQ(longRead.HighestLevel, 2);
}

}  // namespace
}  // namespace brinvel
