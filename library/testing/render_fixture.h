// The fixture of the renderer's tests: one level of hand-made objects drawn
// with style rows the test writes into the library tables (restored after
// each test), into a 100 x 80 bitmap, with test icons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/type_styles.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "projection/map_grid.h"
#include "render/render_map.h"
#include "testing/map_builder.h"
#include "testing/style_tables_guard.h"

namespace brinvel::testing {

constexpr COLORREF kBackground = 0x808080;  // grey: neither a style nor a selection colour
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGreen = 0x00A000;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kIconColor = 0x400040;  // the opaque block of every test icon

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

// Each test draws level 0 of its own map at one grid unit per pixel, origin
// (0, 0), scale level 1, unless it says otherwise. Objects go through
// builder_ with the style row each names (type codes play no part), and
// every pen, brush, font and region made must be deleted again.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map_.PoiIcons = TestIcons();
    SetView(1.0, 1);
    liveObjects_ = platform::LiveGdiObjects();
  }
  void TearDown() override {
    tables_.Restore();
    EXPECT_EQ(platform::LiveGdiObjects(), liveObjects_) << "a pen, brush, font or region was left undeleted";
  }
  // Puts back the tables as they were before the test.
  void RestoreStyleTables() { tables_.Restore(); }

  // Objects of level 0 drawn with style row `row`; the type code is 0.
  void Add(ObjectCategory category, int row, const Points& points, const std::string& label = "",
           bool selected = false) {
    builder_.Object(category, 0, 0, points, label).Shown(row, selected);
  }
  void AddPoi(int row, Point p, const std::string& label = "", bool selected = false) {
    builder_.Poi(0, 0, p.first, p.second, label).Shown(row, selected);
  }
  // A record as given, damaged ones included.
  void AddRecord(ObjectCategory category, int row, const std::vector<int32_t>& words, const std::string& label = "") {
    builder_.Record(category, 0, words, label).Shown(row);
  }
  // The objects added so far become the map's, with their rows as given.
  void Install() { builder_.Install(map_, DisplayRecords::kAsGiven); }

  // unitsPerPixel must be a power of two so that the view's division gives it
  // back exactly; the thresholds make the scale level come out as asked.
  void SetView(double unitsPerPixel, int scaleLevel, int32_t originX = 0, int32_t originY = 0) {
    map_.BaseScale = unitsPerPixel * kPi;
    map_.Zoom = 1.0;
    map_.OriginX = originX;
    map_.OriginY = originY;
    map_.CurrentLevel = 0;
    MapBuilder::SetDrawingLevel(map_, scaleLevel);
  }

  // Clears the bitmap to the background and draws with no pan.
  bool Draw(int32_t dx = 0, int32_t dy = 0) {
    Install();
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

  StyleTablesGuard tables_;
  MapContext map_;
  MapBuilder builder_;
  TBitmap bitmap_{100, 80};
  uint8_t abort_ = 0;

 private:
  int liveObjects_ = 0;
};

}  // namespace brinvel::testing
