// Faces for the logical fonts of the drawing calls, matched through
// fontconfig and handed to cairo.
#include "font_faces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <strings.h>

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace platform {
namespace {

// Faces the library names, with the family to ask for and the generic
// family that stands in when that one is missing.
struct FaceAlias {
  const char* face;
  const char* family;
  const char* generic;
};
constexpr FaceAlias kAliases[] = {
    {"Arial", "Liberation Sans", "sans-serif"},
    {"Times New Roman", "Liberation Serif", "serif"},
    {"Garamond", "Garamond", "serif"},
};

// Character height of a font whose height field is 0: the stock font's
// 8 points at 96 pixels per inch.
constexpr double kDefaultCharHeight = 11;
// The largest character height, in pixels, that the font engine renders: it
// holds sizes as 16-bit whole pixels per em.
constexpr double kMaxCharHeight = 65535;
constexpr int kNormalWeight = 400;
// The toy fallback face knows only normal and bold; semi-bold and up are bold.
constexpr int kSemiBoldWeight = 600;
// Underline metrics of the common sans faces, in ems: 0.106 below the
// baseline and 0.073 thick (Arial and its metric twin).
constexpr double kUnderlineOffsetEm = 0.106;
constexpr double kUnderlineThicknessEm = 0.073;

const FaceAlias* FindAlias(const char* face) {
  for (const FaceAlias& a : kAliases) {
    if (strcasecmp(a.face, face) == 0) return &a;
  }
  return nullptr;
}

// Weights run from 1 to 1000; 0 ("don't care") and below mean normal.
constexpr int kHeaviestWeight = 1000;
int ClampedWeight(int32_t weight) { return weight <= 0 ? kNormalWeight : std::min(weight, kHeaviestWeight); }

using FaceKey = std::tuple<std::string, int, bool>;

std::mutex g_facesMutex;
// Matched faces live for the whole process, each one fontconfig match; the
// map holds a reference to each. Only faces without error are kept.
std::map<FaceKey, cairo_font_face_t*> g_faces;

FcPattern* MatchPattern(const LOGFONTA& font) {
  const char* face = font.lfFaceName;
  const FaceAlias* alias = FindAlias(face);
  FcPattern* pattern = FcPatternCreate();
  if (alias) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias->family));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias->generic));
  } else if (face[0] != '\0') {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  }
  FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(ClampedWeight(font.lfWeight)));
  FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return matched;
}

// The face for a logical font, with a reference of the caller's own: the
// cache may drop its own reference while the caller still draws.
cairo_font_face_t* FaceFor(const LOGFONTA& font) {
  const FaceKey key{RequestedFamily(font.lfFaceName), ClampedWeight(font.lfWeight), font.lfItalic != 0};
  std::lock_guard<std::mutex> lock(g_facesMutex);
  auto it = g_faces.find(key);
  if (it != g_faces.end()) {
    if (cairo_font_face_status(it->second) == CAIRO_STATUS_SUCCESS) return cairo_font_face_reference(it->second);
    // A face in error stays in error and would spoil every later text in it:
    // it is matched afresh instead.
    cairo_font_face_destroy(it->second);
    g_faces.erase(it);
  }
  cairo_font_face_t* face = nullptr;
  if (FcPattern* matched = MatchPattern(font)) {
    face = cairo_ft_font_face_create_for_pattern(matched);
    FcPatternDestroy(matched);
  }
  if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    // No font at all on the machine: cairo's built-in toy face still draws.
    if (face) cairo_font_face_destroy(face);
    face = cairo_toy_font_face_create("sans-serif", font.lfItalic ? CAIRO_FONT_SLANT_ITALIC
                                                                  : CAIRO_FONT_SLANT_NORMAL,
                                      ClampedWeight(font.lfWeight) >= kSemiBoldWeight ? CAIRO_FONT_WEIGHT_BOLD
                                                           : CAIRO_FONT_WEIGHT_NORMAL);
  }
  if (cairo_font_face_status(face) == CAIRO_STATUS_SUCCESS) g_faces.emplace(key, cairo_font_face_reference(face));
  return face;
}

// Takes a face that went into error out of the cache, if it is there.
void DropFace(cairo_font_face_t* face) {
  std::lock_guard<std::mutex> lock(g_facesMutex);
  for (auto it = g_faces.begin(); it != g_faces.end(); ++it) {
    if (it->second == face) {
      cairo_font_face_destroy(it->second);
      g_faces.erase(it);
      return;
    }
  }
}

}  // namespace

std::string RequestedFamily(const char* faceName) {
  const FaceAlias* alias = FindAlias(faceName);
  return alias ? alias->family : faceName;
}

std::string MatchedFamily(const LOGFONTA& font) {
  std::string family;
  if (FcPattern* matched = MatchPattern(font)) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(matched, FC_FAMILY, 0, &name) == FcResultMatch && name)
      family = reinterpret_cast<const char*>(name);
    FcPatternDestroy(matched);
  }
  return family;
}

namespace {

// Sets the size that the font's height asks for on the face already set;
// false when the font cannot be drawn at it.
bool SetCharHeight(cairo_t* cr, const LOGFONTA& font) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);

  double charHeight = kDefaultCharHeight;
  if (font.lfHeight < 0) {
    charHeight = -double(font.lfHeight);
  } else if (font.lfHeight > 0) {
    // A positive height is the cell height (ascent plus descent).
    cairo_set_font_size(cr, 1.0);
    cairo_font_extents_t unit;
    cairo_font_extents(cr, &unit);
    const double cell = unit.ascent + unit.descent;
    charHeight = cell > 0 ? font.lfHeight / cell : font.lfHeight;
  }
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  // Beyond the engine's largest size the face itself would go into error
  // and stay there, so such a font is refused before it reaches the engine.
  if (!(charHeight <= kMaxCharHeight)) return false;
  cairo_set_font_size(cr, charHeight);
  // Making the scaled font now catches any other failure of the engine
  // before text is measured or drawn.
  return cairo_scaled_font_status(cairo_get_scaled_font(cr)) == CAIRO_STATUS_SUCCESS &&
         cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool ApplyFont(cairo_t* cr, const LOGFONTA& font) {
  cairo_font_face_t* face = FaceFor(font);
  cairo_set_font_face(cr, face);
  const bool drawable = SetCharHeight(cr, font);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) DropFace(face);
  cairo_font_face_destroy(face);
  return drawable;
}

UnderlineMetrics UnderlineFor(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_font_matrix(cr, &m);
  const double em = std::hypot(m.yx, m.yy);
  return UnderlineMetrics{std::max(1.0, std::round(em * kUnderlineOffsetEm)),
                          std::max(1.0, std::round(em * kUnderlineThicknessEm))};
}

}  // namespace platform
