// Fuzz target of the own vector format reader: any image is refused or
// loads as a sound map, without reading outside it or leaking.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "context/map_context.h"
#include "formats/vector/load_vector_map.h"
#include "testing/map_soundness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  brinvel::MapContext map;
  if (brinvel::LoadVectorMap(map, data, static_cast<int32_t>(size))) {
    const std::string problem = brinvel::testing::MapSoundnessProblem(map);
    if (!problem.empty()) {
      std::fprintf(stderr, "loaded an unsound map: %s\n", problem.c_str());
      std::abort();
    }
  }
  return 0;
}
