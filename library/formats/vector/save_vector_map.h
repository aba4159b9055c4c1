// Writing a map in the own vector format.
#pragma once

#include <string>
#include <string_view>

#include "context/map_context.h"
#include "context/status.h"
#include "formats/vector/vector_header.h"

namespace brinvel {

class AtomicFile;

// Worker of the SaveToFile export: the path's extension becomes ".lxv".
// Refused, with the reason and leaving any existing file untouched, when the
// path is empty or longer than 2047 characters after the change, the map is
// inconsistent, the existing file is not a regular file the caller may
// write, or any step of creating, writing, syncing or renaming the file fails.
Status SaveToFile(const std::string& path, const MapContext& map);

// Writes header, name, copyright, LevelScales and the level blocks of levels
// 0..HighestLevel to path, replacing it only after a complete write. A
// HighestLevel outside -1..9, a negative count or a count without its array
// writes nothing and is refused.
Status SaveVectorMap(const MapContext& map, const std::string& path, const VectorMapHeader& header);

// Stores one string (at most 1023 bytes, transformed, with its 0x00), or the
// first count entries of a label array (absent entries as the 0x00 alone).
void WriteStringBlock(AtomicFile& file, std::string_view text);
void WriteStringBlock(AtomicFile& file, const RcString* labels, int32_t count);

}  // namespace brinvel
