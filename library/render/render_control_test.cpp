// The call around the passes: the abort byte, the progress callback, the
// canvas lock, refused views, and exceptions from the callback.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "testing/render_fixture.h"

namespace brinvel {
namespace {

using namespace testing;

struct Pt {
  int x, y;
};

// Records, at every call, which of the probe pixels are already drawn and
// whether the canvas is locked; can set the abort byte or throw at a call.
struct ProgressProbe {
  TBitmap* bitmap = nullptr;
  std::vector<Pt> probes;
  std::vector<std::vector<bool>> drawnAtCall;
  std::vector<int> lockAtCall;
  uint8_t* abortFlag = nullptr;
  int abortAtCall = -1;
  int throwAtCall = -1;

  static void Callback(void* self, void* sender) {
    auto* p = static_cast<ProgressProbe*>(self);
    EXPECT_EQ(sender, nullptr);
    std::vector<bool> drawn;
    for (const Pt& q : p->probes) drawn.push_back(p->bitmap->Pixel(q.x, q.y) != kBackground);
    const int call = int(p->drawnAtCall.size());
    p->drawnAtCall.push_back(drawn);
    p->lockAtCall.push_back(p->bitmap->Canvas()->LockCount());
    if (call == p->abortAtCall) *p->abortFlag = 1;
    if (call == p->throwAtCall) throw std::runtime_error("host failure");
  }
};

class ControlTest : public RenderTest {
 protected:
  // Five area polygons at word positions 0, 15, 100, 137 and 200 (records of
  // 15, 85, 37, 63 and 15 words), each a small square at its own place.
  void BuildFiveAreas() {
    PolygonStyles[0] = Style(kGreen, kGreen, 1);
    const int sizes[] = {4, 39, 15, 28, 4};
    for (int i = 0; i < 5; ++i) {
      Points points{{10 + 15 * i, 10}, {20 + 15 * i, 10}, {20 + 15 * i, 20}};
      while (int(points.size()) < sizes[i]) points.push_back({10 + 15 * i, 20});
      Add(ObjectCategory::Area, 0, points);
      probe_.probes.push_back({12 + 15 * i, 10});
    }
  }
  bool DrawWithProbe(int32_t dx = 0, int32_t dy = 0) {
    Install();
    bitmap_.Canvas()->Clear(kBackground);
    probe_.bitmap = &bitmap_;
    probe_.abortFlag = &abort_;
    const bool ok = RenderMap(map_, bitmap_, dx, dy, TNotifyEvent{&ProgressProbe::Callback, &probe_}, &abort_);
    EXPECT_EQ(bitmap_.Canvas()->LockCount(), 0);
    return ok;
  }
  ProgressProbe probe_;
};

TEST_F(ControlTest, CallbackRunsBeforeObjectsAtWordPositionsDivisibleBy100) {
  BuildFiveAreas();
  ASSERT_TRUE(DrawWithProbe());
  // Before the objects at 0, 100 and 200, then once in the area label
  // sub-pass (index 0); no other pass has objects.
  const std::vector<std::vector<bool>> expected{
      {false, false, false, false, false},
      {true, true, false, false, false},
      {true, true, true, true, false},
      {true, true, true, true, true},
  };
  EXPECT_EQ(probe_.drawnAtCall, expected);
  EXPECT_EQ(probe_.lockAtCall, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(ControlTest, EveryPassAndLabelSubPassCallsBack) {
  PolygonStyles[0] = Style(kGreen, kGreen, 1);
  PolylineStyles[0] = Style(kBlue, kYellow, 8, 6);
  PoiStyles[0] = Style(0, 0, 0);
  map_.AllLevels = 1;  // detail polygons and their labels take part
  Add(ObjectCategory::Area, 0, {{1, 1}, {5, 1}, {5, 5}});
  Add(ObjectCategory::Detail, 0, {{1, 1}, {5, 1}, {5, 5}});
  Add(ObjectCategory::Polyline, 0, {{1, 1}, {5, 1}});
  // 12 POIs of 9 words: of positions 0, 9, ..., 99 only 0 is a multiple of 100.
  for (int i = 0; i < 12; ++i) AddPoi(0, {10 + i, 10});
  ASSERT_TRUE(DrawWithProbe());
  // Passes 1 to 5 once each, the four label sub-passes once each at index 0.
  EXPECT_EQ(probe_.drawnAtCall.size(), 9u);
}

TEST_F(ControlTest, LabelPassCallsBackAtEveryHundredthObject) {
  PoiStyles[0] = Style(0, 0, 0);
  // 201 POIs: pass 5 calls at word positions 0, 900, 1800 (every 100th POI);
  // the POI label sub-pass at indexes 0, 100 and 200.
  for (int i = 0; i < 201; ++i) AddPoi(0, {i % 100, i / 100});
  ASSERT_TRUE(DrawWithProbe());
  EXPECT_EQ(probe_.drawnAtCall.size(), 6u);
}

TEST_F(ControlTest, AbortSetOnEntryDrawsNothingAndCallsNothing) {
  BuildFiveAreas();
  abort_ = 1;
  EXPECT_FALSE(DrawWithProbe());
  EXPECT_EQ(Count(kBackground), 100 * 80);
  EXPECT_TRUE(probe_.drawnAtCall.empty());
}

TEST_F(ControlTest, AbortDuringAPassStopsItAndEveryLaterPass) {
  BuildFiveAreas();
  PolylineStyles[0] = Style(kBlue, kBlue, 1);
  Add(ObjectCategory::Polyline, 0, {{0, 60}, {99, 60}});
  probe_.abortAtCall = 1;  // set in the callback before the object at word 100
  EXPECT_FALSE(DrawWithProbe());
  EXPECT_EQ(probe_.drawnAtCall.size(), 2u);
  EXPECT_NE(At(12, 10), kBackground);
  EXPECT_NE(At(27, 10), kBackground);
  // The byte is read before the callback, so the object at 100 is still drawn.
  EXPECT_NE(At(42, 10), kBackground);
  EXPECT_EQ(At(57, 10), kBackground);
  EXPECT_EQ(At(50, 60), kBackground);
}

TEST_F(ControlTest, AbortSetDuringTheLastObjectStillFails) {
  BuildFiveAreas();
  probe_.abortAtCall = 3;  // the last callback, in the label pass
  EXPECT_FALSE(DrawWithProbe());
  EXPECT_NE(At(72, 10), kBackground);
}

TEST_F(ControlTest, LevelWithoutObjectsDrawsNothingAndSucceeds) {
  BuildFiveAreas();
  Install();
  map_.CurrentLevel = 3;
  probe_.bitmap = &bitmap_;
  bitmap_.Canvas()->Clear(kBackground);
  EXPECT_TRUE(RenderMap(map_, bitmap_, 0, 0, TNotifyEvent{&ProgressProbe::Callback, &probe_}, &abort_));
  EXPECT_TRUE(probe_.drawnAtCall.empty());
  EXPECT_EQ(Count(kBackground), 100 * 80);
}

TEST_F(ControlTest, RefusedViewsDrawNothingAndLeaveNoScale) {
  struct Case {
    double baseScale, zoom;
  };
  const Case cases[] = {{0.0, 1.0}, {kPi, 0.0}, {0.0, 0.0}, {kPi, 1e-320}, {std::nan(""), 1.0}, {kPi, std::nan("")}};
  BuildFiveAreas();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.baseScale << " / " << c.zoom);
    probe_.drawnAtCall.clear();
    map_.BaseScale = c.baseScale;
    map_.Zoom = c.zoom;
    map_.UnitsPerPixel = 7.0;
    EXPECT_FALSE(DrawWithProbe());
    EXPECT_EQ(map_.UnitsPerPixel, 0.0);
    EXPECT_EQ(Count(kBackground), 100 * 80);
    EXPECT_TRUE(probe_.drawnAtCall.empty());
  }
}

TEST_F(ControlTest, UnitsPerPixelIsStoredFromTheView) {
  map_.BaseScale = 1000.0;
  map_.Zoom = 2.5;
  ASSERT_TRUE(Draw());
  EXPECT_EQ(map_.UnitsPerPixel, 1000.0 / (2.5 * 3.141592653589793));
}

// An exception from the host's callback leaves the canvas unlocked and no
// pen, brush or font alive (the fixture checks the GDI count).
TEST_F(ControlTest, ThrowingCallbackLeavesTheCanvasUnlockedAndNoObjectAlive) {
  PolygonStyles[0] = Style(kGreen, kGreen, 1);
  PolygonStyles[0].labelLevel = 0;
  PoiStyles[0] = Style(0, 0, 0);
  for (int i = 0; i < 3; ++i) Add(ObjectCategory::Area, 0, {{1, 1}, {5, 1}, {5, 5}}, "a");
  for (int i = 0; i < 101; ++i) AddPoi(0, {i % 50, 40}, "p", true);
  // Calls: area pass; POI pass at POIs 0 and 100 (the first selected boxes
  // drawn by then); area label sub-pass; POI label sub-pass at 0 and 100.
  for (int throwAt : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(throwAt);
    probe_ = ProgressProbe();
    probe_.throwAtCall = throwAt;
    EXPECT_THROW(DrawWithProbe(), std::runtime_error);
    EXPECT_EQ(bitmap_.Canvas()->LockCount(), 0);
    EXPECT_EQ(int(probe_.drawnAtCall.size()), throwAt + 1);
  }
}

TEST_F(ControlTest, NullAbortAddressIsNeverSet) {
  BuildFiveAreas();
  Install();
  bitmap_.Canvas()->Clear(kBackground);
  EXPECT_TRUE(RenderMap(map_, bitmap_, 0, 0, TNotifyEvent{}, nullptr));
  EXPECT_NE(At(72, 10), kBackground);
}

}  // namespace
}  // namespace brinvel
