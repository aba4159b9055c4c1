// A text map cut into parts for an object pass on several threads: places
// between sections that the scan pass met, each with every write cursor of
// the object pass as it stands there.
//
// The parted walk (ScanTextMapInChunks, LoadTextMapObjectParts) gives the
// map that one walk over the whole text gives because of four invariants:
// 1. A walk depends only on its position and on whether the header was
//    seen. Between sections TextMapWalk keeps nothing else (a section's type
//    and attributes start afresh at its tag), and Run takes just the header
//    flag: a walk started at a place between sections that another walk
//    passed, with that walk's flag, goes on exactly as that walk went on.
// 2. Each chunk's walk of the scan pass ends exactly where the next chunk
//    starts, with the header seen, or the scan falls back to one walk over
//    the whole text. A cut is only guessed behind an end tag; the check in
//    ScanTextMapInChunks makes it a place the whole walk passes, and the
//    object pass starts its parts at those places only.
// 3. Each part writes only in the room the scan counted for it: from the
//    counts before its place (TextPart::from) to those before the next
//    part's. The part's ObjectWriter is the object pass's only way into the
//    map and hands out places in that room alone, so threads never touch
//    the same bytes, and a part that meets other objects than were counted
//    (a text changed between the passes) is refused, never written beyond.
// 4. The pair layout that each walk carries from line to line (PairLayout)
//    is only a cache: pairs read with any layout, or none, give the same
//    values and counts, so every part may start with a fresh one. So is
//    the object pass's label cache: it only shares equal strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "formats/textmap/text_map_buckets.h"

namespace brinvel {

// What the objects before one place take: words and objects per category
// and level, coverage entries per level, and words and objects per priority
// bucket of the area and polyline tables ([level * table count + entry]).
struct PassPoint {
  int32_t words[kCategoryCount][kLevels] = {};
  int32_t counts[kCategoryCount][kLevels] = {};
  int32_t coverage[kLevels] = {};
  std::vector<int32_t> polygonWords, polygonObjects;
  std::vector<int32_t> polylineWords, polylineObjects;

  // The scan pass's running counts in map and buckets.
  static PassPoint Of(const MapContext& map, const TextMapBuckets& buckets);
};

// One part: it starts at position, a place between sections, where the
// walk had seen the header or not, and its objects start at from.
struct TextPart {
  size_t position = 0;
  bool headerSeen = false;
  PassPoint from;
};

// The parts of one text: the scan pass starts one at the first place
// between sections at or behind every partBytes bytes. The first part
// starts at the text's start.
struct TextParts {
  size_t partBytes = 0;  // 0: one part, no places are kept
  std::vector<TextPart> parts;
};

}  // namespace brinvel
