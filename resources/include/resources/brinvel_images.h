// The POI icon strip BrinvelImages.bmp, built into the library as bytes.
#pragma once

#include <cstddef>

namespace brinvel {

// The whole BMP file: 151 icons of 16x16 side by side, 4 bits per pixel.
extern const unsigned char kBrinvelImagesBmp[];
extern const size_t kBrinvelImagesBmpSize;

}  // namespace brinvel
