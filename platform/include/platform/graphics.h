// The drawing target of the map library and its hosts: a 32-bit bitmap with
// its canvas and font, and an image list of small masked icons.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class TCanvas;

class PLATFORM_API TFont {
 public:
  TColor Color = 0;  // text colour of TextOut
};

// A canvas draws into its bitmap with the pen, brush and font selected into
// its device context (Handle), inside the context's clip region if it has
// one. Text is code page 1251.
class PLATFORM_API TCanvas {
 public:
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  void Lock();
  void Unlock();
  int LockCount() const;
  HDC Handle();
  TFont* Font();

  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // the end pixel is not drawn, as on the platform
  // Outlines with the pen and fills with the brush the pixels x1..x2-1, y1..y2-1.
  void Rectangle(int x1, int y1, int x2, int y2);
  TSize TextExtent(const std::string& text);
  // Draws text with its top-left reference point at (x, y), turned by the
  // selected font's escapement about that point.
  void TextOut(int x, int y, const std::string& text);

  COLORREF Pixel(int x, int y) const;  // 0xFFFFFFFF outside the bitmap
  // Sets one pixel; pixels outside the bitmap or the clip region stay as they are.
  void SetPixel(int x, int y, COLORREF color);
  // Fills the whole surface with one colour, ignoring pen, brush and clip
  // region: it prepares the bitmap, as writing its Bits() would.
  void Clear(COLORREF color);

 private:
  friend class TBitmap;
  explicit TCanvas(class TBitmap* owner);
  class TBitmap* owner_;
  TFont font_;
  DeviceContext* dc_;
  int lockCount_ = 0;  // Lock and Unlock nest
};

// A top-down 32-bit bitmap; pixel words are 0x00RRGGBB (cairo's RGB24).
class PLATFORM_API TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  void SetSize(int width, int height);  // contents become white
  TCanvas* Canvas();

  uint32_t* Bits();            // row-major pixels of Stride() bytes per row
  const uint32_t* Bits() const;
  int Stride() const;
  COLORREF Pixel(int x, int y) const;  // as COLORREF; 0xFFFFFFFF outside

  bool SaveToPngFile(const std::string& path) const;
  // Loads an uncompressed Windows BMP (1, 4, 8, 24 or 32 bits per pixel)
  // from bytes, a whole file or a bare DIB as stored in a resource; false,
  // leaving the bitmap as it was, on damaged data.
  bool LoadFromBmpBytes(const unsigned char* data, size_t size);

  struct Impl;
  Impl* impl() { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<TCanvas> canvas_;
};

// A list of equally sized images; masked images leave their transparent
// colour's pixels out when drawn.
class PLATFORM_API TCustomImageList {
 public:
  TCustomImageList(int width, int height);
  ~TCustomImageList();
  // A copy holds the same images; it shares nothing with the original.
  TCustomImageList(const TCustomImageList&);
  TCustomImageList& operator=(const TCustomImageList&);

  int Width() const;
  int Height() const;
  int Count() const;
  // Cuts the bitmap into images of the list's width, left to right, and adds
  // them with every pixel of the transparent colour masked out. Returns the
  // index of the first added image, -1 when none fits.
  int AddMasked(const TBitmap* bitmap, TColor transparent);
  // Draws image index with its top-left corner at (x, y), within the
  // canvas's clip region; a disabled image is drawn greyed. An index outside
  // the list draws nothing.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;

 private:
  int width_;
  int height_;
  // Per image: width_*height_ pixels as 0x00RRGGBB, plus a mask (1 = opaque).
  std::vector<uint32_t> pixels_;
  std::vector<uint8_t> mask_;
  int count_ = 0;
};
typedef TCustomImageList TImageList;
