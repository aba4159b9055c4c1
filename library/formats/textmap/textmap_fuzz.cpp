// Fuzz target of the text map reader: any image loads, the object pass
// writes exactly into the room that the scan pass reserved, and the loaded
// streams walk out to their counts. AddressSanitizer catches any read or
// write outside the image or the map's arrays.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "context/map_context.h"
#include "testing/load_check.h"
#include "projection/projection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) return 0;
  brinvel::MapContext map;
  // Both projections: the Mercator grid takes its own path per point.
  map.Projection = (size & 1) ? brinvel::MercatorProjection : brinvel::PlainProjection;
  const std::string disagreement = brinvel::testing::LoadAndCheckAgreement(map, data, static_cast<int32_t>(size));
  if (!disagreement.empty()) {
    std::fprintf(stderr, "passes disagree: %s\n", disagreement.c_str());
    std::abort();
  }
  if (!brinvel::BuildDisplayRecords(map)) {
    std::fprintf(stderr, "loaded streams do not walk out to their counts\n");
    std::abort();
  }
  return 0;
}
