// The Polish text map reader: a scan pass that counts and sizes, then an
// object pass that places every object on the map's grid in priority order.
#pragma once

#include <cstdint>

#include "context/map_context.h"

namespace brinvel {

// Loads a text map image into a fresh map whose projection is set.
bool LoadTextMap(MapContext& map, const unsigned char* image, int32_t size);

}  // namespace brinvel
