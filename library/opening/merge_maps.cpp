// Merging two maps onto their common grid.
#include "opening/merge_maps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "context/object_category.h"
#include "projection/projection.h"
#include "projection/reprojection.h"

namespace brinvel {
namespace {

// Sum of two per-level counts, or -1 when it leaves what a stream can hold.
int32_t SumCount(int32_t a, int32_t b) {
  // The sum is formed in 64 bits so that two large counts cannot wrap before the check; a negative
  // input is refused too, e.g. 3 and 4 give 7, while -1 and 4 give -1.
  const int64_t sum = int64_t(a) + int64_t(b);
  return (a < 0 || b < 0 || sum >= kMaxStreamWords) ? -1 : int32_t(sum);
}

// The first map's words fill dest from its start and the second's follow directly after them; a
// zero-word part is skipped, so an unallocated source is never touched.
void CopyWords(int32_t* dest, const WordArray& first, int32_t firstWords, const WordArray& second,
               int32_t secondWords) {
  if (firstWords > 0) std::memcpy(dest, first.get(), size_t(firstWords) * sizeof(int32_t));
  if (secondWords > 0)
    std::memcpy(dest + firstWords, second.get(), size_t(secondWords) * sizeof(int32_t));
}

// Labels sit in the same order as the streams: the second map's begin at index firstCount, and a
// source without a label array is skipped.
void CopyLabels(RcString* dest, const LabelArray& first, int32_t firstCount,
                const LabelArray& second, int32_t secondCount) {
  if (dest == nullptr) return;
  for (int32_t i = 0; i < firstCount && first; ++i) dest[i] = first[i];
  for (int32_t i = 0; i < secondCount && second; ++i) dest[firstCount + i] = second[i];
}

// Re-projects the part of a merged stream that came from source, if the
// source level was one its own re-projection would have visited.
void ReprojectPart(const MapContext& source, int level, int32_t* stream, int32_t words, bool poi,
                   const TargetGrid& onto) {
  // A level above the source's HighestLevel is left unprojected, as is an empty part.
  if (level > source.HighestLevel || stream == nullptr || words <= 0) return;
  ReprojectRecords(source, stream, words, poi, onto);
}

}  // namespace

// A map counts as holding objects when any level has coverage polygons or any category has words
// or records.
bool HoldsObjects(const MapContext& map) {
  for (int l = 0; l < kLevels; ++l) {
    if (map.CoverageCount[l] != 0) return true;
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel objects = CategoryAt(map, category, l);
      if (objects.words != 0 || objects.count != 0) return true;
    }
  }
  return false;
}

CommonGrid ComputeCommonGrid(const MapContext& first, const MapContext& second) {
  CommonGrid common{};
  MapGrid& grid = common.grid;
  // When both maps are empty, the union of their boxes is used instead.
  if (!HoldsObjects(first) && HoldsObjects(second)) {
    // A map without objects has no box to take part: the second map's is
    // the common one.
    grid.west = second.West;
    common.south = second.South;
    common.east = second.East;
    grid.north = second.North;
  } else {
    grid.west = std::min(first.West, second.West);
    common.south = std::min(first.South, second.South);
    common.east = std::max(first.East, second.East);
    grid.north = std::max(first.North, second.North);
  }
  // The first map's projection wins, e.g. a plain map merged with a Mercator one stays plain.
  grid.projection = first.Projection;
  // The merge forms the cosine and its Mercator factor in double precision,
  // unlike the text reader.
  grid.cosine = std::cos((grid.north + common.south) * (kPi / 360.0));
  grid.k = UnitsPerDegreeOfBox(common.box(), grid.cosine, grid.cosine * (180.0 / kPi));
  return common;
}

Status BuildMergedMap(MapContext& merged, const MapContext& first, const MapContext& second,
                      const CommonGrid& common) {
  const MapGrid& grid = common.grid;
  merged.AllLevels = 0;
  merged.Selected = SelectedFlags{};
  merged.Projection = grid.projection;
  merged.UnitsPerDegree = grid.k;
  SetMapBox(merged, common.box());
  merged.LevelCount = first.LevelCount;
  // Level count and scales come from the first map only, while the level range spans both.
  std::copy(std::begin(first.LevelScales), std::end(first.LevelScales), merged.LevelScales);
  merged.LowestLevel = std::min(first.LowestLevel, second.LowestLevel);
  merged.HighestLevel = std::max(first.HighestLevel, second.HighestLevel);
  merged.Copyright = first.Copyright;
  merged.Name = first.Name;

  // Summed counts; a sum beyond what one stream can hold refuses the merge,
  // since the allocation would silently drop that stream.
  for (int l = 0; l < kLevels; ++l) {
    bool fits = true;
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel sum = CategoryAt(merged, category, l);
      const ConstCategoryLevel a = CategoryAt(first, category, l);
      const ConstCategoryLevel b = CategoryAt(second, category, l);
      sum.words = SumCount(a.words, b.words);
      sum.count = SumCount(a.count, b.count);
      fits = fits && sum.words >= 0 && sum.count >= 0;
    }
    merged.CoverageCount[l] = SumCount(first.CoverageCount[l], second.CoverageCount[l]);
    if (!fits || merged.CoverageCount[l] < 0) return Refused(Refusal::kCountOutOfRange);
  }

  // These run only after every count is summed, since the arrays are allocated from them.
  UpdateScaleParameters(merged);
  ComputeZoomThresholds(merged);
  AllocateLevelArrays(merged);

  const TargetGrid onto(grid);
  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel dest = CategoryAt(merged, category, l);
      const ConstCategoryLevel a = CategoryAt(first, category, l);
      const ConstCategoryLevel b = CategoryAt(second, category, l);
      if (dest.stream) {
        const bool poi = category == ObjectCategory::Poi;
        // The second map's part starts at a.words within the merged stream, which is why it is
        // re-projected from that offset.
        CopyWords(dest.stream.get(), a.stream, a.words, b.stream, b.words);
        ReprojectPart(first, l, dest.stream.get(), a.words, poi, onto);
        ReprojectPart(second, l, dest.stream.get() + a.words, b.words, poi, onto);
      }
      CopyLabels(dest.labels.get(), a.labels, a.count, b.labels, b.count);
      if (HasDescriptions(category)) {
        // Only categories with descriptions have a descriptions array, so the dereference is
        // guarded by HasDescriptions.
        CopyLabels(dest.descriptions->get(), *a.descriptions, a.count, *b.descriptions, b.count);
      }
    }

    if (merged.Coverage[l]) {
      int32_t* dest = merged.Coverage[l].get();
      for (int32_t i = 0; i < first.CoverageCount[l]; ++i) dest[i] = first.Coverage[l][i];
      for (int32_t i = 0; i < second.CoverageCount[l]; ++i)
        dest[first.CoverageCount[l] + i] = second.Coverage[l][i] + first.AreaWords[l];
    }
  }
  // The merge succeeds or fails with the building of the display records.
  return BuildDisplayRecords(merged);
}

Status MergeMaps(MapContext& merged, const MapContext& first, const MapContext& second) {
  return BuildMergedMap(merged, first, second, ComputeCommonGrid(first, second));
}

}  // namespace brinvel
