// The label fonts.
#include "render/label_fonts.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel.h"

namespace brinvel {

const int32_t LabelSizeSteps[kLabelSizeStepCount] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 5, 9, 11, 13};

const char* const kLabelFontFaces[kFontFaceCount] = {"Arial", "Garamond", "Times New Roman"};

namespace {

// Font sizes are points; the screen has 96 pixels per inch of 72 points.
constexpr int32_t kPixelsPerInch = 96;
constexpr int32_t kPointsPerInch = 72;
constexpr int kLowestScaleLevel = 1;
constexpr int kHighestScaleLevel = 13;
// ClearType output quality of every label font.
constexpr uint8_t kClearTypeQuality = 5;

}  // namespace

int32_t LabelFontHeight(int32_t fontSize, int scaleLevel) {
  const int level = std::clamp(scaleLevel, kLowestScaleLevel, kHighestScaleLevel);
  // Wrapping sum and negation: a host may store any fontSize, and no value may
  // reach undefined arithmetic.
  const auto points = static_cast<int32_t>(static_cast<uint32_t>(fontSize) + static_cast<uint32_t>(LabelSizeSteps[level]));
  const int32_t pixels = MulDiv(points, kPixelsPerInch, kPointsPerInch);
  return static_cast<int32_t>(0u - static_cast<uint32_t>(pixels));
}

int FontFaceIndex(uint8_t fontFace) { return fontFace < kFontFaceCount ? fontFace : 0; }

void PrepareFontDescription(LOGFONTA& font, int face) {
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = kClearTypeQuality;
  std::strncpy(font.lfFaceName, kLabelFontFaces[face], LF_FACESIZE - 1);
}

}  // namespace brinvel
