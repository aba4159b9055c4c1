// The label pass: after all shapes, draws the labels that the drawing passes
// placed, each with its own font built from the object's style row.
#include <string>

#include "context/type_styles.h"
#include "platform/gdi.h"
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
  const TypeStyle* table;
  int rows;
  bool useAngle;  // escapement from labelAngle, else level text
  Placement placement;
};

void DrawLabel(RenderFrame& f, LOGFONTA* fonts, const LabelCategory& c, const DisplayRecord& d,
               const RcString& text) {
  const TypeStyle& row = StyleOf(c.table, c.rows, d);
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

  MapContext& m = f.map;
  const int L = f.level;
  DrawCategory(f, fonts.get(),
               {m.AreaDisplay[L].get(), m.AreaLabels[L].get(), m.AreaCount[L], PolygonStyles,
                kPolygonStyleCount, true, Placement::ByEdgeFlag});
  if (f.drawingLevel > kDetailDrawingLevel) {
    DrawCategory(f, fonts.get(),
                 {m.DetailDisplay[L].get(), m.DetailLabels[L].get(), m.DetailCount[L], PolygonStyles,
                  kPolygonStyleCount, false, Placement::Centred});
  }
  DrawCategory(f, fonts.get(),
               {m.PolylineDisplay[L].get(), m.PolylineLabels[L].get(), m.PolylineCount[L], PolylineStyles,
                kPolylineStyleCount, true, Placement::AtAnchor});
  DrawCategory(f, fonts.get(),
               {m.PoiDisplay[L].get(), m.PoiLabels[L].get(), m.PoiCount[L], PoiStyles, kPoiStyleCount,
                false, Placement::AtAnchor});
}

}  // namespace brinvel
