// The Polish text map reader: a scan pass that counts and sizes, then an
// object pass that places every object on the map's grid in priority order.
#pragma once

#include <cstdint>

#include "context/map_context.h"
#include "context/status.h"

namespace brinvel {

// Loads a text map image into a fresh map whose projection is set. What is
// no map text is passed over, so any image loads, unless the object pass
// refused an object for want of the room the scan pass reserved (both
// passes find the same objects, so this is never seen): a refused object
// may leave its room unwritten, and the map is refused with the reason and
// the byte offset of the first such object's value.
Status LoadTextMap(MapContext& map, const unsigned char* image, int32_t size);

}  // namespace brinvel
