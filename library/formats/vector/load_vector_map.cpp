// The own vector format reader: header, texts, scales and level blocks from
// a file image, refusing any image that is damaged.
#include "formats/vector/load_vector_map.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "context/object_category.h"
#include "context/record_cursor.h"
#include "formats/vector/vector_format.h"
#include "formats/vector/vector_header.h"
#include "projection/projection.h"

namespace brinvel {
namespace {

// The least bytes a level block of these counts takes: its words, and one
// terminator per label and description.
int64_t LeastBlockBytes(const MapContext& map, int l) {
  int64_t words = map.CoverageCount[l];
  int64_t labels = 0;
  for (ObjectCategory category : kAllCategories) {
    const ConstCategoryLevel objects = CategoryAt(map, category, l);
    words += objects.words;
    labels += (HasDescriptions(category) ? 2 : 1) * int64_t{objects.count};
  }
  return 4 * words + labels;
}

// Counts of the levels that have a block must be ones their streams can
// hold: no object has fewer than 7 words (a POI has 9), every coverage entry
// names an area polygon. Levels above HighestLevel have no block and so hold
// nothing, whatever the header says. Checked before anything is allocated.
bool AcceptLevelCounts(MapContext& map, int64_t bytesAfterHeader) {
  int64_t leastBytes = 2 + 4 * int64_t(kLevels);  // name and copyright terminators, scales
  for (int l = 0; l < kLevels; ++l) {
    if (l > map.HighestLevel) {
      for (ObjectCategory category : kAllCategories) {
        const CategoryLevel objects = CategoryAt(map, category, l);
        objects.words = objects.count = 0;
      }
      map.CoverageCount[l] = 0;
      continue;
    }
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, l);
      if (objects.words < 0 || objects.words >= kMaxStreamWords || objects.count < 0 ||
          objects.count >= kMaxStreamWords) {
        return false;
      }
      const int32_t leastWords = RecordShapeOf(category) == RecordShape::FixedPoi ? kPoiRecordWords
                                                                                   : kRecordHeaderWords;
      if (int64_t{objects.count} * leastWords > objects.words) return false;
    }
    if (map.CoverageCount[l] < 0 || map.CoverageCount[l] >= kMaxStreamWords ||
        map.CoverageCount[l] > map.AreaCount[l]) {
      return false;
    }
    leastBytes += LeastBlockBytes(map, l);
  }
  return leastBytes <= bytesAfterHeader;
}

// Every coverage entry must be the offset of a type 0x4b record in the
// level's area stream (which BuildDisplayRecords has walked already).
bool CoverageIsValid(const MapContext& map) {
  std::vector<int32_t> starts;
  for (int l = 0; l <= map.HighestLevel; ++l) {
    if (map.CoverageCount[l] == 0) continue;
    starts.clear();
    RecordCursor records(map.AreaStream[l].get(), map.AreaWords[l], ObjectCategory::Area);
    // The walk guards itself too: damage stops it.
    while (records.Next() == RecordStep::Record) {
      if (records.record().typeCode() == kCoverageTypeCode) starts.push_back(records.record().offset);
    }
    for (int32_t i = 0; i < map.CoverageCount[l]; ++i) {
      if (!std::binary_search(starts.begin(), starts.end(), map.Coverage[l][i])) return false;
    }
  }
  return true;
}

// The stored box and centre must be points on the earth and the grid must
// have units: a latitude at or beyond a pole turns the centre cosine
// negative (the map draws mirrored) or gives no Mercator ordinate, and a
// grid of 0 units per degree never draws. Such a file was written from a
// damaged source.
bool GridIsPossible(const MapContext& map) {
  return map.UnitsPerDegree > 0 && IsValidGeoPoint(map.West, map.South) &&
         IsValidGeoPoint(map.East, map.North) && IsValidGeoPoint(map.CentreLon, map.CentreLat);
}

bool ReadLevelBlock(ImageCursor& cursor, MapContext& map, int l) {
  if (!ReadIntBlock(cursor, map.Coverage[l].get(), map.CoverageCount[l])) return false;
  for (ObjectCategory category : kAllCategories) {
    const CategoryLevel objects = CategoryAt(map, category, l);
    if (!ReadStringBlock(cursor, objects.labels.get(), objects.count)) return false;
    if (objects.descriptions != nullptr && !ReadStringBlock(cursor, objects.descriptions->get(), objects.count)) {
      return false;
    }
    if (!ReadIntBlock(cursor, objects.stream.get(), objects.words)) return false;
  }
  return true;
}

// The stored bytes of one string as text: at most 1023 of them, transformed
// back, with "(null)" read as empty.
std::string_view DecodeString(std::string_view stored, char (&buffer)[kMaxStoredString + 1]) {
  const size_t length = std::min(stored.size(), kMaxStoredString);
  TransformBytes(reinterpret_cast<const unsigned char*>(stored.data()),
                 reinterpret_cast<unsigned char*>(buffer), length);
  buffer[length] = '\0';
  const std::string_view text(buffer, length);
  return text == kNullText ? std::string_view() : text;
}

}  // namespace

bool ReadIntBlock(ImageCursor& cursor, int32_t* dest, int32_t count) {
  if (count <= 0) return true;
  if (dest == nullptr) return false;
  return cursor.ReadWords(dest, size_t(count));
}

bool ReadStringBlock(ImageCursor& cursor, std::string& dest) {
  std::string_view stored;
  if (!cursor.ReadTerminated(stored)) return false;
  char buffer[kMaxStoredString + 1];
  dest.assign(DecodeString(stored, buffer));
  return true;
}

bool ReadStringBlock(ImageCursor& cursor, RcString* dest, int32_t count) {
  if (count <= 0) return true;
  if (dest == nullptr) return false;
  char buffer[kMaxStoredString + 1];
  for (int32_t i = 0; i < count; ++i) {
    std::string_view stored;
    if (!cursor.ReadTerminated(stored)) return false;
    // Most labels are empty: they cost no allocation.
    if (stored.empty()) {
      dest[i] = RcString();
    } else {
      dest[i] = DecodeString(stored, buffer);
    }
  }
  return true;
}

bool LoadVectorMap(MapContext& map, const unsigned char* image, int32_t size) {
  if (image == nullptr || size <= kTooSmallImage) return false;
  // An image must hold its whole header before any of it is trusted.
  if (size < kHeaderBytes) return false;
  ImageCursor cursor(image, size_t(size));
  int32_t w[kHeaderWords];
  if (!ReadIntBlock(cursor, w, kHeaderWords)) return false;
  if (w[kHdrMagic] != kVectorMagic) return false;

  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory category : kAllCategories) {
      const CategoryLevel objects = CategoryAt(map, category, l);
      objects.words = w[HeaderWordsOf(category).words + l];
      objects.count = w[HeaderWordsOf(category).count + l];
    }
    map.CoverageCount[l] = w[kHdrCoverageCount + l];
  }
  map.LowestLevel = w[kHdrLowestLevel];
  map.HighestLevel = w[kHdrHighestLevel];
  map.East = DecodeDegrees(w[kHdrEast]);
  map.North = DecodeDegrees(w[kHdrNorth]);
  map.West = DecodeDegrees(w[kHdrWest]);
  map.South = DecodeDegrees(w[kHdrSouth]);
  map.CentreLon = DecodeDegrees(w[kHdrCentreLon]);
  map.CentreLat = DecodeDegrees(w[kHdrCentreLat]);
  map.UnitsPerDegree = w[kHdrUnitsPerDegree];
  map.Projection = static_cast<uint8_t>(w[kHdrProjection] & 0xFF);
  map.LevelCount = w[kHdrLevelCount];

  const int32_t levelZeroWords = VectorCheckWord(map);
  if (w[kHdrCheckWord] != levelZeroWords) return false;
  // The size test of the format, in the 32-bit arithmetic it was defined with.
  uint32_t sizeTest = uint32_t(w[kHdrNameLength]) + uint32_t(w[kHdrCopyrightLength]) + 4u * uint32_t(levelZeroWords);
  for (ObjectCategory category : kAllCategories) sizeTest += uint32_t(CategoryAt(map, category, 0).count);
  if (static_cast<int32_t>(sizeTest) >= size) return false;
  // The map has ten levels; -1 stands for a map without any level block.
  if (map.HighestLevel < kNoLevel || map.HighestLevel >= kLevels) return false;
  if (!AcceptLevelCounts(map, int64_t(size) - kHeaderBytes)) return false;
  if (!GridIsPossible(map)) return false;

  UpdateScaleParameters(map, kCosineFromCentre);

  if (!ReadStringBlock(cursor, map.Name) || !ReadStringBlock(cursor, map.Copyright) ||
      !ReadIntBlock(cursor, map.LevelScales, kLevels)) {
    return false;
  }
  AllocateLevelArrays(map);
  for (int l = 0; l <= map.HighestLevel; ++l) {
    if (!ReadLevelBlock(cursor, map, l)) return false;
  }
  return BuildDisplayRecords(map) && CoverageIsValid(map);
}

}  // namespace brinvel
