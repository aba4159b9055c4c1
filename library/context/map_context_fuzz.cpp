// Fuzz target for the display-record walk over streams whose words and
// counts come from the input, as they would from a damaged map file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "context/map_context.h"
#include "context/object_category.h"

namespace {

// Reads little-endian words from the input; zeros once it is used up.
class WordReader {
 public:
  WordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int32_t Next() {
    if (size_ - at_ < 4) {
      at_ = size_;
      return 0;
    }
    const uint32_t w = uint32_t(data_[at_]) | uint32_t(data_[at_ + 1]) << 8 |
                       uint32_t(data_[at_ + 2]) << 16 | uint32_t(data_[at_ + 3]) << 24;
    at_ += 4;
    return static_cast<int32_t>(w);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr int kFuzzLevels = 3;             // levels given streams by the input
constexpr int32_t kMaxFuzzWords = 1 << 12;  // keeps each stream small

int32_t Small(int32_t v, int32_t limit) {
  // Keeps the sign so that negative counts are exercised too.
  return v < 0 ? -((-(v + 1)) % limit) - 1 : v % limit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using brinvel::CategoryAt;
  using brinvel::CategoryLevel;
  using brinvel::kAllCategories;
  using brinvel::ObjectCategory;
  WordReader in(data, size);
  // One context for every run: building its icon list would dominate.
  static brinvel::MapContext map;
  for (int level = 0; level < brinvel::kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      objects.words = objects.count = 0;
    }
  }
  map.HighestLevel = Small(in.Next(), 12);
  for (int level = 0; level < kFuzzLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      const int32_t leastWords = category == ObjectCategory::Poi ? brinvel::kPoiRecordWords : brinvel::kRecordHeaderWords;
      objects.words = Small(in.Next(), kMaxFuzzWords);
      objects.count = Small(in.Next(), kMaxFuzzWords / leastWords);
    }
  }
  brinvel::AllocateLevelArrays(map);
  for (int level = 0; level < kFuzzLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      for (int32_t i = 0; i < objects.words; ++i) objects.stream[i] = in.Next();
    }
  }
  // Any result will do: the walk must only never read or write outside the arrays.
  static_cast<void>(brinvel::BuildDisplayRecords(map));
  return 0;
}
