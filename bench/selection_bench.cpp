// Speed of one selection call (SelectObjectsAt) on a level of a million
// objects: a click on empty ground, which walks all four categories, and a
// click on a POI, which ends after the first. Prints microseconds per call.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "context/map_context.h"
#include "platform/graphics.h"
#include "projection/map_grid.h"
#include "selection/selection.h"

namespace {

using brinvel::MapContext;
using Clock = std::chrono::steady_clock;

// Objects of the level, a million in all.
constexpr int kPois = 400000;
constexpr int kPolylines = 300000;
constexpr int kDetails = 150000;
constexpr int kAreas = 150000;
constexpr int kPolylineVertices = 8;
constexpr int kPolygonVertices = 6;

// The objects are spread over a square of this many grid units; the
// 1920 x 1080 view at 100 units per pixel shows about half a percent of it.
constexpr int32_t kExtent = 2000000;
constexpr double kUnitsPerPixel = 100.0;

// A small deterministic generator, so every run walks the same map.
struct Random {
  uint32_t state;
  int32_t Below(int32_t limit) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(limit));
  }
};

// Writes objects records of n vertices each (POIs: 9-word records) around
// random centres.
void Fill(int32_t* stream, int objects, int n, int32_t type, int32_t spread, Random& random) {
  int64_t at = 0;
  for (int i = 0; i < objects; ++i) {
    const int32_t cx = random.Below(kExtent);
    const int32_t cy = random.Below(kExtent);
    int32_t* record = stream + at;
    record[0] = type;
    record[1] = n;
    record[2] = 0;
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int k = 0; k < n; ++k) {
      // Vertices on a rough ring around the centre.
      const int32_t x = cx + (k % 2 == 0 ? -spread : spread) + random.Below(spread + 1) / 4;
      const int32_t y = cy + (k < n / 2 ? -spread : spread) + random.Below(spread + 1) / 4;
      record[7 + 2 * k] = n == 1 ? cx : x;
      record[8 + 2 * k] = n == 1 ? cy : y;
      minX = std::min(minX, record[7 + 2 * k]);
      minY = std::min(minY, record[8 + 2 * k]);
      maxX = std::max(maxX, record[7 + 2 * k]);
      maxY = std::max(maxY, record[8 + 2 * k]);
    }
    record[3] = minX;
    record[4] = minY;
    record[5] = maxX;
    record[6] = maxY;
    at += n == 1 ? 9 : 7 + 2 * n;
  }
}

std::unique_ptr<MapContext> BuildMap() {
  auto map = std::make_unique<MapContext>();
  map->LowestLevel = 0;
  map->HighestLevel = 0;
  map->PoiCount[0] = kPois;
  map->PoiWords[0] = kPois * 9;
  map->PolylineCount[0] = kPolylines;
  map->PolylineWords[0] = kPolylines * (7 + 2 * kPolylineVertices);
  map->DetailCount[0] = kDetails;
  map->DetailWords[0] = kDetails * (7 + 2 * kPolygonVertices);
  map->AreaCount[0] = kAreas;
  map->AreaWords[0] = kAreas * (7 + 2 * kPolygonVertices);
  brinvel::AllocateLevelArrays(*map);
  Random random{12345};
  Fill(map->PoiStream[0].get(), kPois, 1, 0x2f00, 0, random);
  Fill(map->PolylineStream[0].get(), kPolylines, kPolylineVertices, 0x6, 3000, random);
  Fill(map->DetailStream[0].get(), kDetails, kPolygonVertices, 0x13, 400, random);
  Fill(map->AreaStream[0].get(), kAreas, kPolygonVertices, 0x1, 5000, random);
  if (!brinvel::BuildDisplayRecords(*map)) {
    std::fprintf(stderr, "selection_bench: the synthetic map does not walk out\n");
    return nullptr;
  }
  map->BaseScale = kUnitsPerPixel * brinvel::kPi;
  map->Zoom = 1.0;
  map->CurrentLevel = 0;
  // A scale level of 13: every category and type takes part.
  for (int32_t& threshold : map->ZoomThresholds) threshold = 1 << 30;
  map->OriginX = -kExtent / 2 / static_cast<int32_t>(kUnitsPerPixel);
  map->OriginY = -kExtent / 2 / static_cast<int32_t>(kUnitsPerPixel);
  return map;
}

// Mean microseconds of one call at pixel (x, y), over enough calls to last
// about a second.
double MicrosecondsPerCall(MapContext& map, TBitmap& bitmap, int32_t x, int32_t y) {
  char text[1024];
  int calls = 0;
  const Clock::time_point start = Clock::now();
  Clock::duration spent{};
  while (spent < std::chrono::seconds(1) || calls < 5) {
    brinvel::SelectObjectsAt(map, bitmap, x, y, text);
    ++calls;
    spent = Clock::now() - start;
  }
  return std::chrono::duration<double, std::micro>(spent).count() / calls;
}

}  // namespace

int main() {
  auto map = BuildMap();
  if (!map) return 1;
  TBitmap bitmap(1920, 1080);

  // The first POI that lies in view, and a pixel that no object covers.
  int32_t poiX = -1, poiY = -1;
  const int32_t* pois = map->PoiStream[0].get();
  for (int i = 0; i < kPois && poiX < 0; ++i) {
    const int32_t px = pois[9 * i + 7] / static_cast<int32_t>(kUnitsPerPixel) + map->OriginX;
    const int32_t py = pois[9 * i + 8] / static_cast<int32_t>(kUnitsPerPixel) + map->OriginY;
    if (px >= 0 && px < 1920 && py >= 0 && py < 1080) {
      poiX = px;
      poiY = py;
    }
  }
  char text[1024];
  int32_t emptyX = 0, emptyY = 0;
  for (int32_t y = 0; y < 1080; y += 37) {
    for (int32_t x = 0; x < 1920; x += 41) {
      brinvel::SelectObjectsAt(*map, bitmap, x, y, text);
      if (text[0] == '\0') {
        emptyX = x;
        emptyY = y;
        y = 1080;
        break;
      }
    }
  }

  const double miss = MicrosecondsPerCall(*map, bitmap, emptyX, emptyY);
  const double poi = poiX >= 0 ? MicrosecondsPerCall(*map, bitmap, poiX, poiY) : 0.0;
  std::printf("selection_bench: one level of %d objects (%d POIs, %d polylines, %d detail, %d area polygons)\n",
              kPois + kPolylines + kDetails + kAreas, kPois, kPolylines, kDetails, kAreas);
  std::printf("empty ground (all four passes) %10.1f us/call\n", miss);
  std::printf("on a POI (first pass only)     %10.1f us/call\n", poi);
  return 0;
}
