// Construction, allocation, destruction and the display-record walk of a
// MapContext.
#include "context/map_context.h"

#include <algorithm>
#include <iterator>

#include "context/type_styles.h"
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

// A stream of the given word count; a count outside 1..kMaxStreamWords-1
// becomes 0 and gives no stream.
WordArray StreamOf(int32_t& words) {
  if (words <= 0 || words >= kMaxStreamWords) {
    words = 0;
    return nullptr;
  }
  // Not zero-filled: every loader writes each word of the streams it sizes,
  // and a large map's streams are hundreds of megabytes.
  return std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(words));
}

// Walks one stream from word 0, writing styleRow and clearing selected of
// each record's display record. recordWords is 0 for records of 7 + 2n
// words, else the fixed record size. A record is taken only when it lies
// wholly inside the stream and its index is below count; the walk must end
// exactly at the word count, and with exactCount also at count records.
bool WalkStream(const int32_t* stream, int32_t words, int32_t count, DisplayRecord* display,
                const TypeStyle* table, int rows, int recordWords, bool exactCount) {
  if (words > 0 && stream == nullptr) return false;
  int64_t position = 0;
  int32_t index = 0;
  while (position < words) {
    const int64_t left = words - position;
    const int64_t header = recordWords != 0 ? recordWords : kRecordHeaderWords;
    if (left < header) return false;
    int64_t size = recordWords;
    if (recordWords == 0) {
      const int32_t vertices = stream[position + kWordCount];
      if (vertices < 0) return false;
      size = kRecordHeaderWords + 2 * static_cast<int64_t>(vertices);
    }
    if (size > left) return false;
    if (index >= count || display == nullptr) return false;
    display[index].styleRow = static_cast<uint16_t>(StyleRowOf(table, rows, stream[position + kWordType]));
    display[index].selected = 0;
    position += size;
    ++index;
  }
  if (position != words) return false;  // a negative word count
  return !exactCount || index == count;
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

void AllocateLevelArrays(MapContext& map) {
  for (int level = 0; level < kLevels; ++level) {
    map.AreaStream[level] = StreamOf(map.AreaWords[level]);
    map.DetailStream[level] = StreamOf(map.DetailWords[level]);
    map.PolylineStream[level] = StreamOf(map.PolylineWords[level]);
    map.PoiStream[level] = StreamOf(map.PoiWords[level]);

    map.PoiLabels[level] = ArrayOf<RcString>(map.PoiCount[level]);
    map.PoiDisplay[level] = ArrayOf<DisplayRecord>(map.PoiCount[level]);
    map.AreaLabels[level] = ArrayOf<RcString>(map.AreaCount[level]);
    map.AreaDisplay[level] = ArrayOf<DisplayRecord>(map.AreaCount[level]);
    map.DetailLabels[level] = ArrayOf<RcString>(map.DetailCount[level]);
    map.DetailDescriptions[level] = ArrayOf<RcString>(map.DetailCount[level]);
    map.DetailDisplay[level] = ArrayOf<DisplayRecord>(map.DetailCount[level]);
    map.PolylineLabels[level] = ArrayOf<RcString>(map.PolylineCount[level]);
    map.PolylineDisplay[level] = ArrayOf<DisplayRecord>(map.PolylineCount[level]);

    map.Coverage[level] = ArrayOf<int32_t>(map.CoverageCount[level]);
  }
}

bool BuildDisplayRecords(MapContext& map) {
  // Levels above the last array are never walked, whatever HighestLevel says.
  const int32_t last = map.HighestLevel < kLevels - 1 ? map.HighestLevel : kLevels - 1;
  for (int level = 0; level <= last; ++level) {
    if (!WalkStream(map.AreaStream[level].get(), map.AreaWords[level], map.AreaCount[level],
                    map.AreaDisplay[level].get(), PolygonStyles, kPolygonStyleCount, 0, true) ||
        !WalkStream(map.DetailStream[level].get(), map.DetailWords[level], map.DetailCount[level],
                    map.DetailDisplay[level].get(), PolygonStyles, kPolygonStyleCount, 0, false) ||
        !WalkStream(map.PolylineStream[level].get(), map.PolylineWords[level],
                    map.PolylineCount[level], map.PolylineDisplay[level].get(), PolylineStyles,
                    kPolylineStyleCount, 0, true) ||
        !WalkStream(map.PoiStream[level].get(), map.PoiWords[level], map.PoiCount[level],
                    map.PoiDisplay[level].get(), PoiStyles, kPoiStyleCount, kPoiRecordWords,
                    false)) {
      return false;
    }
  }
  return true;
}

}  // namespace brinvel
