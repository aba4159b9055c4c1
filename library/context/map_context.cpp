// Construction, allocation, destruction and the display-record walk of a
// MapContext.
#include "context/map_context.h"

#include <algorithm>
#include <iterator>

#include "context/display_walk.h"
#include "context/huge_pages.h"
#include "context/object_category.h"
#include "platform/graphics.h"
#include "resources/brinvel_images.h"

namespace brinvel {

namespace {

constexpr int kIconSize = 16;                   // the strip's icons are 16 x 16
constexpr TColor kIconTransparent = 0xFF00FF;   // magenta pixels of the strip are left out

// An array of count default values, or none for a count below 1.
template <typename T>
std::unique_ptr<T[]> ArrayOf(int32_t count) {
  return count > 0 ? std::make_unique<T[]>(static_cast<size_t>(count)) : nullptr;
}

// The same, left unwritten.
template <typename T>
std::unique_ptr<T[]> UnwrittenArrayOf(int32_t count) {
  return count > 0 ? std::make_unique_for_overwrite<T[]>(static_cast<size_t>(count)) : nullptr;
}

// A stream of the given word count; a count outside 1..kMaxStreamWords-1
// becomes 0 and gives no stream.
WordArray StreamOf(int32_t& words) {
  if (words <= 0 || words >= kMaxStreamWords) {
    words = 0;
    return nullptr;
  }
  // Not zero-filled: every loader writes each word of the streams it sizes,
  // and a large map's streams are hundreds of megabytes, which fill faster
  // in huge pages.
  auto stream = std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(words));
  AdviseHugePages(stream.get(), static_cast<size_t>(words) * sizeof(int32_t));
  return stream;
}

// The icon strip decoded once: every map holds its own copy of the list,
// which costs a copy of its pixels instead of a decode of the bitmap.
const TCustomImageList& DecodedIconStrip() {
  static const TCustomImageList icons = [] {
    TBitmap strip;
    strip.LoadFromBmpBytes(kBrinvelImagesBmp, kBrinvelImagesBmpSize);
    TCustomImageList list(kIconSize, kIconSize);
    list.AddMasked(&strip, kIconTransparent);
    return list;
  }();
  return icons;
}

}  // namespace

MapContext::MapContext() {
  std::fill(std::begin(LevelScales), std::end(LevelScales), kUndeclaredLevelScale);
  PoiIcons = std::make_unique<TCustomImageList>(DecodedIconStrip());
}

MapContext::~MapContext() = default;

void AllocateLevelArrays(MapContext& map, DisplayArrays displays) {
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, level);
      objects.stream = StreamOf(objects.words);
      objects.labels = ArrayOf<RcString>(objects.count);
      if (objects.descriptions != nullptr) *objects.descriptions = ArrayOf<RcString>(objects.count);
      objects.display = displays == DisplayArrays::kZeroed ? ArrayOf<DisplayRecord>(objects.count)
                                                           : UnwrittenArrayOf<DisplayRecord>(objects.count);
    }
    map.Coverage[level] = ArrayOf<int32_t>(map.CoverageCount[level]);
  }
}

Status BuildDisplayRecords(MapContext& map) {
  // Levels above the last array are never walked, whatever HighestLevel says.
  const int32_t last = map.HighestLevel < kLevels - 1 ? map.HighestLevel : kLevels - 1;
  for (int level = 0; level <= last; ++level) {
    for (ObjectCategory category : kAllCategories) {
      if (Status built = DisplayWalk(CategoryAt(map, category, level), category).Finish(); !built) return built;
    }
  }
  return {};
}

}  // namespace brinvel
