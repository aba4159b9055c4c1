// Reading a map in the own vector format from a file image.
#pragma once

#include <cstdint>

#include "context/map_context.h"

namespace brinvel {

// Fills a fresh map from an own-format image; false on any damage.
bool LoadVectorMap(MapContext& map, const unsigned char* image, int32_t size);

}  // namespace brinvel
