// Damaged own-format images: every prefix of a saved map and every byte
// flipped either loads as a sound map or is refused; nothing is read outside
// the image (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vector/load_vector_map.h"
#include "formats/vector/save_vector_map.h"
#include "formats/vector/vector_test_maps.h"

namespace brinvel {

// Whether a loaded map keeps the storage invariants every reader of a map
// relies on; shared with the real-map damage test.
::testing::AssertionResult IsSoundMap(const MapContext& map) {
  if (map.HighestLevel < -1 || map.HighestLevel > 9)
    return ::testing::AssertionFailure() << "HighestLevel " << map.HighestLevel;
  for (int l = 0; l <= map.HighestLevel; ++l) {
    struct Stream {
      const WordArray& words;
      int32_t size;
      int32_t count;
      bool poi;
      bool exactCount;
    };
    const Stream streams[] = {
        {map.AreaStream[l], map.AreaWords[l], map.AreaCount[l], false, true},
        {map.DetailStream[l], map.DetailWords[l], map.DetailCount[l], false, false},
        {map.PolylineStream[l], map.PolylineWords[l], map.PolylineCount[l], false, true},
        {map.PoiStream[l], map.PoiWords[l], map.PoiCount[l], true, false},
    };
    for (const Stream& s : streams) {
      if (s.size < 0 || s.count < 0 || (s.size > 0 && !s.words))
        return ::testing::AssertionFailure() << "level " << l << " stream without storage";
      int64_t pos = 0;
      int32_t objects = 0;
      while (pos < s.size) {
        // A POI record is 9 words whatever its vertex word says.
        if (pos + 2 > s.size || (!s.poi && s.words[pos + 1] < 0))
          return ::testing::AssertionFailure() << "level " << l << " bad record at " << pos;
        pos += s.poi ? 9 : 7 + 2 * int64_t(s.words[pos + 1]);
        ++objects;
      }
      if (pos != s.size || objects > s.count || (s.exactCount && objects != s.count))
        return ::testing::AssertionFailure() << "level " << l << " stream does not walk out";
    }
    for (int32_t i = 0; i < map.CoverageCount[l]; ++i) {
      const int32_t at = map.Coverage[l][i];
      if (at < 0 || at + 7 > map.AreaWords[l] || map.AreaStream[l][at] != kCoverageTypeCode)
        return ::testing::AssertionFailure() << "level " << l << " coverage entry " << at;
    }
  }
  for (int l = map.HighestLevel + 1; l < kLevels; ++l) {
    if (map.AreaWords[l] || map.DetailWords[l] || map.PolylineWords[l] || map.PoiWords[l] ||
        map.AreaCount[l] || map.DetailCount[l] || map.PolylineCount[l] || map.PoiCount[l] ||
        map.CoverageCount[l])
      return ::testing::AssertionFailure() << "level " << l << " above the range holds objects";
  }
  return ::testing::AssertionSuccess();
}

namespace {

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
