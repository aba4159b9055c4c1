// How the own vector format gives a map back, for comparing a map read from
// a file with the map it was saved from.
#pragma once

#include "formats/vector/vector_format.h"
#include "testing/map_comparison.h"

namespace brinvel::testing {

// Box and centre come back truncated to 0.0000001 degree; names and labels
// are cut at the longest string the format keeps.
inline StoredForm VectorForm() {
  return {.degrees = [](double d) { return DecodeDegrees(EncodeDegrees(d)); }, .longestString = kMaxStoredString};
}

}  // namespace brinvel::testing
