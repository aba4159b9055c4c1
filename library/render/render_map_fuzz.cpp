// Fuzz target for RenderMap over a level whose streams, counts, display
// records and view come from the input: no read may leave a stream, and no
// view, however damaged, may reach undefined arithmetic.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/type_styles.h"
#include "platform/graphics.h"
#include "render/render_map.h"

namespace {

constexpr int kBitmapWidth = 64;
constexpr int kBitmapHeight = 48;
constexpr size_t kMaxWords = 4096;  // per stream; keeps one run short

// One category's stream with counts that need not agree with it.
void FillCategory(FuzzedDataProvider& in, const brinvel::CategoryLevel& objects, int rows) {
  using brinvel::RcString;
  const size_t n = in.ConsumeIntegralInRange<size_t>(0, kMaxWords);
  std::vector<int32_t> w;
  for (size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) {
    // Small values most of the time, so that records walk and shapes land
    // in view; any value now and then.
    w.push_back(in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-4, 80) : in.ConsumeIntegral<int32_t>());
  }
  objects.words = int32_t(w.size());
  objects.count = in.ConsumeIntegralInRange<int32_t>(0, 600);
  objects.stream.reset();
  if (objects.words > 0) {
    objects.stream = std::make_unique<int32_t[]>(w.size());
    std::copy(w.begin(), w.end(), objects.stream.get());
  }
  objects.labels.reset();
  objects.display.reset();
  if (objects.count > 0) {
    brinvel::LabelArray& labels = objects.labels;
    brinvel::DisplayArray& display = objects.display;
    labels = std::make_unique<brinvel::RcString[]>(size_t(objects.count));
    display = std::make_unique<brinvel::DisplayRecord[]>(size_t(objects.count));
    for (int32_t i = 0; i < objects.count; ++i) {
      if (i % 3 == 0) labels[i] = RcString("Ab");
      display[i].styleRow = uint16_t(in.ConsumeIntegralInRange<int>(0, rows + 2));
      display[i].selected = in.ConsumeBool() ? 1 : 0;
      display[i].innerLine = in.ConsumeIntegral<uint8_t>();
      display[i].labelVisible = in.ConsumeIntegral<uint8_t>();
      display[i].labelX = in.ConsumeIntegral<int32_t>();
      display[i].labelY = in.ConsumeIntegral<int32_t>();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brinvel;
  FuzzedDataProvider in(data, size);
  MapContext map;
  map.BaseScale = in.ConsumeBool() ? in.ConsumeFloatingPoint<double>() : in.ConsumeFloatingPointInRange<double>(0.5, 40.0);
  map.Zoom = in.ConsumeBool() ? in.ConsumeFloatingPoint<double>() : 1.0;
  map.OriginX = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(-20, 20);
  map.OriginY = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(-20, 20);
  map.CurrentLevel = in.ConsumeIntegralInRange<int32_t>(-1, kLevels);
  map.AllLevels = in.ConsumeBool() ? 1 : 0;
  for (int32_t& t : map.ZoomThresholds) t = in.ConsumeIntegral<int32_t>();
  const int32_t dx = in.ConsumeIntegralInRange<int32_t>(-kBitmapWidth - 4, kBitmapWidth + 4);
  const int32_t dy = in.ConsumeIntegralInRange<int32_t>(-kBitmapHeight - 4, kBitmapHeight + 4);
  const int L = std::clamp(map.CurrentLevel, 0, kLevels - 1);
  for (ObjectCategory category : kAllCategories) {
    FillCategory(in, CategoryAt(map, category, L), StyleTableOf(category).count);
  }

  TBitmap bitmap(kBitmapWidth, kBitmapHeight);
  const uint8_t abortFlag = 0;
  RenderMap(map, bitmap, dx, dy, TNotifyEvent{}, &abortFlag);
  return 0;
}
