// The label pass: after all shapes, draws the labels that the drawing passes
// placed, each with its own font built from the object's style row.
#include "render/label_pass.h"

#include <string>

#include "context/type_styles.h"
#include "platform/gdi.h"
#include "projection/view.h"
#include "render/drawing_tools.h"
#include "render/label_fonts.h"
#include "render/render_frame.h"

namespace brinvel {

namespace {

enum class Placement { AtAnchor, Centred, ByEdgeFlag };

struct LabelCategory {
  const DisplayRecord* display;
  const RcString* labels;
  int32_t count;
  StyleTable styles;
  bool useAngle;  // escapement from labelAngle, else level text
  Placement placement;
};

// Area polygon and polyline labels follow their anchor's angle; area labels
// are centred unless their row puts them on an edge, detail labels always.
LabelCategory LabelCategoryOf(const MapContext& map, ObjectCategory category, int level) {
  const ConstCategoryLevel objects = CategoryAt(map, category, level);
  const bool useAngle = category == ObjectCategory::Area || category == ObjectCategory::Polyline;
  const Placement placement = category == ObjectCategory::Area     ? Placement::ByEdgeFlag
                              : category == ObjectCategory::Detail ? Placement::Centred
                                                                   : Placement::AtAnchor;
  return {objects.display.get(), objects.labels.get(), objects.count, StyleTableOf(category), useAngle, placement};
}

void DrawLabel(RenderFrame& f, LOGFONTA* fonts, const LabelCategory& c, const DisplayRecord& d,
               const RcString& text) {
  const TypeStyle& row = c.styles.RowOf(d);
  LOGFONTA& font = fonts[FontFaceIndex(row.fontFace)];
  font.lfEscapement = c.useAngle ? d.labelAngle : 0;
  font.lfHeight = LabelFontHeight(row.fontSize, f.scaleLevel);
  font.lfWeight = row.fontWeight;
  font.lfItalic = row.italic;
  font.lfUnderline = row.underline;
  f.canvas->Font()->Color = static_cast<TColor>(row.labelColor);
  if (text.empty()) return;  // nothing to draw, so no font either

  SelectedObject selected(f.dc, CreateFontIndirectA(&font));
  const std::string s = text.str();
  const bool centred =
      c.placement == Placement::Centred || (c.placement == Placement::ByEdgeFlag && row.labelOnEdge == 0);
  if (!centred) {
    f.canvas->TextOut(d.labelX, d.labelY, s);
    return;
  }
  int32_t left;
  int32_t top;
  CentredTextOrigin(d.labelX, d.labelY, f.canvas->TextExtent(s), &left, &top);
  f.canvas->TextOut(left, top, s);
}

// One sub-pass: the abort byte ends it before any object, the callback runs
// at every hundredth index whether or not the label is visible.
void DrawCategory(RenderFrame& f, LOGFONTA* fonts, const LabelCategory& c) {
  if (c.display == nullptr) return;
  static const RcString kNoLabel;
  for (int32_t i = 0; i < c.count; ++i) {
    if (f.Aborted()) return;
    if (i % kProgressStep == 0) f.progress(nullptr);
    const DisplayRecord& d = c.display[i];
    if (d.labelVisible == 0) continue;
    DrawLabel(f, fonts, c, d, c.labels != nullptr ? c.labels[i] : kNoLabel);
  }
}

}  // namespace

void DrawLabels(RenderFrame& f) {
  LocalBlock<LOGFONTA> fonts(kFontFaceCount);
  for (int face = 0; face < kFontFaceCount; ++face) PrepareFontDescription(fonts[face], face);

  for (ObjectCategory category : kAllCategories) {
    if (category == ObjectCategory::Detail && f.drawingLevel <= kDetailPolygonLevel) continue;
    DrawCategory(f, fonts.get(), LabelCategoryOf(f.map, category, f.level));
  }
}

}  // namespace brinvel
