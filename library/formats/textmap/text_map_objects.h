// The object pass of the text map reader: every data line becomes one
// object written straight to its final place on the map's grid.
#pragma once

#include <cstdint>
#include <string_view>

#include "context/map_context.h"
#include "context/rc_string.h"
#include "context/type_styles.h"
#include "formats/textmap/object_writer.h"
#include "formats/textmap/text_map_buckets.h"
#include "projection/map_grid.h"

namespace brinvel {

// Reads the image a second time and writes every object into the room that
// the scan pass reserved, then sets every count from what was written.
// Objects are placed on grid, the map's own. Returns the objects refused
// because they did not fit that room, with the reason and the byte offset of
// the first: none whenever the two passes agree, which the shared walk
// guarantees; the guard only keeps a disagreement from writing outside the
// arrays.
RefusedObjects LoadTextMapObjects(MapContext& map, const unsigned char* image, int32_t size, const MapGrid& grid,
                                  TextMapBuckets& buckets);

// Turns one DataN=/OriginN= value into one object of the kind at the level,
// with the section's type, label and (for polygons) description. False when
// the value holds no valid pair (nothing is written) or the object was
// refused.
bool ParseObjectData(ObjectWriter& writer, std::string_view value, ObjectKind kind, int level,
                     const RcString& description, const RcString& label, int32_t type);

}  // namespace brinvel
