// Damaged own-format images: every prefix of a saved map and every byte
// flipped either loads as a sound map or is refused; nothing is read outside
// the image (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vector/load_vector_map.h"
#include "formats/vector/map_soundness.h"
#include "formats/vector/save_vector_map.h"
#include "formats/vector/vector_test_maps.h"

namespace brinvel {

namespace {

::testing::AssertionResult IsSoundMap(const MapContext& map) {
  const std::string problem = testing::MapSoundnessProblem(map);
  if (problem.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem;
}

std::vector<unsigned char> SavedSample() {
  testing::TempFolder dir;
  auto map = testing::SampleMap();
  EXPECT_TRUE(SaveToFile((dir / "m.lxv").c_str(), *map));
  return testing::ReadBytes(dir / "m.lxv");
}

TEST(DamagedVectorImage, EveryShorterPrefixIsRefused) {
  const auto image = SavedSample();
  for (size_t size = 0; size < image.size(); ++size) {
    // A copy of exactly the prefix, so that reading beyond it is caught.
    const std::vector<unsigned char> prefix(image.begin(), image.begin() + long(size));
    MapContext map;
    EXPECT_FALSE(LoadVectorMap(map, prefix.data(), int32_t(size))) << "cut at " << size;
  }
}

TEST(DamagedVectorImage, EveryFlippedByteLoadsSoundOrIsRefused) {
  const auto image = SavedSample();
  int loaded = 0;
  for (size_t at = 0; at < image.size(); ++at) {
    for (unsigned char mask : {0x01, 0x10, 0x80, 0xFF}) {
      auto damaged = image;
      damaged[at] ^= mask;
      MapContext map;
      if (LoadVectorMap(map, damaged.data(), int32_t(damaged.size()))) {
        ++loaded;
        EXPECT_TRUE(IsSoundMap(map)) << "byte " << at << " ^ " << int(mask);
      }
    }
  }
  // Labels, coordinates and ignored header words may change harmlessly.
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace brinvel
