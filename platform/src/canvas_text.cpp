// TCanvas text: measuring and drawing code page 1251 strings with the font
// selected into the device context, turned by its escapement.
#include <cairo.h>

#include <cmath>

#include "bitmap_impl.h"
#include "clip_region.h"
#include "cp1251.h"
#include "font_faces.h"
#include "gdi_internal.h"
#include "platform/graphics.h"

namespace {

// Escapement is in tenths of a degree.
constexpr double kRadiansPerTenthDegree = 3.141592653589793 / 1800.0;

struct TextBox {
  double ascent;
  int width;
  int height;
};

// Measures with the font already applied to cr; GDI reports whole pixels.
TextBox Measure(cairo_t* cr, const std::string& utf8) {
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  const double ascent = std::round(fe.ascent);
  return TextBox{ascent, int(std::lround(te.x_advance)), int(ascent + std::round(fe.descent))};
}

const LOGFONTA& SelectedFont(const DeviceContext& dc) {
  static const LOGFONTA kNone{};
  return dc.font ? dc.font->font : kNone;
}

}  // namespace

TSize TCanvas::TextExtent(const std::string& text) {
  cairo_t* cr = owner_->impl()->Cairo();
  cairo_save(cr);
  // A font that cannot be drawn takes no room.
  TSize size{0, 0};
  if (platform::ApplyFont(cr, SelectedFont(*dc_))) {
    const TextBox box = Measure(cr, platform::Cp1251ToUtf8(text));
    size = TSize{box.width, box.height};
  }
  cairo_restore(cr);
  return size;
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  TBitmap::Impl& b = *owner_->impl();
  const LOGFONTA& font = SelectedFont(*dc_);
  const std::string utf8 = platform::Cp1251ToUtf8(text);
  cairo_t* cr = b.Cairo();
  cairo_save(cr);
  // Text in a font that cannot be drawn is left out; the next text, in a
  // font that can, is drawn as usual.
  if (!platform::ApplyFont(cr, font)) {
    cairo_restore(cr);
    return;
  }
  const TextBox box = Measure(cr, utf8);
  // Text that cannot reach the bitmap whatever its angle is not handed to
  // cairo, whose coordinates overflow far outside the surface.
  const double reach = double(box.width) + box.height + 1;
  if (x + reach < 0 || y + reach < 0 || x - reach > b.width || y - reach > b.height) {
    cairo_restore(cr);
    return;
  }
  platform::ClipCairo(cr, *dc_);
  cairo_translate(cr, x, y);
  // Counter-clockwise on screen, where y grows downward.
  cairo_rotate(cr, -font.lfEscapement * kRadiansPerTenthDegree);
  if (dc_->bkMode == OPAQUE) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    platform::SetSourceColor(cr, platform::kBackgroundColor);
    cairo_rectangle(cr, 0, 0, box.width, box.height);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  platform::SetSourceColor(cr, COLORREF(font_.Color) & 0xFFFFFF);
  cairo_move_to(cr, 0, box.ascent);
  cairo_show_text(cr, utf8.c_str());
  if (font.lfUnderline) {
    const platform::UnderlineMetrics u = platform::UnderlineFor(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, box.ascent + u.offset, box.width, u.thickness);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}
