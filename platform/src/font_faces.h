// Faces for the logical fonts of the drawing calls, matched through
// fontconfig and handed to cairo.
#pragma once

#include <cairo.h>

#include <string>

#include "platform/wintypes.h"

namespace platform {

// The family asked of fontconfig for a face name: the metric twins for
// "Arial" and "Times New Roman", the name itself otherwise.
std::string RequestedFamily(const char* faceName);

// The family that fontconfig actually picked for a logical font.
std::string MatchedFamily(const LOGFONTA& font);

// Selects the logical font on cr: face, weight, slant and the size in
// pixels that its height asks for, with antialiased glyphs and whole-pixel
// metrics. False when the font cannot be drawn: a character height beyond
// what the font engine renders, or a face or scaled font in error (such a
// face leaves the process-wide cache, so that the next use matches it
// afresh); text in it is then neither measured nor drawn.
bool ApplyFont(cairo_t* cr, const LOGFONTA& font);

// Underline placement below the baseline and its thickness, in pixels.
struct UnderlineMetrics {
  double offset;
  double thickness;
};
UnderlineMetrics UnderlineFor(cairo_t* cr);

}  // namespace platform
