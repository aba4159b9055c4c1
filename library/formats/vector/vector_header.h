// The 160-word header of the own vector format, as the writer fills it.
#pragma once

#include <cstdint>
#include <string_view>

#include "context/map_context.h"
#include "formats/vector/vector_format.h"

namespace brinvel {

struct VectorMapHeader {
  int32_t words[kHeaderWords];
};

// Bytes that one stored string takes in the file: its length cut to 1023,
// plus its terminator.
int32_t StoredStringBytes(std::string_view text);

// Size of a label block: StoredStringBytes summed over the first count
// labels (an absent array counts 1 per entry).
int32_t LabelBytes(const RcString* labels, int32_t count);

// Every header word from the map as it stands (counts of all ten levels).
VectorMapHeader MakeVectorMapHeader(const MapContext& map);

// The check word: sum of the four level-0 word counts, in 32-bit arithmetic.
int32_t VectorCheckWord(const MapContext& map);

}  // namespace brinvel
