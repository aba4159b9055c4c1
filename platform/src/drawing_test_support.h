// Helpers shared by the drawing tests: pen and brush selection that undoes
// itself, and pixel counting.
#pragma once

#include <functional>

#include "platform/gdi.h"
#include "platform/graphics.h"

namespace platform_test {

constexpr COLORREF kRed = MakeRGB(255, 0, 0);
constexpr COLORREF kBlue = MakeRGB(0, 0, 255);
constexpr COLORREF kGreen = MakeRGB(0, 128, 0);
constexpr COLORREF kBlack = MakeRGB(0, 0, 0);
constexpr COLORREF kWhite = MakeRGB(255, 255, 255);

// Creates an object, selects it into a context, and on destruction selects
// the replaced one back and deletes it, as the renderer does.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
};

inline HPEN MakePen(uint32_t style, int width, COLORREF color) {
  LOGPEN pen{style, {width, 0}, color};
  return CreatePenIndirect(&pen);
}

inline HBRUSH MakeBrush(uint32_t style, COLORREF color) {
  LOGBRUSH brush{style, color, 0};
  return CreateBrushIndirect(&brush);
}

// Counts the pixels of the bitmap for which the test holds.
inline int CountPixels(const TBitmap& bitmap, const std::function<bool(int x, int y, COLORREF c)>& test) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (test(x, y, bitmap.Pixel(x, y))) ++count;
  return count;
}

}  // namespace platform_test
