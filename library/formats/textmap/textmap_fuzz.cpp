// Fuzz target of the text map reader: any image loads (one without header
// and objects as an empty map that is refused as no map text), the object
// pass writes exactly into the room that the scan pass reserved, the loaded
// streams walk out to their counts, and reading the same bytes in pieces
// through a small window, or placing the objects part by part on two
// threads, gives the same map and the same verdict. AddressSanitizer catches any
// read or write outside the image, the window or the map's arrays.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "context/map_context.h"
#include "formats/textmap/load_text_map.h"
#include "testing/load_check.h"
#include "testing/piece_source.h"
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

  // Pieces and window sizes from the input, so that boundaries fall
  // everywhere: inside tags, keys, values and pairs.
  const size_t piece = size > 0 ? 1 + data[0] % 61 : 1;
  const size_t window = size > 1 ? 1 + data[size - 1] % 97 : 1;
  brinvel::testing::PieceSource source(std::string(reinterpret_cast<const char*>(data), size), piece);
  brinvel::MapContext pieces;
  pieces.Projection = map.Projection;
  const brinvel::Status loaded = brinvel::LoadTextMap(pieces, source, window);
  if (!loaded && loaded.refusal != brinvel::Refusal::kNoMapText) {
    std::fprintf(stderr, "the text read in pieces was refused\n");
    std::abort();
  }
  if (brinvel::testing::DescribeTextMap(pieces) != brinvel::testing::DescribeTextMap(map)) {
    std::fprintf(stderr, "the text read in pieces of %zu through a window of %zu gives another map\n", piece, window);
    std::abort();
  }

  // Objects placed part by part on two threads, the parts' size from the
  // input too: the same map shows that the parts' rooms meet exactly.
  const size_t part_bytes = size > 2 ? 1 + data[1] % 83 : 1;
  brinvel::testing::PieceSource again(std::string(reinterpret_cast<const char*>(data), size), piece);
  brinvel::MapContext parts;
  parts.Projection = map.Projection;
  if (brinvel::LoadTextMap(parts, again, window, part_bytes, 2).refusal != loaded.refusal) {
    std::fprintf(stderr, "the text placed in parts was refused, or not, unlike the text read whole\n");
    std::abort();
  }
  if (brinvel::testing::DescribeTextMap(parts) != brinvel::testing::DescribeTextMap(map)) {
    std::fprintf(stderr, "the text placed in parts of %zu gives another map\n", part_bytes);
    std::abort();
  }
  return 0;
}
