// The image list of small masked icons.
#include <algorithm>

#include "platform/graphics.h"

namespace {

// A disabled image is drawn as a light grey of its luminance: weights of
// red, green and blue in 256ths, then lifted halfway to white.
constexpr uint32_t kRedWeight = 77;
constexpr uint32_t kGreenWeight = 151;
constexpr uint32_t kBlueWeight = 28;
constexpr uint32_t kGreyLift = 128;

COLORREF Greyed(COLORREF c) {
  const uint32_t luma = (GetRValue(c) * kRedWeight + GetGValue(c) * kGreenWeight + GetBValue(c) * kBlueWeight) >> 8;
  const uint8_t v = uint8_t(kGreyLift + luma / 2);
  return MakeRGB(v, v, v);
}

}  // namespace

TCustomImageList::TCustomImageList(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {}
TCustomImageList::~TCustomImageList() = default;
TCustomImageList::TCustomImageList(const TCustomImageList&) = default;
TCustomImageList& TCustomImageList::operator=(const TCustomImageList&) = default;

int TCustomImageList::Width() const { return width_; }
int TCustomImageList::Height() const { return height_; }
int TCustomImageList::Count() const { return count_; }

int TCustomImageList::AddMasked(const TBitmap* bitmap, TColor transparent) {
  if (!bitmap || width_ == 0 || height_ == 0) return -1;
  const int added = bitmap->Width() / width_;
  if (added == 0) return -1;
  const COLORREF key = COLORREF(transparent) & 0xFFFFFF;
  const size_t perImage = size_t(width_) * size_t(height_);
  const size_t base = size_t(count_) * perImage;
  pixels_.resize(base + size_t(added) * perImage);
  mask_.resize(pixels_.size());
  for (int i = 0; i < added; ++i) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // Rows the bitmap does not have read as outside and stay masked out.
        const COLORREF c = bitmap->Pixel(i * width_ + x, y);
        const size_t at = base + size_t(i) * perImage + size_t(y) * size_t(width_) + size_t(x);
        const bool opaque = c != 0xFFFFFFFF && c != key;
        pixels_[at] = opaque ? c : 0;
        mask_[at] = opaque ? 1 : 0;
      }
    }
  }
  const int first = count_;
  count_ += added;
  return first;
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
  if (!canvas || index < 0 || index >= count_) return;
  const size_t perImage = size_t(width_) * size_t(height_);
  const size_t base = size_t(index) * perImage;
  for (int row = 0; row < height_; ++row) {
    for (int col = 0; col < width_; ++col) {
      const size_t at = base + size_t(row) * size_t(width_) + size_t(col);
      if (!mask_[at]) continue;
      // SetPixel leaves out pixels past the canvas edges.
      canvas->SetPixel(x + col, y + row, enabled ? pixels_[at] : Greyed(pixels_[at]));
    }
  }
}
