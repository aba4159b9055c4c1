// Speed of the calls the map renderer makes most: filled area paths, one-pixel
// and wide polylines, labels and icons, on a screen-sized bitmap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/graphics.h"

namespace {

// Screen-sized target; the rings below are centred on (640, 512), so a radius of 500 or less keeps
// every vertex inside it.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// Points around (cx, cy) whose distance swings between 0.8 and 1.0 of radius with seven lobes; for
// i = 0, a = 0 and r = 0.8 × 400 = 320, giving (cx + 320, cy).
std::vector<POINT> Ring(int cx, int cy, int radius, int vertices) {
  std::vector<POINT> points;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2 * 3.141592653589793 * i / vertices;
    const double r = radius * (0.8 + 0.2 * std::sin(7 * a));
    points.push_back({cx + int(r * std::cos(a)), cy + int(r * std::sin(a))});
  }
  return points;
}

// One area as the renderer draws it: pen, path bracket, brush, fill, undo.
void BM_AreaPath(benchmark::State& state) {
  TBitmap bitmap(kWidth, kHeight);
  TCanvas* canvas = bitmap.Canvas();
  HDC dc = canvas->Handle();
  // The argument is the vertex count, 16 or 1000, so a small and a large area are timed.
  const std::vector<POINT> ring = Ring(640, 512, 400, int(state.range(0)));
  LOGPEN lp{PS_SOLID, {1, 0}, 0x404040};
  LOGBRUSH lb{BS_SOLID, 0x80C080, 0};
  // Each iteration creates and deletes its own pen and brush, so object creation is timed along
  // with the drawing.
  for (auto _ : state) {
    HPEN pen = CreatePenIndirect(&lp);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The figure starts at the position set here, before BeginPath, because the first LineTo in
    // the bracket opens it there.
    canvas->MoveTo(ring[0].x, ring[0].y);
    BeginPath(dc);
    for (size_t i = 1; i < ring.size(); ++i) canvas->LineTo(ring[i].x, ring[i].y);
    canvas->LineTo(ring[0].x, ring[0].y);
    EndPath(dc);
    HBRUSH brush = CreateBrushIndirect(&lb);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    StrokeAndFillPath(dc);
    // The old objects go back in before each DeleteObject: a pen or brush still selected is
    // refused, and one object per iteration would stay alive.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AreaPath)->Arg(16)->Arg(1000);

// A polyline of 100 segments across the bitmap, by pen width and style.
void BM_Polyline(benchmark::State& state) {
  TBitmap bitmap(kWidth, kHeight);
  TCanvas* canvas = bitmap.Canvas();
  HDC dc = canvas->Handle();
  // Transparent mode leaves dash gaps unpainted, so only the dashes themselves are drawn.
  SetBkMode(dc, TRANSPARENT);
  const std::vector<POINT> ring = Ring(640, 512, 500, 100);
  // The first argument is the pen width, the second the pen style.
  LOGPEN lp{uint32_t(state.range(1)), {int32_t(state.range(0)), 0}, 0x2060A0};
  for (auto _ : state) {
    HPEN pen = CreatePenIndirect(&lp);
    HGDIOBJ old = SelectObject(dc, pen);
    canvas->MoveTo(ring[0].x, ring[0].y);
    for (size_t i = 1; i < ring.size(); ++i) canvas->LineTo(ring[i].x, ring[i].y);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  // A ring of 100 points gives 99 LineTo calls, with no closing segment.
  state.SetItemsProcessed(state.iterations() * 99);
}
BENCHMARK(BM_Polyline)->Args({1, PS_SOLID})->Args({1, PS_DASH})->Args({6, PS_SOLID});

// A label as the label pass draws it: font made, selected, text out, deleted.
void BM_Label(benchmark::State& state) {
  TBitmap bitmap(kWidth, kHeight);
  TCanvas* canvas = bitmap.Canvas();
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  LOGFONTA lf{};
  lf.lfHeight = -11;
  // The argument is the escapement, 0 or 450 (tenths of a degree, as in LOGFONT), so level and
  // rotated text are both timed.
  lf.lfEscapement = int32_t(state.range(0));
  lf.lfWeight = FW_NORMAL;
  std::strcpy(lf.lfFaceName, "Arial");
  int i = 0;
  for (auto _ : state) {
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    canvas->Font()->Color = 0x000080;
    // Positions cycle through x in 100..1099 and y in 100..899, so text lands in different places.
    canvas->TextOut(100 + (i * 37) % 1000, 100 + (i * 53) % 800, "\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0");
    SelectObject(dc, old);
    DeleteObject(font);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Label)->Arg(0)->Arg(450);

void BM_IconDraw(benchmark::State& state) {
  // A strip 2416 pixels wide holds 151 icons of 16 by 16; only the first gets the rectangle, the
  // rest stay in the clear colour.
  TBitmap strip(2416, 16);
  strip.Canvas()->Clear(0xFF00FF);
  strip.Canvas()->Rectangle(2, 2, 14, 14);
  TCustomImageList icons(16, 16);
  icons.AddMasked(&strip, 0xFF00FF);
  TBitmap bitmap(kWidth, kHeight);
  int i = 0;
  for (auto _ : state) {
    // i % 151 cycles through every icon; positions reach up to 1279 and 1023, so some icons hang
    // off the bitmap's edge.
    icons.Draw(bitmap.Canvas(), (i * 37) % kWidth, (i * 53) % kHeight, i % 151);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IconDraw);

}  // namespace

BENCHMARK_MAIN();
