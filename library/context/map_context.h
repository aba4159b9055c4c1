// The in-memory map behind a map handle: ten levels of flat object streams
// with parallel label, display and coverage arrays, plus box, scale and view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "context/rc_string.h"
#include "context/status.h"

class TCustomImageList;

namespace brinvel {

constexpr int kLevels = 10;
constexpr int kRecordHeaderWords = 7;  // type, n, reserved, box of four words
constexpr int kPoiRecordWords = 9;     // header plus its one point
constexpr int32_t kCoverageTypeCode = 0x4b;
constexpr int32_t kMaxStreamWords = 0x3FFFFFFF;  // a stream holds fewer words than this
constexpr int kZoomThresholdCount = 13;
// LevelScales of a level that the map's source does not declare: it would
// qualify only for a view scale denominator of 2147483647 or more, so the
// automatic level choice falls to the declared levels.
constexpr int32_t kUndeclaredLevelScale = 2147483647;

// Words of one ObjectRecord.
enum RecordWord : int {
  kWordType = 0,
  kWordCount = 1,
  kWordReserved = 2,
  kWordMinX = 3,
  kWordMinY = 4,
  kWordMaxX = 5,
  kWordMaxY = 6,
  kWordVertices = 7,
};

struct DisplayRecord {
  uint16_t styleRow;
  uint8_t selected;
  uint8_t innerLine;
  int32_t labelX;
  int32_t labelY;
  int32_t labelAngle;
  uint8_t labelVisible;
};

using WordArray = std::unique_ptr<int32_t[]>;
using LabelArray = std::unique_ptr<RcString[]>;
using DisplayArray = std::unique_ptr<DisplayRecord[]>;

// One byte or int per category; the orders of the fields follow the record.
struct SelectedFlags {
  uint8_t Detail = 0;
  uint8_t Poi = 0;
  uint8_t Polyline = 0;
  uint8_t Area = 0;
};
struct SelectedPlaces {
  int32_t Detail = 0;
  int32_t Area = 0;
  int32_t Poi = 0;
  int32_t Polyline = 0;
};

struct MapContext {
  MapContext();  // InitMapContext: empty names, icon list, no arrays, undeclared levels
  ~MapContext();  // FreeMapContext
  MapContext(const MapContext&) = delete;
  MapContext& operator=(const MapContext&) = delete;

  WordArray AreaStream[kLevels];
  WordArray DetailStream[kLevels];
  WordArray PolylineStream[kLevels];
  WordArray PoiStream[kLevels];

  LabelArray PoiLabels[kLevels];
  LabelArray AreaLabels[kLevels];
  LabelArray PolylineLabels[kLevels];
  LabelArray DetailLabels[kLevels];
  LabelArray DetailDescriptions[kLevels];

  int32_t AreaWords[kLevels] = {};
  int32_t DetailWords[kLevels] = {};
  int32_t PolylineWords[kLevels] = {};
  int32_t PoiWords[kLevels] = {};

  int32_t PoiCount[kLevels] = {};
  int32_t AreaCount[kLevels] = {};
  int32_t PolylineCount[kLevels] = {};
  int32_t DetailCount[kLevels] = {};

  DisplayArray AreaDisplay[kLevels];
  DisplayArray DetailDisplay[kLevels];
  DisplayArray PolylineDisplay[kLevels];
  DisplayArray PoiDisplay[kLevels];

  WordArray Coverage[kLevels];
  int32_t CoverageCount[kLevels] = {};

  int32_t LowestLevel = 0;
  int32_t HighestLevel = 0;

  double UnitsPerPixel = 0.0;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  double Zoom = 1.0;
  int32_t CurrentLevel = 0;

  double East = 0.0;
  double North = 0.0;
  double NorthOrdinate = 0.0;
  double West = 0.0;
  double South = 0.0;
  double CentreLon = 0.0;
  double CentreLat = 0.0;
  double CentreCos = 1.0;

  std::string Name;
  std::string Copyright;

  SelectedFlags Selected;
  double BaseScale = 0.0;
  int32_t UnitsPerDegree = 0;
  uint8_t AllLevels = 0;
  int32_t LevelCount = 1;
  int32_t LevelScales[kLevels];  // kUndeclaredLevelScale until a loader sets them
  std::unique_ptr<TCustomImageList> PoiIcons;
  uint8_t Projection = 0;

  // Findings of the text map scan pass handed to its object pass, which
  // sizes its room for one line's grid points from MaxVertexCount. Nothing
  // reads LongestDataLine: values are cut in place and no line buffer is
  // sized from it; it stays as the map's record of its longest data line,
  // which a loaded text map holds plus the object pass's margin of 10.
  int32_t LongestDataLine = 0;
  int32_t MaxVertexCount = 0;

  SelectedPlaces SelectedIndex;
  SelectedPlaces SelectedLevel;

  int32_t ZoomThresholds[kZoomThresholdCount] = {};
  double MercatorUnits = 0.0;
  double ThresholdUnit = 0.0;
  double UnitsPerDegreeX = 0.0;
  double UnitsPerMetre = 0.0;
  double MercatorCos = 0.0;
};

// How AllocateLevelArrays leaves the display records: zero-filled, or
// unwritten for a loader that writes every one of them itself (a
// DisplayWalk with DisplayWrite::kWholeRecord), so that each is written once.
enum class DisplayArrays : uint8_t { kZeroed, kUnwritten };

// Allocates every level's streams, label arrays, display records and
// coverage list at the sizes the loader set; a word count outside
// 1..kMaxStreamWords-1 becomes 0 and gives no stream, and an object or
// coverage count below 1 gives no arrays.
void AllocateLevelArrays(MapContext& map, DisplayArrays displays = DisplayArrays::kZeroed);

// Sets styleRow and clears selected of every display record of levels 0 to
// HighestLevel (9 at most); refuses, with the reason, the first stream that
// does not walk out to its counts or holds a record that does not fit in
// what is left of it. It reads no image, so the refusal has no offset.
Status BuildDisplayRecords(MapContext& map);

}  // namespace brinvel
