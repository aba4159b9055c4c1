// Merging two maps onto their common grid.
#include "opening/merge_maps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "projection/projection.h"
#include "projection/reprojection.h"

namespace brinvel {
namespace {

// Sum of two per-level counts, or -1 when it leaves what a stream can hold.
int32_t SumCount(int32_t a, int32_t b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  return (a < 0 || b < 0 || sum >= kMaxStreamWords) ? -1 : int32_t(sum);
}

void CopyWords(int32_t* dest, const WordArray& first, int32_t firstWords, const WordArray& second,
               int32_t secondWords) {
  if (firstWords > 0) std::memcpy(dest, first.get(), size_t(firstWords) * sizeof(int32_t));
  if (secondWords > 0)
    std::memcpy(dest + firstWords, second.get(), size_t(secondWords) * sizeof(int32_t));
}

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
  if (level > source.HighestLevel || stream == nullptr || words <= 0) return;
  ReprojectRecords(source, stream, words, poi, onto);
}

}  // namespace

bool HoldsObjects(const MapContext& map) {
  for (int l = 0; l < kLevels; ++l) {
    if (map.AreaCount[l] != 0 || map.DetailCount[l] != 0 || map.PolylineCount[l] != 0 ||
        map.PoiCount[l] != 0 || map.AreaWords[l] != 0 || map.DetailWords[l] != 0 ||
        map.PolylineWords[l] != 0 || map.PoiWords[l] != 0 || map.CoverageCount[l] != 0) {
      return true;
    }
  }
  return false;
}

CommonGrid ComputeCommonGrid(const MapContext& first, const MapContext& second) {
  CommonGrid common{};
  MapGrid& grid = common.grid;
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
  grid.projection = first.Projection;
  grid.cosine = std::cos((grid.north + common.south) * (kPi / 360.0));
  const double width = (common.east - grid.west) * grid.cosine;
  const double height = std::max(grid.north - common.south,
                                 grid.cosine * (180.0 / kPi) *
                                     (MercatorY(grid.north) - MercatorY(common.south)));
  grid.k = UnitsPerDegreeOfBox(width, height);
  return common;
}

bool BuildMergedMap(MapContext& merged, const MapContext& first, const MapContext& second,
                    const CommonGrid& common) {
  const MapGrid& grid = common.grid;
  merged.AllLevels = 0;
  merged.Selected = SelectedFlags{};
  merged.Projection = grid.projection;
  merged.UnitsPerDegree = grid.k;
  merged.West = grid.west;
  merged.South = common.south;
  merged.East = common.east;
  merged.North = grid.north;
  merged.CentreLon = (common.east + grid.west) * 0.5;
  merged.CentreLat = (grid.north + common.south) * 0.5;
  merged.LevelCount = first.LevelCount;
  std::copy(std::begin(first.LevelScales), std::end(first.LevelScales), merged.LevelScales);
  merged.LowestLevel = std::min(first.LowestLevel, second.LowestLevel);
  merged.HighestLevel = std::max(first.HighestLevel, second.HighestLevel);
  merged.Copyright = first.Copyright;
  merged.Name = first.Name;

  // Summed counts; a sum beyond what one stream can hold refuses the merge,
  // since the allocation would silently drop that stream.
  for (int l = 0; l < kLevels; ++l) {
    const int32_t sums[] = {
        merged.AreaWords[l] = SumCount(first.AreaWords[l], second.AreaWords[l]),
        merged.DetailWords[l] = SumCount(first.DetailWords[l], second.DetailWords[l]),
        merged.PolylineWords[l] = SumCount(first.PolylineWords[l], second.PolylineWords[l]),
        merged.PoiWords[l] = SumCount(first.PoiWords[l], second.PoiWords[l]),
        merged.PoiCount[l] = SumCount(first.PoiCount[l], second.PoiCount[l]),
        merged.AreaCount[l] = SumCount(first.AreaCount[l], second.AreaCount[l]),
        merged.PolylineCount[l] = SumCount(first.PolylineCount[l], second.PolylineCount[l]),
        merged.DetailCount[l] = SumCount(first.DetailCount[l], second.DetailCount[l]),
        merged.CoverageCount[l] = SumCount(first.CoverageCount[l], second.CoverageCount[l]),
    };
    for (int32_t sum : sums) {
      if (sum < 0) return false;
    }
  }

  UpdateScaleParameters(merged, kCosineFromCentre);
  ComputeZoomThresholds(merged);
  AllocateLevelArrays(merged);

  const TargetGrid onto(grid);
  for (int l = 0; l < kLevels; ++l) {
    struct StreamPart {
      WordArray& dest;
      const WordArray& a;
      int32_t aWords;
      const WordArray& b;
      int32_t bWords;
      bool poi;
    };
    const StreamPart parts[] = {
        {merged.AreaStream[l], first.AreaStream[l], first.AreaWords[l], second.AreaStream[l],
         second.AreaWords[l], false},
        {merged.DetailStream[l], first.DetailStream[l], first.DetailWords[l],
         second.DetailStream[l], second.DetailWords[l], false},
        {merged.PolylineStream[l], first.PolylineStream[l], first.PolylineWords[l],
         second.PolylineStream[l], second.PolylineWords[l], false},
        {merged.PoiStream[l], first.PoiStream[l], first.PoiWords[l], second.PoiStream[l],
         second.PoiWords[l], true},
    };
    for (const StreamPart& part : parts) {
      if (!part.dest) continue;
      CopyWords(part.dest.get(), part.a, part.aWords, part.b, part.bWords);
      ReprojectPart(first, l, part.dest.get(), part.aWords, part.poi, onto);
      ReprojectPart(second, l, part.dest.get() + part.aWords, part.bWords, part.poi, onto);
    }

    if (merged.Coverage[l]) {
      int32_t* dest = merged.Coverage[l].get();
      for (int32_t i = 0; i < first.CoverageCount[l]; ++i) dest[i] = first.Coverage[l][i];
      for (int32_t i = 0; i < second.CoverageCount[l]; ++i)
        dest[first.CoverageCount[l] + i] = second.Coverage[l][i] + first.AreaWords[l];
    }

    CopyLabels(merged.PoiLabels[l].get(), first.PoiLabels[l], first.PoiCount[l],
               second.PoiLabels[l], second.PoiCount[l]);
    CopyLabels(merged.AreaLabels[l].get(), first.AreaLabels[l], first.AreaCount[l],
               second.AreaLabels[l], second.AreaCount[l]);
    CopyLabels(merged.PolylineLabels[l].get(), first.PolylineLabels[l], first.PolylineCount[l],
               second.PolylineLabels[l], second.PolylineCount[l]);
    CopyLabels(merged.DetailLabels[l].get(), first.DetailLabels[l], first.DetailCount[l],
               second.DetailLabels[l], second.DetailCount[l]);
    CopyLabels(merged.DetailDescriptions[l].get(), first.DetailDescriptions[l],
               first.DetailCount[l], second.DetailDescriptions[l], second.DetailCount[l]);
  }
  return BuildDisplayRecords(merged);
}

MapContext* MergeMaps(const MapContext& first, const MapContext& second) {
  const CommonGrid grid = ComputeCommonGrid(first, second);
  auto merged = std::make_unique<MapContext>();
  if (!BuildMergedMap(*merged, first, second, grid)) return nullptr;
  return merged.release();
}

}  // namespace brinvel
