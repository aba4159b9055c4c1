// Pans: after the host scrolls its bitmap and the view's origin moves along,
// a drawing with dx or dy repaints its strips as a full drawing would and
// leaves every other pixel as the host scrolled it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "opening/open_map.h"
#include "projection/projection.h"
#include "projection/view.h"
#include "testing/real_maps.h"
#include "testing/render_fixture.h"

namespace brinvel {
namespace {

using namespace testing;

std::vector<COLORREF> Pixels(const TBitmap& b) {
  std::vector<COLORREF> pixels;
  pixels.reserve(size_t(b.Width()) * size_t(b.Height()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) pixels.push_back(b.Pixel(x, y));
  return pixels;
}

// Moves the picture by (dx, dy), as a host scrolls its view before asking
// for the strips, and fills the uncovered strips with the background.
void ScrollAsHost(TBitmap& b, int dx, int dy, COLORREF background) {
  const std::vector<COLORREF> before = Pixels(b);
  const int w = b.Width(), h = b.Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = x - dx, sy = y - dy;
      const bool kept = sx >= 0 && sx < w && sy >= 0 && sy < h;
      b.Canvas()->SetPixel(x, y, kept ? before[size_t(sy) * size_t(w) + size_t(sx)] : background);
    }
  }
}

// The strips that a pan uncovers: dx columns at the left (dx > 0) or right
// edge, dy rows at the top (dy > 0) or bottom edge.
bool InStrips(int x, int y, int dx, int dy, int w, int h) {
  const bool column = dx > 0 ? x < dx : dx < 0 && x >= w + dx;
  const bool row = dy > 0 ? y < dy : dy < 0 && y >= h + dy;
  return column || row;
}

// No style row places a label any more: the label level exceeds every scale level.
void HideAllLabels() {
  for (TypeStyle& s : PolylineStyles) s.labelLevel = 255;
  for (TypeStyle& s : PolygonStyles) s.labelLevel = 255;
  for (TypeStyle& s : PoiStyles) s.labelLevel = 255;
}

struct PanResult {
  int outsideChanged = 0;  // pixels outside the strips that differ from the scrolled picture
  int insideDiffers = 0;   // pixels inside the strips that differ from a full drawing
  int insideInked = 0;     // pixels inside the strips that the full drawing draws
};

class PanTest : public RenderTest {
 protected:
  // A forest reaching into every strip, a road with an inner line and a
  // label, a dashed river, a lake, and POIs with icons and labels, one of
  // them selected. The full view is drawn at origin (0, 0).
  void BuildScene() {
    PolygonStyles[0] = Style(kGreen, kBlack, 1);  // forest
    PolygonStyles[0].labelLevel = 0;
    PolygonStyles[1] = Style(kBlue, kBlue, 1);  // lake
    PolylineStyles[0] = Style(kYellow, kWhite, 5, 3);  // road
    PolylineStyles[0].labelLevel = 0;
    PolylineStyles[1] = Style(kBlue, kBlue, 1);  // river
    PolylineStyles[1].penStyle = int32_t(PS_DASH);
    PoiStyles[0] = Style(0, 0, 0);
    PoiStyles[0].labelLevel = 0;
    Add(ObjectCategory::Area, 0, {{-40, -30}, {80, -30}, {140, 40}, {60, 120}, {-40, 60}}, "Forest");
    Add(ObjectCategory::Area, 1, {{90, 55}, {110, 55}, {110, 75}, {90, 75}});
    Add(ObjectCategory::Polyline, 0, {{-30, 50}, {130, 50}}, "Road");
    Add(ObjectCategory::Polyline, 1, {{70, -20}, {60, 100}});
    AddPoi(0, {40, 25}, "Well");   // in the middle whatever the pan
    AddPoi(0, {-10, 60}, "Well");  // uncovered by pans to the right
    AddPoi(0, {108, 30}, "", true);  // uncovered by pans to the left
  }

  // Draws the whole view, scrolls it by (dx, dy), moves the origin along and
  // draws the pan; then compares with the scrolled picture and with a full
  // drawing at the new origin.
  PanResult Pan(int dx, int dy) {
    map_.OriginX = 0;
    map_.OriginY = 0;
    EXPECT_TRUE(Draw());
    ScrollAsHost(bitmap_, dx, dy, kBackground);
    const std::vector<COLORREF> scrolled = Pixels(bitmap_);
    map_.OriginX = dx;
    map_.OriginY = dy;
    EXPECT_TRUE(Redraw(dx, dy));
    const std::vector<COLORREF> panned = Pixels(bitmap_);
    EXPECT_TRUE(Draw());
    const std::vector<COLORREF> full = Pixels(bitmap_);
    PanResult r;
    const int w = bitmap_.Width(), h = bitmap_.Height();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (InStrips(x, y, dx, dy, w, h)) {
          r.insideDiffers += panned[i] != full[i];
          r.insideInked += full[i] != kBackground;
        } else {
          r.outsideChanged += panned[i] != scrolled[i];
        }
      }
    }
    return r;
  }
};

// Before the strips were a clip, the forest, which meets every strip, was
// filled over the whole bitmap and buried the road, the river and the POI in
// the middle with its label; the road and its inner line ran across too.
TEST_F(PanTest, PanRepaintsItsStripsAndNothingElse) {
  BuildScene();
  struct Case {
    int dx, dy;
  } cases[] = {{20, 0}, {-20, 0}, {0, 15}, {0, -15}, {-15, -10}, {15, 10}, {1, 0}, {0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
    const PanResult r = Pan(c.dx, c.dy);
    EXPECT_EQ(r.outsideChanged, 0);
    EXPECT_EQ(r.insideDiffers, 0);
    EXPECT_GT(r.insideInked, 0);
  }
}

// Marks of objects beside a strip reach into it: a wide road whose line lies
// left of the right strip, a selected POI whose box and icon reach in, and a
// dashed line whose first segment lies wholly outside the strip. The strip
// shows them as a full drawing does: no seam where the road crosses into it,
// and the dashes in step with those of the kept part.
TEST_F(PanTest, MarksReachingIntoAStripAreDrawnAsInAFullDrawing) {
  PolylineStyles[0] = Style(kYellow, kYellow, 11);
  PolylineStyles[1] = Style(kBlue, kBlue, 1);
  PolylineStyles[1].penStyle = int32_t(PS_DASH);
  PoiStyles[0] = Style(0, 0, 0);
  Add(ObjectCategory::Polyline, 0, {{97, -10}, {97, 90}});          // pixel column 77 after the pan
  Add(ObjectCategory::Polyline, 0, {{-10, 81}, {120, 81}});         // pixel row 61 after the pan
  Add(ObjectCategory::Polyline, 1, {{25, 28}, {60, 28}, {110, 90}});  // dashes run on into the strips
  AddPoi(0, {95, 40}, "", true);                                 // pixel 75, 20 after the pan
  const PanResult r = Pan(-20, -15);
  EXPECT_EQ(r.outsideChanged, 0);
  EXPECT_EQ(r.insideDiffers, 0);
  EXPECT_GT(r.insideInked, 0);
}

void ThrowingProgress(void*, void*) { throw std::runtime_error("host failure"); }

// The clip of a pan is the renderer's own: the context has none afterwards,
// whether the drawing finished, was aborted or ended in an exception.
TEST_F(PanTest, StripClipIsLiftedOnEveryWayOut) {
  BuildScene();
  HDC dc = bitmap_.Canvas()->Handle();
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  ASSERT_TRUE(Draw(20, 0));
  EXPECT_EQ(GetClipRgn(dc, probe), 0);

  abort_ = 1;
  EXPECT_FALSE(Redraw(-20, 10));
  EXPECT_EQ(GetClipRgn(dc, probe), 0);
  abort_ = 0;

  EXPECT_THROW(RenderMap(map_, bitmap_, 0, 15, TNotifyEvent{&ThrowingProgress, nullptr}, &abort_),
               std::runtime_error);
  EXPECT_EQ(bitmap_.Canvas()->LockCount(), 0);
  EXPECT_EQ(GetClipRgn(dc, probe), 0);
  DeleteObject(probe);

  // With no clip left, a full drawing reaches the middle again.
  ASSERT_TRUE(Draw());
  EXPECT_EQ(At(20, 20), kGreen);
}

// A host that clips its canvas keeps its clip: a pan draws only where the
// strips and the host's clip meet, and the host's clip is in force after it.
TEST_F(PanTest, HostClipIsNarrowedForThePanAndThenRestored) {
  BuildScene();
  Install();
  HDC dc = bitmap_.Canvas()->Handle();
  HRGN hostClip = CreateRectRgn(0, 0, 50, 80);  // the left half
  SelectClipRgn(dc, hostClip);
  bitmap_.Canvas()->Clear(kBackground);
  ASSERT_TRUE(Redraw(0, -15));  // the bottom rows 65..79
  EXPECT_EQ(CountInColumn(25, kBackground), 65);  // drawn in the meeting part only
  EXPECT_EQ(CountInColumn(75, kBackground), 80);

  HRGN after = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, after), 1);
  HRGN differ = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(differ, after, hostClip, RGN_XOR), NULLREGION);
  SelectClipRgn(dc, nullptr);
  for (HRGN r : {hostClip, after, differ}) DeleteObject(r);
}

// A real topographic sheet: a forest polygon that reaches into the strip of
// a pan used to be refilled over the whole bitmap, burying roads, a river, a
// POI icon and its label. Inside the strips, a full drawing differs only by
// labels, whose text may cross the strip's edge. Objects just outside the
// strips whose wide pens, icons or selection boxes reach in are drawn too,
// so no seam is left where the strip meets the kept part.
TEST_F(PanTest, RealMapPanKeepsEverythingOutsideItsStrips) {
  const std::filesystem::path source = RealMap("mapsoft2_n37-075.mp");
  if (!std::filesystem::exists(source)) GTEST_SKIP() << RealMapsAbsent(source);
  char name[1024] = {};
  char copyright[1024] = {};
  double west = 0, south = 0, east = 0, north = 0;
  int32_t lowest = 0, highest = 0;
  uint8_t projection = 0;
  const std::unique_ptr<MapContext> map =
      CreateMap(source.string(), MapInfo{name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection});
  ASSERT_NE(map, nullptr);

  constexpr int kW = 800, kH = 600;
  constexpr double kZoom = 0.1;
  constexpr COLORREF kPaper = 0xFFFFFF;
  double cx = 0, cy = 0;
  ASSERT_TRUE(GeoToPixel(*map, cx, cy, kZoom, 37.10, 53.955));
  const auto ox = static_cast<int32_t>(kW / 2 - cx), oy = static_cast<int32_t>(kH / 2 - cy);
  TBitmap bitmap(kW, kH);
  const uint8_t noAbort = 0;
  auto drawAt = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
    int32_t level = -1;  // the automatic level choice
    SetParameters(*map, x, y, kZoom, level, 0.0);
    EXPECT_TRUE(RenderMap(*map, bitmap, dx, dy, TNotifyEvent{}, &noAbort));
  };

  struct Case {
    int dx, dy;
  } cases[] = {{100, 0}, {-100, 0}, {0, 80}, {-60, 40}, {70, -50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
    bitmap.Canvas()->Clear(kPaper);
    drawAt(ox, oy, 0, 0);
    ScrollAsHost(bitmap, c.dx, c.dy, kPaper);
    const std::vector<COLORREF> scrolled = Pixels(bitmap);
    drawAt(ox + c.dx, oy + c.dy, c.dx, c.dy);
    const std::vector<COLORREF> panned = Pixels(bitmap);
    bitmap.Canvas()->Clear(kPaper);
    drawAt(ox + c.dx, oy + c.dy, 0, 0);
    const std::vector<COLORREF> full = Pixels(bitmap);
    // The same without labels marks the pixels that labels draw.
    HideAllLabels();
    bitmap.Canvas()->Clear(kPaper);
    drawAt(ox + c.dx, oy + c.dy, 0, 0);
    const std::vector<COLORREF> unlabelled = Pixels(bitmap);
    RestoreStyleTables();

    int outsideChanged = 0, insideDiffers = 0, insideInked = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const size_t i = size_t(y) * kW + size_t(x);
        if (InStrips(x, y, c.dx, c.dy, kW, kH)) {
          const bool label = full[i] != unlabelled[i];
          insideDiffers += panned[i] != full[i] && !label;
          insideInked += full[i] != kPaper;
        } else {
          outsideChanged += panned[i] != scrolled[i];
        }
      }
    }
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_EQ(insideDiffers, 0);
    EXPECT_GT(insideInked, 1000);
  }
}

}  // namespace
}  // namespace brinvel
