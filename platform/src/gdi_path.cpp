// Path brackets: figures recorded by MoveTo/LineTo between BeginPath and
// EndPath, then filled and outlined in one call.
#include "gdi_internal.h"
#include "pen_stroke.h"
#include "platform/gdi.h"

namespace platform {

void PathMoveTo(DeviceContext& dc, POINT to) {
  dc.figureOpen = false;
  dc.position = to;
}

void PathLineTo(DeviceContext& dc, POINT to) {
  if (!dc.figureOpen) {
    // A figure starts where the current position stands, which may have been
    // set by a MoveTo before BeginPath.
    dc.path.push_back(PathFigure{{dc.position}});
    dc.figureOpen = true;
  }
  dc.path.back().points.push_back(to);
  dc.position = to;
}

}  // namespace platform

bool BeginPath(HDC dc) {
  if (!platform::IsLiveDeviceContext(dc)) return false;
  dc->path.clear();
  dc->figureOpen = false;
  dc->pathState = PathState::Open;
  return true;
}

bool EndPath(HDC dc) {
  if (!platform::IsLiveDeviceContext(dc) || dc->pathState != PathState::Open) return false;
  dc->pathState = PathState::Closed;
  dc->figureOpen = false;
  return true;
}

bool StrokeAndFillPath(HDC dc) {
  if (!platform::IsLiveDeviceContext(dc) || dc->pathState != PathState::Closed) return false;
  std::vector<PathFigure> figures;
  figures.swap(dc->path);
  dc->pathState = PathState::None;
  platform::FillFigures(*dc, figures);
  platform::StrokeClosedFigures(*dc, figures);
  return true;
}
