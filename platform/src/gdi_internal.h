// The records behind the opaque GDI handles: pens, brushes, fonts, regions
// and the device context of a bitmap's canvas. Private to the platform library.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"

class TBitmap;

enum class GdiKind { Pen, Brush, Font, Region };

struct GdiObject {
  GdiKind kind;
  bool stock = false;
  int selectedIn = 0;  // number of device contexts that hold it selected
  LOGPEN pen{};
  LOGBRUSH brush{};
  LOGFONTA font{};
  std::vector<RECT> rects{};  // a region: non-empty rectangles that do not overlap
};

// A figure of a path bracket: its points in order; closed when stroked.
struct PathFigure {
  std::vector<POINT> points;
};

enum class PathState { None, Open, Closed };

struct DeviceContext {
  TBitmap* bitmap = nullptr;
  GdiObject* pen = nullptr;
  GdiObject* brush = nullptr;
  GdiObject* font = nullptr;
  int bkMode = OPAQUE;
  POINT position{0, 0};
  // Position in the pen's dash pattern; connected LineTo calls continue it,
  // MoveTo restarts it.
  int64_t dashPhase = 0;
  PathState pathState = PathState::None;
  std::vector<PathFigure> path;
  bool figureOpen = false;  // the last figure of the path still takes points
  // The clip region: drawing changes only pixels inside these rectangles
  // (non-empty, not overlapping) while clipped is set.
  bool clipped = false;
  std::vector<RECT> clip;
};

namespace platform {

// The background colour that opaque mode paints behind text and into dash gaps
// (a new device context's default, white).
constexpr COLORREF kBackgroundColor = 0xFFFFFF;

// Creates a device context for a bitmap with the stock pen, brush and font
// selected; DestroyDeviceContext releases whatever is still selected.
DeviceContext* CreateDeviceContext(TBitmap* bitmap);
void DestroyDeviceContext(DeviceContext* dc);
// True for a device context that exists now (handles are checked before use).
bool IsLiveDeviceContext(DeviceContext* dc);

// Enters a created object into the set of live handles and returns it.
HGDIOBJ RegisterObject(GdiObject* o);
// True for a created object that has not been deleted (stock objects are not).
bool IsLiveObject(GdiObject* o);

// Path recording while a bracket is open: MoveTo ends the current figure,
// LineTo extends it, starting a new one at the current position if needed.
void PathMoveTo(DeviceContext& dc, POINT to);
void PathLineTo(DeviceContext& dc, POINT to);

}  // namespace platform
