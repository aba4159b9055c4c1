// The state that one RenderMap call shares between its passes, and the
// stream walk with the abort and progress rules that every pass follows.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "platform/wintypes.h"
#include "render/render_geometry.h"

namespace brinvel {

// The selection colour of shapes and the fill of a selected POI's box.
constexpr COLORREF kSelectionColor = 0x0000FF;
constexpr COLORREF kPoiSelectionFill = 0xFFFFFF;

// Passes call the progress callback before objects whose word position (label
// pass: object index) is a multiple of this.
constexpr int64_t kProgressStep = 100;

// Detail polygons and their labels take part only above this drawing level.
constexpr int kDetailDrawingLevel = 7;

struct RenderFrame {
  MapContext& map;
  TCanvas* canvas;
  HDC dc;
  int level;         // the map's CurrentLevel
  int scaleLevel;    // 1..13: label visibility and size
  int drawingLevel;  // scale level, or 20 with AllLevels: minLevel and detail gate
  RedrawWindows windows;  // objects meeting either are drawn
  GridWindow bitmapWindow;  // the whole bitmap: segments wholly off one side of it are skipped
  TNotifyEvent progress;
  const volatile uint8_t* abortFlag;  // null: never aborted
  LOGPEN* pen;                        // descriptions every pen and brush is built from
  LOGBRUSH* brush;

  bool Aborted() const { return abortFlag != nullptr && *abortFlag != 0; }
  PixelPoint Pixel(int32_t x, int32_t y) const {
    return GridToPixel(x, y, map.UnitsPerPixel, map.OriginX, map.OriginY);
  }
};

// One record of a stream as a pass sees it; vertices are counted from 1.
struct StreamObject {
  const int32_t* record;
  int32_t vertexCount;
  int32_t index;  // object index into the display and label arrays
  int32_t minX() const { return record[kWordMinX]; }
  int32_t minY() const { return record[kWordMinY]; }
  int32_t maxX() const { return record[kWordMaxX]; }
  int32_t maxY() const { return record[kWordMaxY]; }
  int32_t X(int32_t k) const { return record[kWordVertices + 2 * (k - 1)]; }
  int32_t Y(int32_t k) const { return record[kWordVertices + 2 * (k - 1) + 1]; }
};

enum class WalkEnd { Finished, Aborted };

// Walks a stream from word 0 while the position is below its word count.
// Before each object: the abort byte ends the walk at once; then the progress
// callback runs when the word position is a multiple of kProgressStep. Only
// records that lie wholly inside the stream and have a display record are
// visited; a record that does not ends the walk, since nothing after it can be
// located. After a finished walk the display records that no record reached
// get labelVisible 0, so no stale label of an earlier call is drawn.
template <typename Visit>
WalkEnd WalkStream(RenderFrame& frame, const int32_t* stream, int32_t words, DisplayRecord* display,
                   int32_t count, bool poiRecords, Visit&& visit) {
  if (stream == nullptr) words = 0;
  if (display == nullptr) count = 0;
  int64_t position = 0;
  int32_t index = 0;
  while (position < words) {
    if (frame.Aborted()) return WalkEnd::Aborted;
    if (position % kProgressStep == 0) frame.progress(nullptr);
    const int64_t left = words - position;
    if (index >= count || left < kRecordHeaderWords) break;
    const int32_t* record = stream + position;
    const int32_t n = record[kWordCount];
    const int64_t size = poiRecords ? kPoiRecordWords : kRecordHeaderWords + 2 * int64_t{n};
    if (n < 0 || size > left) break;
    visit(StreamObject{record, n, index}, display[index]);
    position += size;
    ++index;
  }
  for (int32_t i = index; i < count; ++i) display[i].labelVisible = 0;
  return WalkEnd::Finished;
}

// The style row a display record names; the table's last (fallback) row when
// the index lies outside the table.
template <typename Row>
const Row& StyleOf(const Row* table, int rows, const DisplayRecord& display) {
  return table[display.styleRow < rows ? display.styleRow : rows - 1];
}

// The pass entry points, in drawing order.
void DrawAreaPolygons(RenderFrame& frame);
void DrawDetailPolygons(RenderFrame& frame);
void DrawPolylines(RenderFrame& frame);
void DrawInnerLines(RenderFrame& frame);
void DrawPois(RenderFrame& frame);
void DrawLabels(RenderFrame& frame);

}  // namespace brinvel
