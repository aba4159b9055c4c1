// The Polish text map reader: a scan pass that counts and sizes, then an
// object pass that places every object on the map's grid in priority order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "context/map_context.h"
#include "context/status.h"
#include "formats/textmap/text_line.h"
#include "formats/textmap/text_source.h"

namespace brinvel {

// Loads a text map image into a fresh map whose projection is set. What is
// no map text is passed over, so any image loads, but:
// - a text in which the reader found neither the "[IMG ID]" header nor any
//   object it placed (an empty file, random bytes, a text of another kind)
//   is refused as kNoMapText; the map is then a whole map without objects.
//   A header alone makes an empty map, and is not refused.
// - the map is refused when the object pass refused an object for want of
//   the room the scan pass reserved (both passes find the same objects, so
//   this is never seen): a refused object may leave its room unwritten, and
//   the refusal holds the reason and the byte offset of the first such
//   object's value.
Status LoadTextMap(MapContext& map, const unsigned char* image, int32_t size);

// The same for a text that is not held in memory: each pass reads the
// source from its first byte through a window of a few hundred kilobytes,
// so that the walk meets every byte while it is still in the processor's
// cache and no buffer of the text's size is filled (only a single value
// longer than the window widens it). Refused besides when a read fails
// (kReadFailed, at the bytes read before), and when the text changed between
// the two reads so that the object pass does not fill the room the scan pass
// reserved (one of the reservation refusals): a changed text never gives a
// map with holes or writes outside its arrays.
// window is the window's first size.
// Where the source gives readers of its own and part_bytes is not 0, the
// text is cut into parts of about part_bytes bytes (at places between
// sections; at most kMostTextParts), and both passes walk the parts on up to
// threads threads at once; the map is the same.
Status LoadTextMap(MapContext& map, TextSource& source, size_t window = kTextWindowBytes, size_t part_bytes = 0,
                   int threads = 1);

// Texts smaller than this are walked whole: a thread costs more than it saves.
constexpr size_t kSmallestPartedText = size_t(8) << 20;
// A text is cut into at most this many parts.
constexpr size_t kMostTextParts = 16;
// More threads than this gain little: the walk's reading and the fresh
// pages of the map's arrays set the pace.
constexpr int kMostTextPassThreads = 4;

// The part size for a text of size bytes walked by threads threads: 0
// (walked whole) for small texts or one thread.
size_t PartBytesFor(size_t size, int threads);
// The threads the passes over a large text map use on this machine.
int TextPassThreads();

}  // namespace brinvel
