// Filling the header of the own vector format from a map.
#include "formats/vector/vector_header.h"

#include <algorithm>

#include "context/object_category.h"

namespace brinvel {
namespace {

// Sums wrap like the 32-bit words they are stored in.
int32_t WrapAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

int32_t StoredStringBytes(std::string_view text) {
  return int32_t(std::min(StoredLength(text), kMaxStoredString)) + 1;
}

int32_t LabelBytes(const RcString* labels, int32_t count) {
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    total = WrapAdd(total, labels ? StoredStringBytes(labels[i].view()) : 1);
  }
  return total;
}

int32_t VectorCheckWord(const MapContext& map) {
  int32_t sum = 0;
  for (ObjectCategory category : kAllCategories) sum = WrapAdd(sum, CategoryAt(map, category, 0).words);
  return sum;
}

VectorMapHeader MakeVectorMapHeader(const MapContext& map) {
  VectorMapHeader header{};
  int32_t* w = header.words;
  w[kHdrMagic] = kVectorMagic;
  w[kHdrZero] = 0;
  w[kHdrMarker] = kVectorMarker;
  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel objects = CategoryAt(map, category, l);
      const CategoryHeaderWords at = HeaderWordsOf(category);
      w[at.words + l] = objects.words;
      w[at.count + l] = objects.count;
      w[at.labelBytes + l] = LabelBytes(objects.labels.get(), objects.count);
      if (objects.descriptions != nullptr) {
        w[at.descriptionBytes + l] = LabelBytes(objects.descriptions->get(), objects.count);
      }
    }
    w[kHdrCoverageCount + l] = map.CoverageCount[l];
  }
  w[kHdrLowestLevel] = map.LowestLevel;
  w[kHdrHighestLevel] = map.HighestLevel;
  w[kHdrEast] = EncodeDegrees(map.East);
  w[kHdrNorth] = EncodeDegrees(map.North);
  w[kHdrWest] = EncodeDegrees(map.West);
  w[kHdrSouth] = EncodeDegrees(map.South);
  w[kHdrCentreLon] = EncodeDegrees(map.CentreLon);
  w[kHdrCentreLat] = EncodeDegrees(map.CentreLat);
  w[kHdrCheckWord] = VectorCheckWord(map);
  // The reader's size test adds these two words: a length beyond what was
  // stored would make a map with a long name or copyright refuse to open.
  w[kHdrNameLength] = StoredStringBytes(map.Name);
  w[kHdrCopyrightLength] = StoredStringBytes(map.Copyright);
  w[kHdrUnitsPerDegree] = map.UnitsPerDegree;
  w[kHdrProjection] = map.Projection;
  w[kHdrLevelCount] = map.LevelCount;
  return header;
}

}  // namespace brinvel
