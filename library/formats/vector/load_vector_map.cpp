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

// The byte offset of header word w of level l.
constexpr int64_t HeaderWordAt(int w, int l = 0) { return 4 * int64_t(w + l); }

// Counts of the levels that have a block must be ones their streams can
// hold: no object has fewer than 7 words (a POI has 9), every coverage entry
// names an area polygon. Levels above HighestLevel have no block and so hold
// nothing, whatever the header says. Checked before anything is allocated;
// a refusal names the header word of the count.
Status AcceptLevelCounts(MapContext& map, int64_t imageSize) {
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
      const CategoryHeaderWords at = HeaderWordsOf(category);
      if (objects.words < 0 || objects.words >= kMaxStreamWords) {
        return Refused(Refusal::kCountOutOfRange, HeaderWordAt(at.words, l));
      }
      if (objects.count < 0 || objects.count >= kMaxStreamWords) {
        return Refused(Refusal::kCountOutOfRange, HeaderWordAt(at.count, l));
      }
      const int32_t leastWords = RecordShapeOf(category) == RecordShape::FixedPoi ? kPoiRecordWords
                                                                                   : kRecordHeaderWords;
      if (int64_t{objects.count} * leastWords > objects.words) {
        return Refused(Refusal::kCountBeyondStream, HeaderWordAt(at.count, l));
      }
    }
    if (map.CoverageCount[l] < 0 || map.CoverageCount[l] >= kMaxStreamWords) {
      return Refused(Refusal::kCountOutOfRange, HeaderWordAt(kHdrCoverageCount, l));
    }
    if (map.CoverageCount[l] > map.AreaCount[l]) {
      return Refused(Refusal::kCountBeyondStream, HeaderWordAt(kHdrCoverageCount, l));
    }
    leastBytes += LeastBlockBytes(map, l);
  }
  // The data the counts promise would run past the end of the image.
  if (leastBytes > imageSize - kHeaderBytes) return Refused(Refusal::kCountBeyondImage, imageSize);
  return {};
}

// Every coverage entry must be the offset of a type 0x4b record in the
// level's area stream (which BuildDisplayRecords has walked already).
// coverageAt holds the byte offset of each level's coverage block.
Status CheckCoverage(const MapContext& map, const int64_t (&coverageAt)[kLevels]) {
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
      if (!std::binary_search(starts.begin(), starts.end(), map.Coverage[l][i])) {
        return Refused(Refusal::kCoverageNotAPolygon, coverageAt[l] + 4 * int64_t(i));
      }
    }
  }
  return {};
}

// The stored box and centre must be points on the earth and the grid must
// have units: a latitude at or beyond a pole turns the centre cosine
// negative (the map draws mirrored) or gives no Mercator ordinate, and a
// grid of 0 units per degree never draws. Such a file was written from a
// damaged source. A refusal names the header word of the first bad value.
Status CheckGrid(const MapContext& map) {
  if (map.UnitsPerDegree <= 0) return Refused(Refusal::kNoGridUnits, HeaderWordAt(kHdrUnitsPerDegree));
  const struct {
    double lon, lat;
    int lonWord, latWord;
  } points[] = {{map.West, map.South, kHdrWest, kHdrSouth},
                {map.East, map.North, kHdrEast, kHdrNorth},
                {map.CentreLon, map.CentreLat, kHdrCentreLon, kHdrCentreLat}};
  for (const auto& p : points) {
    if (IsValidGeoPoint(p.lon, p.lat)) continue;
    // The latitude is named when it is the one off the earth.
    const bool latitude = !IsValidGeoPoint(0.0, p.lat);
    return Refused(Refusal::kPointOffTheEarth, HeaderWordAt(latitude ? p.latWord : p.lonWord));
  }
  return {};
}

// Reads the parts of a level block; the coverage block comes first, and its
// byte offset is kept for the coverage check.
Status ReadLevelBlock(ImageCursor& cursor, MapContext& map, int l, int64_t& coverageAt) {
  coverageAt = int64_t(cursor.position());
  if (Status read = ReadIntBlock(cursor, map.Coverage[l].get(), map.CoverageCount[l]); !read) return read;
  for (ObjectCategory category : kAllCategories) {
    const CategoryLevel objects = CategoryAt(map, category, l);
    if (Status read = ReadStringBlock(cursor, objects.labels.get(), objects.count); !read) return read;
    if (objects.descriptions != nullptr) {
      if (Status read = ReadStringBlock(cursor, objects.descriptions->get(), objects.count); !read) return read;
    }
    if (Status read = ReadIntBlock(cursor, objects.stream.get(), objects.words); !read) return read;
  }
  return {};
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

// A block cut off by the end of the image is refused at its first byte
// (the cursor has not moved), a string at the first byte of the string.
Status ReadIntBlock(ImageCursor& cursor, int32_t* dest, int32_t count) {
  if (count <= 0) return {};
  if (dest == nullptr) return Refused(Refusal::kMissingArray, int64_t(cursor.position()));
  if (!cursor.ReadWords(dest, size_t(count))) return Refused(Refusal::kCutBlock, int64_t(cursor.position()));
  return {};
}

Status ReadStringBlock(ImageCursor& cursor, std::string& dest) {
  std::string_view stored;
  if (!cursor.ReadTerminated(stored)) return Refused(Refusal::kCutBlock, int64_t(cursor.position()));
  char buffer[kMaxStoredString + 1];
  dest.assign(DecodeString(stored, buffer));
  return {};
}

Status ReadStringBlock(ImageCursor& cursor, RcString* dest, int32_t count) {
  if (count <= 0) return {};
  if (dest == nullptr) return Refused(Refusal::kMissingArray, int64_t(cursor.position()));
  char buffer[kMaxStoredString + 1];
  for (int32_t i = 0; i < count; ++i) {
    std::string_view stored;
    if (!cursor.ReadTerminated(stored)) return Refused(Refusal::kCutBlock, int64_t(cursor.position()));
    // Most labels are empty: they cost no allocation.
    if (stored.empty()) {
      dest[i] = RcString();
    } else {
      dest[i] = DecodeString(stored, buffer);
    }
  }
  return {};
}

Status LoadVectorMap(MapContext& map, const unsigned char* image, int32_t size) {
  if (image == nullptr) return Refused(Refusal::kImageTooSmall, 0);
  if (size <= kTooSmallImage) return Refused(Refusal::kImageTooSmall, size);
  // An image must hold its whole header before any of it is trusted.
  if (size < kHeaderBytes) return Refused(Refusal::kCutHeader, size);
  ImageCursor cursor(image, size_t(size));
  int32_t w[kHeaderWords];
  if (Status header = ReadIntBlock(cursor, w, kHeaderWords); !header) return header;
  if (w[kHdrMagic] != kVectorMagic) return Refused(Refusal::kBadMagic, HeaderWordAt(kHdrMagic));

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
  if (w[kHdrCheckWord] != levelZeroWords) return Refused(Refusal::kBadCheckWord, HeaderWordAt(kHdrCheckWord));
  // The size test of the format, in the 32-bit arithmetic it was defined with.
  uint32_t sizeTest = uint32_t(w[kHdrNameLength]) + uint32_t(w[kHdrCopyrightLength]) + 4u * uint32_t(levelZeroWords);
  for (ObjectCategory category : kAllCategories) sizeTest += uint32_t(CategoryAt(map, category, 0).count);
  if (static_cast<int32_t>(sizeTest) >= size) return Refused(Refusal::kFailedSizeTest, HeaderWordAt(kHdrNameLength));
  // The map has ten levels; -1 stands for a map without any level block.
  if (map.HighestLevel < kNoLevel || map.HighestLevel >= kLevels) {
    return Refused(Refusal::kLevelOutOfRange, HeaderWordAt(kHdrHighestLevel));
  }
  if (Status counts = AcceptLevelCounts(map, size); !counts) return counts;
  if (Status grid = CheckGrid(map); !grid) return grid;

  UpdateScaleParameters(map, kCosineFromCentre);

  Status read = ReadStringBlock(cursor, map.Name);
  if (read) read = ReadStringBlock(cursor, map.Copyright);
  if (read) read = ReadIntBlock(cursor, map.LevelScales, kLevels);
  if (!read) return read;
  AllocateLevelArrays(map);
  int64_t coverageAt[kLevels] = {};
  for (int l = 0; l <= map.HighestLevel; ++l) {
    if (Status block = ReadLevelBlock(cursor, map, l, coverageAt[l]); !block) return block;
  }
  if (Status walked = BuildDisplayRecords(map); !walked) return walked;
  return CheckCoverage(map, coverageAt);
}

}  // namespace brinvel
