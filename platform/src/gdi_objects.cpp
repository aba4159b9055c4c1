// Pens, brushes, fonts and regions, the device contexts they are selected
// into, and the checks that keep a stale or foreign handle from being used.
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "gdi_internal.h"
#include "platform/gdi.h"

namespace {

// The objects a new device context starts with: a black one-pixel solid pen,
// a white solid brush and an 8-point Arial (11 pixels at 96 dpi).
constexpr int32_t kStockFontHeight = -11;

GdiObject MakeStockPen() {
  GdiObject o{GdiKind::Pen};
  o.stock = true;
  o.pen = LOGPEN{PS_SOLID, {1, 0}, MakeRGB(0, 0, 0)};
  return o;
}
GdiObject MakeStockBrush() {
  GdiObject o{GdiKind::Brush};
  o.stock = true;
  o.brush = LOGBRUSH{BS_SOLID, MakeRGB(255, 255, 255), 0};
  return o;
}
GdiObject MakeStockFont() {
  GdiObject o{GdiKind::Font};
  o.stock = true;
  o.font.lfHeight = kStockFontHeight;
  o.font.lfWeight = FW_NORMAL;
  o.font.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(o.font.lfFaceName, "Arial");
  return o;
}

GdiObject g_stockPen = MakeStockPen();
GdiObject g_stockBrush = MakeStockBrush();
GdiObject g_stockFont = MakeStockFont();

// Every created object and device context that still exists; a handle not in
// these sets is refused instead of being followed.
std::mutex g_mutex;
std::unordered_set<GdiObject*> g_objects;
std::unordered_set<DeviceContext*> g_contexts;

bool IsKnownObject(GdiObject* o) {
  return o == &g_stockPen || o == &g_stockBrush || o == &g_stockFont || g_objects.count(o) != 0;
}

GdiObject*& SlotFor(DeviceContext& dc, GdiKind kind) {
  switch (kind) {
    case GdiKind::Pen: return dc.pen;
    case GdiKind::Brush: return dc.brush;
    case GdiKind::Font:
    case GdiKind::Region: break;  // regions never reach a slot
  }
  return dc.font;
}

}  // namespace

namespace platform {

DeviceContext* CreateDeviceContext(TBitmap* bitmap) {
  auto* dc = new DeviceContext;
  dc->bitmap = bitmap;
  std::lock_guard<std::mutex> lock(g_mutex);
  dc->pen = &g_stockPen;
  dc->brush = &g_stockBrush;
  dc->font = &g_stockFont;
  g_contexts.insert(dc);
  return dc;
}

void DestroyDeviceContext(DeviceContext* dc) {
  if (!dc) return;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (GdiObject* o : {dc->pen, dc->brush, dc->font}) {
      if (o && !o->stock) --o->selectedIn;
    }
    g_contexts.erase(dc);
  }
  delete dc;
}

HGDIOBJ RegisterObject(GdiObject* o) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_objects.insert(o);
  return o;
}

bool IsLiveObject(GdiObject* o) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return o != nullptr && g_objects.count(o) != 0;
}

bool IsLiveDeviceContext(DeviceContext* dc) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return dc && g_contexts.count(dc) != 0;
}

int LiveGdiObjects() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return int(g_objects.size());
}

}  // namespace platform

int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  if (!platform::IsLiveDeviceContext(dc)) return 0;
  const int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  auto* o = new GdiObject{GdiKind::Pen};
  o->pen = *pen;
  return platform::RegisterObject(o);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  auto* o = new GdiObject{GdiKind::Brush};
  o->brush = *brush;
  return platform::RegisterObject(o);
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  auto* o = new GdiObject{GdiKind::Font};
  o->font = *font;
  // A face name that fills the field without a terminator is cut, not overrun.
  o->font.lfFaceName[LF_FACESIZE - 1] = '\0';
  return platform::RegisterObject(o);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!dc || !object || g_contexts.count(dc) == 0 || !IsKnownObject(object)) return nullptr;
  // A region is not held by the context; SelectClipRgn copies it instead.
  if (object->kind == GdiKind::Region) return nullptr;
  GdiObject*& slot = SlotFor(*dc, object->kind);
  GdiObject* previous = slot;
  if (previous == object) return previous;
  if (previous && !previous->stock) --previous->selectedIn;
  if (!object->stock) ++object->selectedIn;
  slot = object;
  return previous;
}

bool DeleteObject(HGDIOBJ object) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Membership first: a stale handle must not be followed. Stock objects
    // are never in the set.
    if (!object || g_objects.count(object) == 0) return false;
    // Deleting an object that a context still draws with would leave that
    // context holding a dangling handle.
    if (object->selectedIn > 0) return false;
    g_objects.erase(object);
  }
  delete object;
  return true;
}
