// Fuzz target: BMP bytes into a bitmap and an icon list, which must refuse
// damaged input cleanly and never read outside it.
#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBitmap bitmap;
  if (bitmap.LoadFromBmpBytes(data, size)) {
    TCustomImageList icons(16, 16);
    icons.AddMasked(&bitmap, 0xFF00FF);
    TBitmap target(32, 32);
    icons.Draw(target.Canvas(), 8, 8, 0);
  }
  return 0;
}
