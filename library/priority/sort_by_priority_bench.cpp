// Speed of re-sorting a map by priority: one level of area polygons and
// polylines of mixed types, sorted again after every change of order.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "context/type_styles.h"
#include "priority/sort_by_priority.h"

namespace brinvel {
namespace {

// Polygon codes of priorities 0, 1 and 2 and polyline codes of 1 to 8.
constexpr int32_t kPolygonCodes[] = {0x70, 0x1, 0x9, 0x4a, 0x3};
constexpr int32_t kPolylineCodes[] = {0x0, 0x7, 0x6, 0x14, 0x4, 0x2, 0x1, 0xc};
constexpr int32_t kVerticesPerObject = 12;

void FillStream(MapContext& map, int objects, bool areas) {
  const int32_t words = objects * (kRecordHeaderWords + 2 * kVerticesPerObject);
  WordArray stream(new int32_t[words]);
  LabelArray labels(new RcString[objects]);
  DisplayArray display(new DisplayRecord[objects]());
  uint32_t seed = 12345;
  for (int i = 0; i < objects; ++i) {
    seed = seed * 1103515245u + 12345u;
    int32_t* record = stream.get() + i * (kRecordHeaderWords + 2 * kVerticesPerObject);
    record[kWordType] = areas ? kPolygonCodes[seed % 5] : kPolylineCodes[seed % 8];
    record[kWordCount] = kVerticesPerObject;
    for (int w = kWordReserved; w < kRecordHeaderWords + 2 * kVerticesPerObject; ++w) record[w] = w * i;
    if (i % 4 == 0) labels[i] = std::string_view("Leningradsky prospekt");
  }
  if (areas) {
    map.AreaStream[0] = std::move(stream);
    map.AreaLabels[0] = std::move(labels);
    map.AreaDisplay[0] = std::move(display);
    map.AreaWords[0] = words;
    map.AreaCount[0] = objects;
  } else {
    map.PolylineStream[0] = std::move(stream);
    map.PolylineLabels[0] = std::move(labels);
    map.PolylineDisplay[0] = std::move(display);
    map.PolylineWords[0] = words;
    map.PolylineCount[0] = objects;
  }
}

// Objects of each category on the level given by the argument; the second
// and later runs flip the polyline priorities so that every run moves objects.
void BM_SortByPriority(benchmark::State& state) {
  MapContext map;
  map.LowestLevel = 0;
  map.HighestLevel = 0;
  const int objects = static_cast<int>(state.range(0));
  FillStream(map, objects, true);
  FillStream(map, objects, false);
  std::vector<uint8_t> saved;
  for (const TypeStyle& s : PolylineStyles) saved.push_back(s.priority);
  bool flipped = false;
  for (auto _ : state) {
    for (int r = 0; r < kPolylineStyleCount; ++r) {
      PolylineStyles[r].priority = flipped ? static_cast<uint8_t>(10 - saved[r]) : saved[r];
    }
    flipped = !flipped;
    if (const Status sorted = SortByPriority(map); !sorted) state.SkipWithError(RefusalName(sorted.refusal));
  }
  for (int r = 0; r < kPolylineStyleCount; ++r) PolylineStyles[r].priority = saved[r];
  state.SetItemsProcessed(state.iterations() * 2 * objects);
}
BENCHMARK(BM_SortByPriority)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brinvel

BENCHMARK_MAIN();
