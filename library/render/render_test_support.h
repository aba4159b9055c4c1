// Hand-made maps for the renderer tests: a builder of one level's streams,
// labels and display records, a view with a chosen scale level, style rows
// written into the library tables (restored after each test), and icons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/type_styles.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "projection/map_grid.h"
#include "render/render_map.h"

namespace brinvel::render_test {

constexpr COLORREF kBackground = 0x808080;  // grey: neither a style nor a selection colour
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGreen = 0x00A000;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kIconColor = 0x400040;  // the opaque block of every test icon

struct Pt {
  int32_t x;
  int32_t y;
};

// A style row with the fields the renderer reads; label off unless asked.
inline TypeStyle Style(Colorref color1, Colorref color2, int32_t width, int32_t innerWidth = 0) {
  TypeStyle s{};
  s.color1 = color1;
  s.color2 = color2;
  s.width = width;
  s.innerWidth = innerWidth;
  s.penStyle = 0;
  s.minLevel = 0;
  s.labelLevel = 100;  // never above a scale level: no label
  s.fontSize = 8;
  s.fontWeight = 400;
  s.labelColor = kBlack;
  return s;
}

// One level's objects, installed into a map with exactly sized arrays so that
// the sanitizer catches any read outside a stream.
class LevelBuilder {
 public:
  int Add(ObjectCategory c, int styleRow, const std::vector<Pt>& points, const std::string& label = "",
          bool selected = false) {
    std::vector<int32_t> record{0, int32_t(points.size()), 0, 0, 0, 0, 0};
    if (!points.empty()) {
      int32_t minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
      for (const Pt& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
      }
      record[3] = minX, record[4] = minY, record[5] = maxX, record[6] = maxY;
    }
    for (const Pt& p : points) {
      record.push_back(p.x);
      record.push_back(p.y);
    }
    return AddRecord(c, styleRow, record, label, selected);
  }
  int Poi(int styleRow, Pt p, const std::string& label = "", bool selected = false) {
    return AddRecord(ObjectCategory::Poi, styleRow, {0, 1, 0, p.x, p.y, p.x, p.y, p.x, p.y}, label, selected);
  }
  // A record as given, damaged ones included.
  int AddRecord(ObjectCategory c, int styleRow, const std::vector<int32_t>& record, const std::string& label = "",
                bool selected = false) {
    Part& part = parts_[IndexOf(c)];
    part.words.insert(part.words.end(), record.begin(), record.end());
    part.labels.push_back(label);
    DisplayRecord d{};
    d.styleRow = uint16_t(styleRow);
    d.selected = selected ? 1 : 0;
    part.display.push_back(d);
    return int(part.display.size()) - 1;
  }

  void Install(MapContext& map, int level) const {
    for (ObjectCategory c : kAllCategories) InstallPart(parts_[IndexOf(c)], CategoryAt(map, c, level));
  }

 private:
  struct Part {
    std::vector<int32_t> words;
    std::vector<std::string> labels;
    std::vector<DisplayRecord> display;
  };
  static void InstallPart(const Part& p, const CategoryLevel& objects) {
    objects.words = int32_t(p.words.size());
    objects.count = int32_t(p.display.size());
    objects.stream.reset();
    objects.labels.reset();
    objects.display.reset();
    if (objects.words > 0) {
      objects.stream = std::make_unique<int32_t[]>(p.words.size());
      std::copy(p.words.begin(), p.words.end(), objects.stream.get());
    }
    if (objects.count > 0) {
      objects.labels = std::make_unique<RcString[]>(p.labels.size());
      objects.display = std::make_unique<DisplayRecord[]>(p.display.size());
      for (size_t i = 0; i < p.display.size(); ++i) {
        objects.labels[i] = p.labels[i];
        objects.display[i] = p.display[i];
      }
    }
  }
  std::array<Part, kCategoryCount> parts_;
};

// Icons of 16 x 16 pixels: magenta (transparent) with a 4 x 4 block of
// kIconColor in the middle (columns and rows 6..9).
inline std::unique_ptr<TCustomImageList> TestIcons(int count = 2) {
  TBitmap strip(16 * count, 16);
  strip.Canvas()->Clear(0xFF00FF);
  for (int i = 0; i < count; ++i)
    for (int y = 6; y < 10; ++y)
      for (int x = 6; x < 10; ++x) strip.Canvas()->SetPixel(16 * i + x, y, kIconColor);
  auto icons = std::make_unique<TCustomImageList>(16, 16);
  icons->AddMasked(&strip, 0xFF00FF);
  return icons;
}

// Saves the three style tables and restores them after the test; the test
// writes the rows it uses. Each test draws level 0 of its own map at one grid
// unit per pixel, origin (0, 0), scale level 1, unless it says otherwise.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(savedPolylines_, PolylineStyles, sizeof savedPolylines_);
    std::memcpy(savedPolygons_, PolygonStyles, sizeof savedPolygons_);
    std::memcpy(savedPois_, PoiStyles, sizeof savedPois_);
    map_.PoiIcons = TestIcons();
    SetView(1.0, 1);
    liveObjects_ = platform::LiveGdiObjects();
  }
  void TearDown() override {
    RestoreStyleTables();
    EXPECT_EQ(platform::LiveGdiObjects(), liveObjects_) << "a pen, brush, font or region was left undeleted";
  }
  // Puts back the tables as they were before the test.
  void RestoreStyleTables() {
    std::memcpy(PolylineStyles, savedPolylines_, sizeof savedPolylines_);
    std::memcpy(PolygonStyles, savedPolygons_, sizeof savedPolygons_);
    std::memcpy(PoiStyles, savedPois_, sizeof savedPois_);
  }

  // unitsPerPixel must be a power of two so that the view's division gives it
  // back exactly; the thresholds make the scale level come out as asked.
  void SetView(double unitsPerPixel, int scaleLevel, int32_t originX = 0, int32_t originY = 0) {
    map_.BaseScale = unitsPerPixel * kPi;
    map_.Zoom = 1.0;
    map_.OriginX = originX;
    map_.OriginY = originY;
    map_.CurrentLevel = 0;
    for (int i = 0; i < kZoomThresholdCount; ++i) map_.ZoomThresholds[i] = i < scaleLevel ? 1 << 30 : 0;
  }

  // Clears the bitmap to the background and draws with no pan.
  bool Draw(int32_t dx = 0, int32_t dy = 0) {
    builder_.Install(map_, 0);
    bitmap_.Canvas()->Clear(kBackground);
    return Redraw(dx, dy);
  }
  // Draws over what the bitmap holds, with the map as it stands.
  bool Redraw(int32_t dx = 0, int32_t dy = 0) {
    const bool ok = RenderMap(map_, bitmap_, dx, dy, TNotifyEvent{}, &abort_);
    EXPECT_EQ(bitmap_.Canvas()->LockCount(), 0) << "canvas left locked";
    return ok;
  }

  COLORREF At(int x, int y) const { return bitmap_.Pixel(x, y); }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < bitmap_.Height(); ++y)
      for (int x = 0; x < bitmap_.Width(); ++x) n += bitmap_.Pixel(x, y) == c;
    return n;
  }
  int CountInColumn(int x, COLORREF c) const {
    int n = 0;
    for (int y = 0; y < bitmap_.Height(); ++y) n += bitmap_.Pixel(x, y) == c;
    return n;
  }
  const DisplayRecord& Display(ObjectCategory c, int index) const { return CategoryAt(map_, c, 0).display[index]; }

  MapContext map_;
  LevelBuilder builder_;
  TBitmap bitmap_{100, 80};
  uint8_t abort_ = 0;

 private:
  TypeStyle savedPolylines_[kPolylineStyleCount];
  TypeStyle savedPolygons_[kPolygonStyleCount];
  TypeStyle savedPois_[kPoiStyleCount];
  int liveObjects_ = 0;
};

}  // namespace brinvel::render_test
