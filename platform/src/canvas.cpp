// TCanvas: the device context of a bitmap and the shape calls that draw
// with what is selected into it.
#include "bitmap_impl.h"
#include "clip_region.h"
#include "gdi_internal.h"
#include "pen_stroke.h"
#include "platform/graphics.h"

// Each canvas creates its own device context for the owning bitmap and releases it in the
// destructor.
TCanvas::TCanvas(TBitmap* owner) : owner_(owner), dc_(platform::CreateDeviceContext(owner)) {}

TCanvas::~TCanvas() { platform::DestroyDeviceContext(dc_); }

void TCanvas::Lock() { ++lockCount_; }

void TCanvas::Unlock() {
  // Extra Unlock calls leave the count at zero rather than going negative.
  if (lockCount_ > 0) --lockCount_;
}

int TCanvas::LockCount() const { return lockCount_; }
HDC TCanvas::Handle() { return dc_; }
TFont* TCanvas::Font() { return &font_; }

void TCanvas::MoveTo(int x, int y) {
  // While a path is open, moves and lines add to the path and do not draw.
  if (dc_->pathState == PathState::Open) {
    platform::PathMoveTo(*dc_, POINT{x, y});
    return;
  }
  dc_->position = POINT{x, y};
  // Resetting the phase makes a dashed pen start its pattern afresh at each MoveTo.
  dc_->dashPhase = 0;
}

void TCanvas::LineTo(int x, int y) {
  const POINT to{x, y};
  if (dc_->pathState == PathState::Open) {
    platform::PathLineTo(*dc_, to);
    return;
  }
  platform::StrokeSegment(*dc_, dc_->position, to);
  // Advancing the position lets successive LineTo calls draw a connected polyline.
  dc_->position = to;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) { platform::DrawRectangle(*dc_, x1, y1, x2, y2); }

COLORREF TCanvas::Pixel(int x, int y) const { return owner_->Pixel(x, y); }

void TCanvas::SetPixel(int x, int y, COLORREF color) {
  TBitmap::Impl& b = *owner_->impl();
  // Bounds are tested before Row is indexed, and pixels outside the clip are skipped.
  if (!b.Contains(x, y) || !platform::ClipAllows(*dc_, x, y)) return;
  b.BeginDirect();
  b.Row(y)[x] = platform::PixelFromColor(color);
  b.EndDirect();
}

// Clear writes every pixel and does not consult the clip region.
void TCanvas::Clear(COLORREF color) {
  TBitmap::Impl& b = *owner_->impl();
  const uint32_t pixel = platform::PixelFromColor(color);
  b.BeginDirect();
  for (int y = 0; y < b.height; ++y) {
    uint32_t* row = b.Row(y);
    for (int x = 0; x < b.width; ++x) row[x] = pixel;
  }
  b.EndDirect();
}
