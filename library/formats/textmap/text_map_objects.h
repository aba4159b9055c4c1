// The object pass of the text map reader: every data line becomes one
// object written straight to its final place on the map's grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "context/map_context.h"
#include "context/rc_string.h"
#include "context/type_styles.h"
#include "formats/textmap/object_writer.h"
#include "formats/textmap/pair_layout.h"
#include "formats/textmap/text_line.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_parts.h"
#include "formats/textmap/text_source.h"
#include "projection/map_grid.h"

namespace brinvel {

// Reads the image a second time and writes every object into the room that
// the scan pass reserved, then sets every count from what was written.
// Objects are placed on grid, the map's own. Returns the objects refused
// because they did not fit that room, with the reason and the byte offset of
// the first, or, when none was refused but some room was left unwritten,
// kReservationNotFilled: neither happens when both passes read the same
// text, which the shared walk guarantees; the guard keeps a text that
// changed between two reads of a source from writing outside the arrays or
// leaving holes in them.
RefusedObjects LoadTextMapObjects(MapContext& map, const unsigned char* image, int32_t size, const MapGrid& grid,
                                  const TextMapBuckets& buckets);
// The same over a text read through cursor.
RefusedObjects LoadTextMapObjects(MapContext& map, TextCursor& text, const MapGrid& grid,
                                  const TextMapBuckets& buckets);

// The same over a text that the scan pass cut into parts, each part walked
// on one of up to threads threads by its own reader of source (through a
// window of window bytes), into the room the scan pass counted for it. The
// result is the same map. Refused as above, and with kReadFailed when a
// read failed; none when source gives no readers of its own.
std::optional<Status> LoadTextMapObjectParts(MapContext& map, const TextSource& source, size_t window,
                                             const TextParts& parts, const MapGrid& grid,
                                             const TextMapBuckets& buckets, int threads);

// Turns one DataN=/OriginN= value, which starts at byte offset of the text,
// into one object of the kind at the level, with the section's type, label
// and (for polygons) description, written into the place writer hands out
// in its room. False when the value holds no valid pair (nothing is
// written) or the object was refused. layout carries the layout of the
// pairs read last from one line to the next.
bool ParseObjectData(ObjectWriter& writer, std::string_view value, PairLayout& layout, ObjectKind kind, int level,
                     const RcString& description, const RcString& label, int32_t type, size_t offset);

}  // namespace brinvel
