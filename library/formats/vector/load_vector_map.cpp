// The own vector format reader: header, texts, scales and level blocks from
// a file image in memory or from a source, refusing any image that is damaged.
#include "formats/vector/load_vector_map.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "context/display_walk.h"
#include "context/object_category.h"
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
// level's area stream: coverageStarts holds the offsets of those records,
// as the walk of the stream found them, and coverageAt the byte offset of
// each level's coverage block.
Status CheckCoverage(const MapContext& map, const std::vector<int32_t> (&coverageStarts)[kLevels],
                     const int64_t (&coverageAt)[kLevels]) {
  for (int l = 0; l <= map.HighestLevel; ++l) {
    const std::vector<int32_t>& starts = coverageStarts[l];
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

// Stream words are read in parts of this many, and each part is walked for
// its display records right after it is read, while it is in the cache.
constexpr int32_t kWalkPartWords = int32_t(64) << 10;

// Reads a stream block as ReadIntBlock does, walking it as it comes.
Status ReadStreamBlock(ImageCursor& cursor, const CategoryLevel& objects, DisplayWalk& walk) {
  const int32_t count = objects.words;
  if (count <= 0) return {};
  const int64_t start = int64_t(cursor.position());
  if (objects.stream == nullptr) return Refused(Refusal::kMissingArray, start);
  if (size_t(count) > cursor.remaining() / 4) return Refused(Refusal::kCutBlock, start);
  int32_t* stream = objects.stream.get();
  for (int32_t done = 0; done < count;) {
    const int32_t part = std::min(count - done, kWalkPartWords);
    if (!cursor.ReadWords(stream + done, size_t(part))) return Refused(Refusal::kCutBlock, start);
    done += part;
    walk.Advance(done);
  }
  return {};
}

// What the reading of the level blocks finds besides the map's contents:
// the first stream that does not walk out to its counts, and what the
// coverage check needs.
struct LevelFindings {
  Status walked;
  std::vector<int32_t> coverageStarts[kLevels];
  int64_t coverageAt[kLevels] = {};
};

// Reads the parts of a level block and walks each stream as it is read; the
// coverage block comes first, and its byte offset is kept for the coverage
// check.
Status ReadLevelBlock(ImageCursor& cursor, MapContext& map, int l, LevelFindings& findings) {
  findings.coverageAt[l] = int64_t(cursor.position());
  if (Status read = ReadIntBlock(cursor, map.Coverage[l].get(), map.CoverageCount[l]); !read) return read;
  for (ObjectCategory category : kAllCategories) {
    const CategoryLevel objects = CategoryAt(map, category, l);
    if (Status read = ReadStringBlock(cursor, objects.labels.get(), objects.count); !read) return read;
    if (objects.descriptions != nullptr) {
      if (Status read = ReadStringBlock(cursor, objects.descriptions->get(), objects.count); !read) return read;
    }
    const bool coverage = category == ObjectCategory::Area && map.CoverageCount[l] > 0;
    DisplayWalk walk(objects, category, DisplayWrite::kWholeRecord,
                     coverage ? &findings.coverageStarts[l] : nullptr);
    if (Status read = ReadStreamBlock(cursor, objects, walk); !read) return read;
    // Levels and categories come in the order of BuildDisplayRecords, so the
    // first walk that fails gives its verdict.
    if (Status walked = walk.Finish(); findings.walked && !walked) findings.walked = walked;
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

// The reader over either kind of image; size is the image's, the cursor at 0.
Status LoadFromCursor(MapContext& map, ImageCursor& cursor, int32_t size) {
  if (size <= kTooSmallImage) return Refused(Refusal::kImageTooSmall, size);
  // An image must hold its whole header before any of it is trusted.
  if (size < kHeaderBytes) return Refused(Refusal::kCutHeader, size);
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

  UpdateScaleParameters(map);

  Status read = ReadStringBlock(cursor, map.Name);
  if (read) read = ReadStringBlock(cursor, map.Copyright);
  if (read) read = ReadIntBlock(cursor, map.LevelScales, kLevels);
  if (!read) return read;
  // The walk of each stream writes every display record of its category.
  AllocateLevelArrays(map, DisplayArrays::kUnwritten);
  LevelFindings findings;
  for (int l = 0; l <= map.HighestLevel; ++l) {
    if (Status block = ReadLevelBlock(cursor, map, l, findings); !block) return block;
  }
  // A cut block outweighs damage found by the walk, as the walk outweighs
  // the coverage check.
  if (!findings.walked) return findings.walked;
  return CheckCoverage(map, findings.coverageStarts, findings.coverageAt);
}

}  // namespace

// A block cut off by the end of the image is refused at its first byte, a
// string at the first byte of the string, wherever the cursor stopped.
Status ReadIntBlock(ImageCursor& cursor, int32_t* dest, int32_t count) {
  if (count <= 0) return {};
  const int64_t start = int64_t(cursor.position());
  if (dest == nullptr) return Refused(Refusal::kMissingArray, start);
  if (!cursor.ReadWords(dest, size_t(count))) return Refused(Refusal::kCutBlock, start);
  return {};
}

Status ReadStringBlock(ImageCursor& cursor, std::string& dest) {
  std::string_view stored;
  const int64_t start = int64_t(cursor.position());
  if (!cursor.ReadTerminated(stored, kMaxStoredString)) return Refused(Refusal::kCutBlock, start);
  char buffer[kMaxStoredString + 1];
  dest.assign(DecodeString(stored, buffer));
  return {};
}

Status ReadStringBlock(ImageCursor& cursor, RcString* dest, int32_t count) {
  if (count <= 0) return {};
  if (dest == nullptr) return Refused(Refusal::kMissingArray, int64_t(cursor.position()));
  for (int32_t i = 0; i < count; ++i) {
    std::string_view stored;
    const int64_t start = int64_t(cursor.position());
    if (!cursor.ReadTerminated(stored, kMaxStoredString)) return Refused(Refusal::kCutBlock, start);
    // Most labels are empty: they cost no allocation. The others are
    // transformed back straight into their own bytes.
    if (stored.empty()) {
      dest[i] = RcString();
      continue;
    }
    const size_t length = std::min(stored.size(), kMaxStoredString);
    RcString text = RcString::Filled(length, [&](char* bytes) {
      TransformBytes(reinterpret_cast<const unsigned char*>(stored.data()), reinterpret_cast<unsigned char*>(bytes),
                     length);
    });
    dest[i] = text.view() == kNullText ? RcString() : std::move(text);
  }
  return {};
}

Status LoadVectorMap(MapContext& map, const unsigned char* image, int32_t size) {
  if (image == nullptr) return Refused(Refusal::kImageTooSmall, 0);
  if (size < 0) return Refused(Refusal::kImageTooSmall, size);
  ImageCursor cursor(image, size_t(size));
  return LoadFromCursor(map, cursor, size);
}

Status LoadVectorMap(MapContext& map, ByteSource& source, int32_t size, size_t windowBytes) {
  if (size < 0) return Refused(Refusal::kImageTooSmall, size);
  ImageCursor cursor(source, size_t(size), windowBytes);
  return LoadFromCursor(map, cursor, size);
}

}  // namespace brinvel
