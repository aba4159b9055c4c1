// One-pixel ("cosmetic") lines drawn pixel by pixel with the platform's dash
// patterns, clipped to the bitmap without walking the pixels outside it.
#include "cosmetic_line.h"

#include <algorithm>

#include "platform/wintypes.h"

namespace platform {
namespace {

// The platform's patterns for cosmetic pens, in pixels: dash 18 on 6 off,
// dot 3/3, dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3.
constexpr uint8_t kDashRuns[] = {18, 6};
constexpr uint8_t kDotRuns[] = {3, 3};
constexpr uint8_t kDashDotRuns[] = {9, 6, 3, 6};
constexpr uint8_t kDashDotDotRuns[] = {9, 3, 3, 3, 3, 3};
constexpr DashPattern kDash{kDashRuns, 2, 24};
constexpr DashPattern kDot{kDotRuns, 2, 6};
constexpr DashPattern kDashDot{kDashDotRuns, 4, 24};
constexpr DashPattern kDashDotDot{kDashDotDotRuns, 6, 24};

int Sign(int64_t v) { return v < 0 ? -1 : 1; }

}  // namespace

const DashPattern* CosmeticDashPattern(uint32_t style) {
  switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
  }
}

bool DashIsOn(const DashPattern& dash, int64_t position) {
  int64_t p = position % dash.length;
  if (p < 0) p += dash.length;
  for (int i = 0; i < dash.count; ++i) {
    if (p < dash.runs[i]) return (i & 1) == 0;
    p -= dash.runs[i];
  }
  return false;
}

void DrawCosmeticLine(TBitmap::Impl& bitmap, std::span<const RECT> areas, POINT from, POINT to,
                      uint32_t pixel, const DashPattern* dash, int64_t& phase, const uint32_t* gapPixel) {
  const int64_t dx = int64_t(to.x) - from.x;
  const int64_t dy = int64_t(to.y) - from.y;
  const int64_t adx = dx < 0 ? -dx : dx;
  const int64_t ady = dy < 0 ? -dy : dy;
  const int64_t steps = std::max(adx, ady);
  if (steps == 0) return;

  // Walk the major axis; the minor coordinate of step i is i * dMinor / dMajor
  // rounded to the nearest, so any step can be computed on its own.
  const bool xMajor = adx >= ady;
  const int64_t major0 = xMajor ? from.x : from.y;
  const int64_t minor0 = xMajor ? from.y : from.x;
  const int64_t dMajor = xMajor ? adx : ady;
  const int64_t dMinor = xMajor ? ady : adx;
  const int majorSign = Sign(xMajor ? dx : dy);
  const int minorSign = Sign(xMajor ? dy : dx);

  bool touched = false;
  for (const RECT& area : areas) {
    // The area cut to the bitmap, along the major and the minor axis.
    const int64_t left = std::max<int64_t>(area.left, 0), right = std::min<int64_t>(area.right, bitmap.width);
    const int64_t top = std::max<int64_t>(area.top, 0), bottom = std::min<int64_t>(area.bottom, bitmap.height);
    if (left >= right || top >= bottom) continue;
    const int64_t majorLow = xMajor ? left : top, majorHigh = xMajor ? right : bottom;
    const int64_t minorLow = xMajor ? top : left, minorHigh = xMajor ? bottom : right;

    // Only the steps whose major coordinate lies in the area are visited.
    int64_t first = majorSign > 0 ? majorLow - major0 : major0 - (majorHigh - 1);
    int64_t last = majorSign > 0 ? majorHigh - 1 - major0 : major0 - majorLow;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);
    if (first > last) continue;
    if (!touched) bitmap.BeginDirect();
    touched = true;
    for (int64_t i = first; i <= last; ++i) {
      const __int128 scaled = __int128(2) * i * dMinor + dMajor;
      const int64_t minor = minor0 + minorSign * int64_t(scaled / (__int128(2) * dMajor));
      if (minor < minorLow || minor >= minorHigh) continue;
      const uint32_t* value = &pixel;
      if (dash && !DashIsOn(*dash, phase + i)) {
        if (!gapPixel) continue;
        value = gapPixel;
      }
      const int64_t major = major0 + majorSign * i;
      const int64_t x = xMajor ? major : minor;
      const int64_t y = xMajor ? minor : major;
      bitmap.Row(int(y))[x] = *value;
    }
  }
  if (touched) bitmap.EndDirect();
  if (dash) phase = (phase + steps) % dash->length;
}

}  // namespace platform
