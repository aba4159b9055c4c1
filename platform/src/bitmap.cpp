// TBitmap: a cairo RGB24 image surface with its canvas, PNG output and BMP input.
#include <cairo.h>

#include <algorithm>

#include "bitmap_impl.h"
#include "bmp_reader.h"
#include "platform/graphics.h"

namespace {

// Surfaces larger than this in either direction are refused by cairo.
constexpr int kMaxSide = 32767;
constexpr COLORREF kWhite = 0xFFFFFF;

void ReleaseSurface(TBitmap::Impl& b) {
  if (b.cr) cairo_destroy(b.cr);
  if (b.surface) cairo_surface_destroy(b.surface);
  b.cr = nullptr;
  b.surface = nullptr;
  b.width = 0;
  b.height = 0;
}

// Makes a white surface of the given size; a size cairo cannot hold (or a
// negative one) gives an empty 0 x 0 surface and false.
bool MakeSurface(TBitmap::Impl& b, int width, int height) {
  ReleaseSurface(b);
  bool ok = width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide;
  if (!ok) width = height = 0;
  b.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(b.surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(b.surface);
    b.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
    width = height = 0;
    ok = false;
  }
  b.width = width;
  b.height = height;
  b.cr = cairo_create(b.surface);
  const uint32_t white = platform::PixelFromColor(kWhite);
  b.BeginDirect();
  for (int y = 0; y < height; ++y) std::fill_n(b.Row(y), width, white);
  b.EndDirect();
  return ok;
}

}  // namespace

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(int width, int height) : impl_(std::make_unique<Impl>()) {
  MakeSurface(*impl_, width, height);
  canvas_.reset(new TCanvas(this));
}

TBitmap::~TBitmap() {
  canvas_.reset();
  ReleaseSurface(*impl_);
}

int TBitmap::Width() const { return impl_->width; }
int TBitmap::Height() const { return impl_->height; }
void TBitmap::SetSize(int width, int height) { MakeSurface(*impl_, width, height); }
TCanvas* TBitmap::Canvas() { return canvas_.get(); }

uint32_t* TBitmap::Bits() {
  impl_->BeginDirect();
  // The caller may write; cairo must not keep stale copies of the pixels.
  impl_->EndDirect();
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(impl_->surface));
}

const uint32_t* TBitmap::Bits() const {
  impl_->BeginDirect();
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(impl_->surface));
}

int TBitmap::Stride() const { return cairo_image_surface_get_stride(impl_->surface); }

COLORREF TBitmap::Pixel(int x, int y) const {
  if (!impl_->Contains(x, y)) return 0xFFFFFFFF;
  impl_->BeginDirect();
  return platform::ColorFromPixel(impl_->Row(y)[x]);
}

bool TBitmap::SaveToPngFile(const std::string& path) const {
  if (impl_->width == 0 || impl_->height == 0) return false;
  impl_->BeginDirect();
  return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TBitmap::LoadFromBmpBytes(const unsigned char* data, size_t size) {
  platform::DecodedImage image;
  if (!platform::DecodeBmp(data, size, image)) return false;
  Impl fresh;
  if (!MakeSurface(fresh, image.width, image.height)) {
    ReleaseSurface(fresh);
    return false;
  }
  fresh.BeginDirect();
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* src = image.pixels.data() + size_t(y) * size_t(image.width);
    uint32_t* dst = fresh.Row(y);
    for (int x = 0; x < image.width; ++x) dst[x] = platform::kPixelTopByte | src[x];
  }
  fresh.EndDirect();
  ReleaseSurface(*impl_);
  std::swap(*impl_, fresh);
  return true;
}
