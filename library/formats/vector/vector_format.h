// Layout constants of the own vector map format (".lxv"), shared by the
// reader and the writer, and the byte transform applied to stored strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "context/object_category.h"

namespace brinvel {

// Header: 160 little-endian words at byte 0; Name follows at byte 640.
constexpr int kHeaderWords = 160;
constexpr int kHeaderBytes = kHeaderWords * 4;

// Word 0 identifies the format; word 2 marks it for the opener, which refuses
// a text-map extension on an image that carries it.
constexpr int32_t kVectorMagic = 0xF5AB;
constexpr int32_t kVectorMarker = static_cast<int32_t>(0x89ABCDEFu);

// Header word positions. Per-level groups hold levels 0..9 in order.
enum VectorHeaderWord : int {
  kHdrMagic = 0,
  kHdrZero = 1,
  kHdrMarker = 2,
  kHdrAreaWords = 3,
  kHdrDetailWords = 13,
  kHdrPolylineWords = 23,
  kHdrPoiWords = 33,
  kHdrAreaCount = 43,
  kHdrDetailCount = 53,
  kHdrPolylineCount = 63,
  kHdrPoiCount = 73,
  kHdrCoverageCount = 83,
  kHdrAreaLabelBytes = 93,
  kHdrDetailLabelBytes = 103,
  kHdrDetailDescriptionBytes = 113,
  kHdrPolylineLabelBytes = 123,
  kHdrPoiLabelBytes = 133,
  kHdrLowestLevel = 143,
  kHdrHighestLevel = 144,
  kHdrEast = 145,
  kHdrNorth = 146,
  kHdrWest = 147,
  kHdrSouth = 148,
  kHdrCentreLon = 149,
  kHdrCentreLat = 150,
  kHdrCheckWord = 151,
  kHdrNameLength = 152,
  kHdrCopyrightLength = 153,
  kHdrUnitsPerDegree = 154,
  kHdrProjection = 155,
  kHdrLevelCount = 156,
  // Words 157..159 are reserved and written as 0.
};

// The first word of each per-level header group of a category; detail
// polygons alone have a group for their descriptions.
struct CategoryHeaderWords {
  int words;
  int count;
  int labelBytes;
  int descriptionBytes;  // 0: the category has no descriptions
};

constexpr CategoryHeaderWords HeaderWordsOf(ObjectCategory category) {
  switch (category) {
    case ObjectCategory::Area:
      return {kHdrAreaWords, kHdrAreaCount, kHdrAreaLabelBytes, 0};
    case ObjectCategory::Detail:
      return {kHdrDetailWords, kHdrDetailCount, kHdrDetailLabelBytes, kHdrDetailDescriptionBytes};
    case ObjectCategory::Polyline:
      return {kHdrPolylineWords, kHdrPolylineCount, kHdrPolylineLabelBytes, 0};
    default:
      return {kHdrPoiWords, kHdrPoiCount, kHdrPoiLabelBytes, 0};
  }
}

// Images of this many bytes or fewer are refused before anything is read.
constexpr int32_t kTooSmallImage = 500;

// A stored string keeps at most this many bytes (one 1024-byte buffer with
// its terminator), on writing and on reading.
constexpr size_t kMaxStoredString = 1023;

// Box and centre are stored as degrees x 10^7, truncated toward zero; the
// factors are extended precision so the truncation sees the exact product.
constexpr long double kDegreeScale = 10000000.0L;
constexpr long double kDegreeUnit = 0.0000001L;

// An absent label and the text "(null)" read back as an empty string: some
// writers of the format stored absent strings under that spelling.
constexpr char kNullText[] = "(null)";

// The lowest and highest level a file may name: -1 means no level block.
constexpr int32_t kNoLevel = -1;

// The writer's output path is held to this many characters.
constexpr size_t kMaxOutputPath = 2047;

// Length of a text as the format sees it: up to its first 0x00, if any.
inline size_t StoredLength(std::string_view text) {
  const size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text.size() : zero;
}

// The transform of stored strings: copies count bytes, flipping every byte b
// other than 0xFF to b ^ 0xFF. Applying it twice gives the text back; it
// never produces 0x00, so a stored string keeps its length and terminator.
void TransformBytes(const unsigned char* from, unsigned char* to, size_t count);

// Degrees to a stored box word (x 10^7, truncated toward zero) and back;
// a decoded word encodes to the same word again.
int32_t EncodeDegrees(double degrees);
double DecodeDegrees(int32_t word);

}  // namespace brinvel
