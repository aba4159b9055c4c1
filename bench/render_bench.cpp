// Frame time of DrawMap over a full 1920 x 1080 view of a large synthetic
// city, beside the same shapes, icons and labels drawn directly with cairo,
// so that the renderer's own overhead shows as a ratio, and of a pan that
// redraws a strip of the view. Prints its figures.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Brinvel.h"
#include "context/map_context.h"
#include "context/object_category.h"
#include "context/type_styles.h"
#include "platform/graphics.h"
#include "projection/map_grid.h"
#include "render/label_fonts.h"

namespace {

using brinvel::DisplayRecord;
using brinvel::kPi;
using brinvel::MapContext;
using brinvel::TypeStyle;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The city spans twice the view each way; the view shows its centre, so
// three quarters of the objects are rejected by their boxes.
constexpr int kCityWidth = 2 * kWidth;
// The city is 3840 by 2160 pixels: 80 by 45 whole blocks of 48 pixels, each with 9 buildings.
constexpr int kCityHeight = 2 * kHeight;
// Install multiplies every city pixel coordinate by this to get grid units.
constexpr int kUnitsPerPixel = 4;   // grid units per pixel of the view
// ChooseRows uses this to pick style rows, Install to fill ZoomThresholds, and Label to size
// fonts, so the two renderers draw the same level.
constexpr int kScaleLevel = 9;      // detail polygons drawn, labels one size step up
constexpr int kBlock = 48;          // block pitch in pixels, streets between
constexpr int kBuildingsPerBlock = 9;
constexpr int kLanes = 6000;
constexpr int kPois = 6000;
// Timed frames per figure; TimeFrames adds one untimed warm-up frame and reports the median.
constexpr int kFrames = 15;

// Rows of the library's tables with the properties a city needs.
struct Rows {
  // Indices: area and detail into PolygonStyles, street and road into PolylineStyles, poi into
  // PoiStyles.
  int area, detail, street, road, poi;
};

// Returns the first row among the first count - 1 that fits. When none fits, the last row is
// returned without being tested.
int FindRow(const TypeStyle* table, int count, const std::function<bool(const TypeStyle&)>& fits) {
  for (int i = 0; i < count - 1; ++i)
    if (fits(table[i])) return i;
  return count - 1;
}

Rows ChooseRows() {
  using namespace brinvel;
  Rows r;
  r.area = FindRow(PolygonStyles, kPolygonStyleCount, [](const TypeStyle& s) {
    return s.detail == 0 && s.minLevel <= kScaleLevel && s.labelLevel < kScaleLevel;
  });
  // Area and detail rows differ only in the detail flag.
  r.detail = FindRow(PolygonStyles, kPolygonStyleCount, [](const TypeStyle& s) {
    return s.detail == 1 && s.minLevel <= kScaleLevel && s.labelLevel < kScaleLevel;
  });
  r.street = FindRow(PolylineStyles, kPolylineStyleCount, [](const TypeStyle& s) {
    return s.minLevel <= kScaleLevel && s.width - s.innerWidth <= 1 && s.labelLevel < kScaleLevel;
  });
  // Streets and roads split on whether width exceeds innerWidth by more than 1. DrawWithCairo uses
  // the same test to decide which lines get an inner stroke.
  r.road = FindRow(PolylineStyles, kPolylineStyleCount, [](const TypeStyle& s) {
    return s.minLevel <= kScaleLevel && s.width - s.innerWidth > 1 && s.labelLevel < kScaleLevel;
  });
  r.poi = FindRow(PoiStyles, kPoiStyleCount, [](const TypeStyle& s) {
    return s.minLevel <= kScaleLevel && s.labelLevel < kScaleLevel;
  });
  return r;
}

struct Shape {
  // The category picks the style table (0 and 1 polygons, 2 polylines, 3 POIs). It also picks the
  // bucket in Install and in main's visible array.
  int category;  // 0 area, 1 detail, 2 polyline, 3 POI
  int row;
  std::vector<POINT> points;  // pixels of the city
  std::string label;
};

std::vector<Shape> BuildCity(const Rows& rows) {
  // A fixed seed gives the same city, and so the same work, on every run.
  std::mt19937 rng(20261212);
  // Returns a whole number in [-range, range]. For example, range 2 gives rng() % 5 - 2, one of -2
  // to 2.
  auto jitter = [&](int range) { return int(rng() % unsigned(2 * range + 1)) - range; };
  std::vector<Shape> city;
  char name[64];
  for (int by = 0; by + kBlock <= kCityHeight; by += kBlock) {
    for (int bx = 0; bx + kBlock <= kCityWidth; bx += kBlock) {
      std::snprintf(name, sizeof name, "Block %d", bx / kBlock + by);
      // Only blocks whose column plus row is a multiple of 10 carry a label.
      Shape block{0, rows.area, {}, (bx / kBlock + by / kBlock) % 10 == 0 ? name : ""};
      // A 6-pixel inset on each side leaves a 12-pixel street between neighbouring blocks and a
      // 36-pixel block.
      const int x0 = bx + 6, y0 = by + 6, x1 = bx + kBlock - 6, y1 = by + kBlock - 6;
      // Eight points: the four corners plus edge midpoints jittered by up to 2 pixels.
      block.points = {{x0, y0}, {(x0 + x1) / 2, y0 + jitter(2)}, {x1, y0}, {x1 + jitter(2), (y0 + y1) / 2},
                      {x1, y1}, {(x0 + x1) / 2, y1 + jitter(2)}, {x0, y1}, {x0 + jitter(2), (y0 + y1) / 2}};
      city.push_back(block);
      for (int i = 0; i < kBuildingsPerBlock; ++i) {
        // A 3 by 3 grid of 8-pixel buildings on an 11-pixel pitch. With x0 = 6 the centres fall at
        // 11, 22 and 33, and the last right edge, 37, stays inside x1 = 42. Only the middle
        // building (i == 4) is labelled "5".
        const int cx = x0 + 5 + (i % 3) * 11, cy = y0 + 5 + (i / 3) * 11;
        std::snprintf(name, sizeof name, "%d", i + 1);
        city.push_back({1, rows.detail, {{cx - 4, cy - 4}, {cx + 4, cy - 4 + jitter(1)}, {cx + 4, cy + 4}, {cx - 4, cy + 4}, {cx - 4 + jitter(1), cy}}, i == 4 ? name : ""});
      }
    }
  }
  // Streets along the block edges, every fifth a main road with an inner line.
  for (int y = 0, k = 0; y <= kCityHeight; y += kBlock, ++k) {
    // Lines run at y = 0, 48, ..., 2160, which gives 46 of them with 81 points each. Every fifth
    // is a road and every second is labelled.
    Shape s{2, k % 5 == 0 ? rows.road : rows.street, {}, k % 2 == 0 ? "Street" : ""};
    for (int x = 0; x <= kCityWidth; x += kBlock) s.points.push_back({x, y + jitter(1)});
    city.push_back(s);
  }
  for (int x = 0, k = 0; x <= kCityWidth; x += kBlock, ++k) {
    Shape s{2, k % 5 == 0 ? rows.road : rows.street, {}, k % 2 == 0 ? "Avenue" : ""};
    for (int y = 0; y <= kCityHeight; y += kBlock) s.points.push_back({x + jitter(1), y});
    city.push_back(s);
  }
  // Each lane starts anywhere in the city and takes 3 to 6 points, each moving up to 15 pixels per
  // axis, so a lane can stray past the city's edge.
  for (int i = 0; i < kLanes; ++i) {
    Shape s{2, rows.street, {}, ""};
    int x = int(rng() % kCityWidth), y = int(rng() % kCityHeight);
    const int n = 3 + int(rng() % 4);
    for (int k = 0; k < n; ++k, x += jitter(15), y += jitter(15)) s.points.push_back({x, y});
    city.push_back(s);
  }
  for (int i = 0; i < kPois; ++i) {
    std::snprintf(name, sizeof name, "Shop %d", i);
    // Each POI is a single point, and every fourth one is labelled.
    city.push_back({3, rows.poi, {{int(rng() % kCityWidth), int(rng() % kCityHeight)}}, i % 4 == 0 ? name : ""});
  }
  return city;
}

// Puts the city into level 0 of a map, in grid units, and sets a view on its centre.
void Install(const std::vector<Shape>& city, MapContext& map) {
  std::vector<int32_t> words[brinvel::kCategoryCount];
  std::vector<std::string> labels[brinvel::kCategoryCount];
  std::vector<int> styleRows[brinvel::kCategoryCount];
  for (const Shape& s : city) {
    std::vector<int32_t>& w = words[s.category];
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const POINT& p : s.points) {
      minX = std::min(minX, p.x * kUnitsPerPixel), maxX = std::max(maxX, p.x * kUnitsPerPixel);
      minY = std::min(minY, p.y * kUnitsPerPixel), maxY = std::max(maxY, p.y * kUnitsPerPixel);
    }
    // Each record is seven header words (two zeros around the point count, then the box in grid
    // units) followed by the x, y pairs.
    w.insert(w.end(), {0, int32_t(s.points.size()), 0, minX, minY, maxX, maxY});
    for (const POINT& p : s.points) w.insert(w.end(), {p.x * kUnitsPerPixel, p.y * kUnitsPerPixel});
    labels[s.category].push_back(s.label);
    styleRows[s.category].push_back(s.row);
  }
  // Every category's level 0 is replaced, so a category with no shapes gets zero-length arrays.
  for (brinvel::ObjectCategory category : brinvel::kAllCategories) {
    const int c = brinvel::IndexOf(category);
    const brinvel::CategoryLevel objects = brinvel::CategoryAt(map, category, 0);
    objects.words = int32_t(words[c].size());
    objects.count = int32_t(labels[c].size());
    objects.stream = std::make_unique<int32_t[]>(words[c].size());
    std::copy(words[c].begin(), words[c].end(), objects.stream.get());
    objects.labels = std::make_unique<brinvel::RcString[]>(labels[c].size());
    objects.display = std::make_unique<DisplayRecord[]>(labels[c].size());
    for (size_t i = 0; i < labels[c].size(); ++i) {
      objects.labels[i] = labels[c][i];
      // Only the style row is set; the other display fields stay zero.
      objects.display[i] = DisplayRecord{uint16_t(styleRows[c][i]), 0, 0, 0, 0, 0, 0};
    }
  }
  map.BaseScale = kUnitsPerPixel * kPi;
  map.Zoom = 1.0;
  // Half of the 1920 extra pixels, so OriginX is -960 and OriginY is -540, which centres the view
  // on the city.
  map.OriginX = -(kCityWidth - kWidth) / 2;
  map.OriginY = -(kCityHeight - kHeight) / 2;
  map.CurrentLevel = 0;
  map.AllLevels = 0;
  // The first kScaleLevel thresholds, 0 to 8, get 1 << 30 and the rest get 0.
  for (int i = 0; i < brinvel::kZoomThresholdCount; ++i) map.ZoomThresholds[i] = i < kScaleLevel ? 1 << 30 : 0;
}

// ---- The same drawing done directly with cairo --------------------------

cairo_surface_t* IconSurface() {
  // A 16 by 16 disc of radius about 6.3 pixels around (8, 8), opaque inside and transparent
  // outside. The flush before writing and mark_dirty after it are cairo's rules for direct pixel
  // access.
  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_surface_flush(icon);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(icon));
  // The stride is in bytes; dividing by 4 gives pixels per row.
  const int stride = cairo_image_surface_get_stride(icon) / 4;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) data[y * stride + x] = ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 40) ? 0xFF2040C0u : 0;
  cairo_surface_mark_dirty(icon);
  return icon;
}

void SetColor(cairo_t* cr, uint32_t colorref) {
  // The colour is in COLORREF order, with red in the low byte. For example, 0x0000FF is pure red.
  cairo_set_source_rgb(cr, (colorref & 0xFF) / 255.0, ((colorref >> 8) & 0xFF) / 255.0, ((colorref >> 16) & 0xFF) / 255.0);
}

// Tests whether the offset box meets the view, edges included. A shape without points keeps
// INT32_MAX bounds and is never visible.
bool Visible(const Shape& s, int offsetX, int offsetY) {
  int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (const POINT& p : s.points) {
    minX = std::min(minX, int(p.x) + offsetX), maxX = std::max(maxX, int(p.x) + offsetX);
    minY = std::min(minY, int(p.y) + offsetY), maxY = std::max(maxY, int(p.y) + offsetY);
  }
  return maxX >= 0 && minX <= kWidth && maxY >= 0 && minY <= kHeight;
}

void Label(cairo_t* cr, const TypeStyle& row, double x, double y, double angle, bool centred, const std::string& text) {
  cairo_select_font_face(cr, brinvel::kLabelFontFaces[brinvel::FontFaceIndex(row.fontFace)], CAIRO_FONT_SLANT_NORMAL,
                         row.fontWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // The library's font height is negated to give cairo's positive size.
  cairo_set_font_size(cr, -brinvel::LabelFontHeight(row.fontSize, kScaleLevel));
  SetColor(cr, row.labelColor);
  cairo_save(cr);
  // Centring moves x left by half the text's advance. Font and colour are set before cairo_save,
  // so they outlast the restore.
  if (centred) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    x -= te.x_advance / 2;
  }
  cairo_translate(cr, x, y);
  // The angle is in tenths of a degree, turned into radians.
  cairo_rotate(cr, -angle * kPi / 1800);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

// Draws the visible shapes in the renderer's order: areas, details, lines,
// inner lines, POIs, then the labels.
void DrawWithCairo(cairo_t* cr, const std::vector<const Shape*> (&byCategory)[4], cairo_surface_t* icon, int ox, int oy) {
  using namespace brinvel;
  // Shapes are drawn without antialiasing and with even-odd fill; text gets the default
  // antialiasing back further down.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // Areas are drawn first, then details. Each is filled with color1 and outlined in color2 at
  // least 1 pixel wide.
  for (int c = 0; c < 2; ++c) {
    for (const Shape* s : byCategory[c]) {
      const TypeStyle& row = PolygonStyles[s->row];
      cairo_move_to(cr, s->points[0].x + ox, s->points[0].y + oy);
      for (size_t k = 1; k < s->points.size(); ++k) cairo_line_to(cr, s->points[k].x + ox, s->points[k].y + oy);
      cairo_close_path(cr);
      SetColor(cr, row.color1);
      cairo_fill_preserve(cr);
      SetColor(cr, row.color2);
      cairo_set_line_width(cr, std::max(1, row.width));
      cairo_stroke(cr);
    }
  }
  // The first pass strokes every line. The second pass strokes only road inner lines, so they lie
  // over all outer strokes, crossings included.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Shape* s : byCategory[2]) {
      const TypeStyle& row = PolylineStyles[s->row];
      if (pass == 1 && row.width - row.innerWidth <= 1) continue;
      cairo_move_to(cr, s->points[0].x + ox, s->points[0].y + oy);
      for (size_t k = 1; k < s->points.size(); ++k) cairo_line_to(cr, s->points[k].x + ox, s->points[k].y + oy);
      SetColor(cr, pass == 0 ? row.color1 : row.color2);
      cairo_set_line_width(cr, std::max(1, pass == 0 ? row.width : row.innerWidth));
      cairo_stroke(cr);
    }
  }
  for (const Shape* s : byCategory[3]) {
    // The offset of 8 centres the 16-pixel icon on the POI.
    cairo_set_source_surface(cr, icon, s->points[0].x + ox - 8, s->points[0].y + oy - 8);
    cairo_rectangle(cr, s->points[0].x + ox - 8, s->points[0].y + oy - 8, 16, 16);
    cairo_fill(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  for (const Shape* s : byCategory[0])
    if (!s->label.empty()) Label(cr, PolygonStyles[s->row], s->points[0].x + ox + 18, s->points[0].y + oy + 18, 0, true, s->label);
  for (const Shape* s : byCategory[1])
    if (!s->label.empty()) Label(cr, PolygonStyles[s->row], s->points[0].x + ox + 4, s->points[0].y + oy + 4, 0, true, s->label);
  for (const Shape* s : byCategory[2])
    if (!s->label.empty()) {
      // The first segment's angle in degrees, cut to whole degrees and made tenths with the sign
      // flipped, which Label flips back. For example, dx = dy gives 45, then -450, then a rotation
      // of pi/4, so the text follows the segment downward.
      const double angle = -10 * std::trunc(std::atan2(s->points[1].y - s->points[0].y, s->points[1].x - s->points[0].x) * 57.3);
      Label(cr, PolylineStyles[s->row], s->points[0].x + ox, s->points[0].y + oy, angle, false, s->label);
    }
  for (const Shape* s : byCategory[3])
    if (!s->label.empty()) Label(cr, PoiStyles[s->row], s->points[0].x + ox, s->points[0].y + oy + 4, 0, false, s->label);
}

// Returns the upper middle value; for 15 frames that is the 8th smallest.
double MedianMs(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs the frame once untimed, then kFrames timed runs, and returns their median in milliseconds.
template <typename Frame>
double TimeFrames(Frame&& frame) {
  frame();  // warm caches, fonts and glyphs
  std::vector<double> ms;
  for (int i = 0; i < kFrames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return MedianMs(ms);
}

}  // namespace

int main() {
  const Rows rows = ChooseRows();
  const std::vector<Shape> city = BuildCity(rows);
  MapContext map;
  Install(city, map);

  // The cairo side uses the map's origin as its pixel offset, so both renderers draw the same
  // view.
  const int ox = map.OriginX, oy = map.OriginY;
  std::vector<const Shape*> visible[4];
  for (const Shape& s : city)
    if (Visible(s, ox, oy)) visible[s.category].push_back(&s);
  // Only shapes whose boxes meet the view count toward the objects-per-second figures.
  const size_t drawn = visible[0].size() + visible[1].size() + visible[2].size() + visible[3].size();

  TBitmap bitmap(kWidth, kHeight);
  uint8_t abortFlag = 0;
  // ANDed over every DrawMap call, so a single failure makes it 0.
  uint8_t result = 1;
  const double renderMs = TimeFrames([&] {
    // Clearing each frame makes every timed call draw a full view onto white.
    bitmap.Canvas()->Clear(0xFFFFFF);
    result &= DrawMap(reinterpret_cast<BrinvelHandle>(&map), &bitmap, 0, 0, nullptr, nullptr, &abortFlag);
  });

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_surface_t* icon = IconSurface();
  cairo_t* cr = cairo_create(surface);
  const double cairoMs = TimeFrames([&] {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DrawWithCairo(cr, visible, icon, ox, oy);
    // Flushing inside the frame counts any pending drawing in the time.
    cairo_surface_flush(surface);
  });
  cairo_destroy(cr);
  cairo_surface_destroy(icon);
  cairo_surface_destroy(surface);

  const std::string picture = std::string(LORIX_BUILD_DIR) + "/render_bench_city.png";
  // Saved before the pans, so the picture is the last full DrawMap frame.
  bitmap.SaveToPngFile(picture);

  // Pans of 100 pixels, right and back again, as a host scrolls: only the
  // uncovered strip is redrawn.
  constexpr int32_t kPan = 100;
  // Each frame moves the origin by pan, passes pan as the horizontal shift, then flips the sign.
  // With 16 calls the origin ends where it began.
  int32_t pan = kPan;
  const double panMs = TimeFrames([&] {
    map.OriginX += pan;
    result &= DrawMap(reinterpret_cast<BrinvelHandle>(&map), &bitmap, pan, 0, nullptr, nullptr, &abortFlag);
    pan = -pan;
  });
  std::printf("render_bench: %dx%d view of a synthetic city, %zu objects in the level, %zu in view "
              "(%zu areas, %zu buildings, %zu lines, %zu POIs)\n",
              kWidth, kHeight, city.size(), drawn, visible[0].size(), visible[1].size(), visible[2].size(),
              visible[3].size());
  std::printf("DrawMap      %8.2f ms/frame  %10.0f objects/s (all objects walked %10.0f/s)%s\n", renderMs,
              drawn / (renderMs / 1000), city.size() / (renderMs / 1000), result ? "" : "  [DrawMap failed]");
  std::printf("DrawMap pan  %8.2f ms/frame  (a strip of %d columns)\n", panMs, kPan);
  std::printf("cairo direct %8.2f ms/frame  %10.0f objects/s\n", cairoMs, drawn / (cairoMs / 1000));
  std::printf("ratio DrawMap / cairo: %.2f (aim: at most 1.30)\n", renderMs / cairoMs);
  std::printf("picture: %s\n", picture.c_str());
  // Exits with 1 when any DrawMap call failed.
  return result ? 0 : 1;
}
