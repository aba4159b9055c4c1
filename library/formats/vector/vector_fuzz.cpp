// Fuzz target of the own vector format reader: any image is refused or
// loads as a sound map, without reading outside it or leaking, and read in
// pieces from a source, as an open file is, it meets the same verdict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "context/map_context.h"
#include "formats/vector/load_vector_map.h"
#include "testing/map_soundness.h"
#include "testing/bytes_source.h"

namespace {

void AbortUnlessSound(const brinvel::MapContext& map, const char* how) {
  const std::string problem = brinvel::testing::MapSoundnessProblem(map);
  if (!problem.empty()) {
    std::fprintf(stderr, "loaded an unsound map (%s): %s\n", how, problem.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  brinvel::MapContext map;
  const brinvel::Status fromMemory = brinvel::LoadVectorMap(map, data, static_cast<int32_t>(size));
  if (fromMemory) AbortUnlessSound(map, "from memory");

  // A window of 1 to 64 bytes, chosen by the last byte, so that blocks and
  // strings cross its edges everywhere.
  const std::vector<unsigned char> bytes(data, data + size);
  brinvel::testing::BytesSource source(bytes);
  const size_t window = size == 0 ? 1 : 1 + data[size - 1] % 64;
  brinvel::MapContext pieces;
  const brinvel::Status fromSource = brinvel::LoadVectorMap(pieces, source, static_cast<int32_t>(size), window);
  if (fromSource.refusal != fromMemory.refusal || fromSource.offset != fromMemory.offset) {
    std::fprintf(stderr, "read in pieces the verdict differs\n");
    std::abort();
  }
  if (fromSource) AbortUnlessSound(pieces, "in pieces");
  return 0;
}
