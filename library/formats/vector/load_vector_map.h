// Reading a map in the own vector format from a file image.
#pragma once

#include <cstdint>
#include <string>

#include "context/map_context.h"
#include "formats/vector/image_cursor.h"

namespace brinvel {

// Fills a fresh map from an own-format image; false on any damage: an image
// shorter than its header, a wrong magic or check word, a failed size test,
// a level range outside -1..9, negative counts or counts the image cannot
// hold, a block cut off by the end of the image, streams that do not walk
// out to their counts, or coverage entries that name no coverage polygon.
// Nothing is read outside the image and nothing is allocated from a count
// that the image could not hold.
bool LoadVectorMap(MapContext& map, const unsigned char* image, int32_t size);

// Reads count words at the cursor into dest; false when the image ends first.
bool ReadIntBlock(ImageCursor& cursor, int32_t* dest, int32_t count);

// Reads one stored string, or count of them into a label array: every string
// is consumed through its 0x00, keeps at most 1023 bytes, is transformed
// back, and "(null)" becomes empty. False when the image ends inside a string.
bool ReadStringBlock(ImageCursor& cursor, std::string& dest);
bool ReadStringBlock(ImageCursor& cursor, RcString* dest, int32_t count);

}  // namespace brinvel
