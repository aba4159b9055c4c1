// Real third-party text maps saved in the own format: they read back as
// saved, and damaged copies of them are refused or read as sound maps.
// Skipped when the folder of real maps is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/textmap/load_text_map.h"
#include "formats/vector/load_vector_map.h"
#include "formats/vector/save_vector_map.h"
#include "formats/vector/vector_format.h"
#include "testing/file_bytes.h"
#include "testing/map_comparison.h"
#include "testing/map_soundness.h"
#include "testing/real_maps.h"
#include "testing/temp_folder.h"
#include "testing/vector_form.h"

namespace brinvel {
namespace {

const char* const kMapFiles[] = {
    "mapsoft2_f_enc1.mp",  "mapsoft2_n37-075.mp",    "nzogps_Test.mp",
    "cloudmade_luxembourg.mp", "nzogps_CantyParks.mp", "tracksource_br_90000054.mp",
};

// The text map loaded as the opener would, with the given projection.
std::unique_ptr<MapContext> LoadRealMap(const std::string& file, uint8_t projection) {
  const auto image = testing::ReadBytes(testing::RealMap(file));
  if (image.empty()) return nullptr;
  auto map = std::make_unique<MapContext>();
  map->Projection = projection;
  if (!LoadTextMap(*map, image.data(), int32_t(image.size()))) return nullptr;
  return map;
}

// The first of the real maps that is absent; empty when all are there.
std::filesystem::path FirstAbsent() {
  for (const char* file : kMapFiles) {
    if (!std::filesystem::exists(testing::RealMap(file))) return testing::RealMap(file);
  }
  return {};
}

TEST(RealVectorMap, EveryRealMapReadsBackAsSaved) {
  if (const auto absent = FirstAbsent(); !absent.empty()) GTEST_SKIP() << testing::RealMapsAbsent(absent);
  for (const char* file : kMapFiles) {
    for (uint8_t projection : {uint8_t(0), uint8_t(1)}) {
      SCOPED_TRACE(std::string(file) + " projection " + std::to_string(projection));
      auto saved = LoadRealMap(file, projection);
      ASSERT_NE(saved, nullptr);
      testing::TempFolder dir;
      ASSERT_TRUE(SaveToFile((dir / file).c_str(), *saved));
      const auto image = testing::ReadBytes(dir / (std::filesystem::path(file).stem().string() + ".lxv"));
      MapContext read;
      read.Projection = uint8_t(1 - projection);
      ASSERT_TRUE(LoadVectorMap(read, image.data(), int32_t(image.size())));
      EXPECT_TRUE(testing::SameStoredMap(*saved, read, testing::VectorForm()));
      EXPECT_EQ(testing::MapSoundnessProblem(read), "");
    }
  }
}

TEST(RealVectorMap, CutAndFlippedCopiesAreRefusedOrSound) {
  if (const auto absent = FirstAbsent(); !absent.empty()) GTEST_SKIP() << testing::RealMapsAbsent(absent);
  auto saved = LoadRealMap("mapsoft2_n37-075.mp", 0);
  ASSERT_NE(saved, nullptr);
  testing::TempFolder dir;
  ASSERT_TRUE(SaveToFile((dir / "m.lxv").c_str(), *saved));
  const auto image = testing::ReadBytes(dir / "m.lxv");
  ASSERT_GT(image.size(), 10000u);

  // Cuts: every length through the header and texts, then spread over the rest.
  std::vector<size_t> cuts;
  for (size_t n = 0; n < 1200; ++n) cuts.push_back(n);
  for (size_t n = 1200; n < image.size(); n += image.size() / 400) cuts.push_back(n);
  cuts.push_back(image.size() - 1);
  for (size_t n : cuts) {
    const std::vector<unsigned char> prefix(image.begin(), image.begin() + long(n));
    MapContext map;
    EXPECT_FALSE(LoadVectorMap(map, prefix.data(), int32_t(n))) << "cut at " << n;
  }

  for (size_t at = 0; at < size_t(kHeaderBytes); ++at) {
    for (unsigned char mask : {0x01, 0x40, 0xFF}) {
      auto damaged = image;
      damaged[at] ^= mask;
      MapContext map;
      if (LoadVectorMap(map, damaged.data(), int32_t(damaged.size()))) {
        EXPECT_EQ(testing::MapSoundnessProblem(map), "") << "byte " << at << " ^ " << int(mask);
      }
    }
  }
}

}  // namespace
}  // namespace brinvel
