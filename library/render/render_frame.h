// The state that one RenderMap call shares between its passes, and the
// record walk with the abort and progress rules that every pass follows.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/record_cursor.h"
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

// Runs visit over the records of one category of the frame's level, from
// word 0 while the position is below the word count. Before each object: the
// abort byte ends the pass at once; then the progress callback runs when the
// word position is a multiple of kProgressStep. Only records that lie wholly
// inside the stream and have a display record are visited. After a finished
// pass the display records that no record reached get labelVisible 0, so no
// stale label of an earlier call is drawn.
template <typename Visit>
WalkEnd DrawingPass(RenderFrame& frame, ObjectCategory category, Visit&& visit) {
  const CategoryLevel objects = CategoryAt(frame.map, category, frame.level);
  const int32_t* stream = objects.stream.get();
  DisplayRecord* display = objects.display.get();
  const int32_t words = stream != nullptr ? objects.words : 0;
  const int32_t count = display != nullptr ? objects.count : 0;
  RecordCursor records(stream, words, category);
  int32_t visited = 0;
  while (records.position() < words) {
    if (frame.Aborted()) return WalkEnd::Aborted;
    if (records.position() % kProgressStep == 0) frame.progress(nullptr);
    if (visited >= count) break;
    // Damage ends the pass, since nothing after it can be located; so does a
    // POI record whose vertex word is negative.
    if (records.Next() != RecordStep::Record || records.record().vertexCount < 0) break;
    const ObjectRecord& record = records.record();
    visit(StreamObject{record.words, record.vertexCount, record.index}, display[record.index]);
    ++visited;
  }
  for (int32_t i = visited; i < count; ++i) display[i].labelVisible = 0;
  return WalkEnd::Finished;
}

}  // namespace brinvel
