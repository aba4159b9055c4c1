// Reading a map in the own vector format from a file image.
#pragma once

#include <cstdint>
#include <string>

#include "context/map_context.h"
#include "context/status.h"
#include "formats/common/byte_source.h"
#include "formats/vector/image_cursor.h"

namespace brinvel {

// Fills a fresh map from an own-format image; refuses any damage, with the
// reason and the byte offset of what was refused (a header word, a count's
// word, the block or string that the image cuts off, a coverage entry, or
// the image's end when it is too short). Refused: an image shorter than its
// header, a wrong magic or check word, a failed size test, a level range
// outside -1..9, negative counts or counts the image cannot hold, a box off
// the earth or a grid without units, a block cut off by the end of the
// image, streams that do not walk out to their counts (no offset: the walk
// is over the map, not the image), or coverage entries that name no
// coverage polygon. Nothing is read outside the image and nothing is
// allocated from a count that the image could not hold.
Status LoadVectorMap(MapContext& map, const unsigned char* image, int32_t size);

// The same from an image of size bytes that source gives in order (an open
// file of that size): large blocks are read straight into the arrays they
// fill, the rest through a window of windowBytes, and the whole image is
// never held. Refused as above; a source that ends before size bytes (a
// file cut while it is read) is refused at the block or string it cuts.
Status LoadVectorMap(MapContext& map, ByteSource& source, int32_t size,
                     size_t windowBytes = ImageCursor::kWindowBytes);

// Reads count words at the cursor into dest; refused when the image ends first.
Status ReadIntBlock(ImageCursor& cursor, int32_t* dest, int32_t count);

// Reads one stored string, or count of them into a label array: every string
// is consumed through its 0x00, keeps at most 1023 bytes, is transformed
// back, and "(null)" becomes empty. Refused when the image ends inside a string.
Status ReadStringBlock(ImageCursor& cursor, std::string& dest);
Status ReadStringBlock(ImageCursor& cursor, RcString* dest, int32_t count);

}  // namespace brinvel
