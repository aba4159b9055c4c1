// The cairo image surface behind a TBitmap. Private to the platform library.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/graphics.h"

struct TBitmap::Impl {
  int width = 0;
  int height = 0;
  cairo_surface_t* surface = nullptr;  // CAIRO_FORMAT_RGB24
  cairo_t* cr = nullptr;               // drawing state of the canvas, reused per call

  // Direct pixel access: Begin flushes cairo's pending drawing, End tells
  // cairo that the pixels changed behind its back.
  void BeginDirect() { cairo_surface_flush(surface); }
  void EndDirect() { cairo_surface_mark_dirty(surface); }
  uint32_t* Row(int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                       size_t(y) * size_t(cairo_image_surface_get_stride(surface)));
  }
  // The drawing state, made anew when an earlier call left it in an error
  // state (cairo refuses every later operation on a context in error).
  cairo_t* Cairo() {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      cairo_destroy(cr);
      cr = cairo_create(surface);
    }
    return cr;
  }
  bool Contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

namespace platform {

// A pixel word of the surface (0x00RRGGBB, the top byte as cairo writes it)
// from a colour reference (0x00BBGGRR) and back.
constexpr uint32_t kPixelTopByte = 0xFF000000u;
constexpr uint32_t PixelFromColor(COLORREF c) {
  return kPixelTopByte | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(uint32_t p) {
  return MakeRGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
}
// Sets cairo's source to a colour reference.
inline void SetSourceColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace platform
