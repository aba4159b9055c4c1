// The front door: opening a map file into a MapContext, and closing it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "context/map_context.h"
#include "opening/map_info.h"

namespace brinvel {

// Reads the file, opens it with the reader its extension names, merges the
// atlas and extension maps, and reports MapInfo. Null when nothing opened;
// then no output is written. Lack of memory while the file itself opens
// raises std::bad_alloc, with no output written and nothing kept; once it is
// open, nothing fails. The caller owns the map; the exports hand it out as a
// handle and take it back in CloseMapHandle.
std::unique_ptr<MapContext> CreateMap(const std::string& path, const MapInfo& info);

// Reads a whole regular file into image with one allocation of exactly its
// size; refused as ReadMapImage is (an image size is a 32-bit count, so a
// file of 2 GiB or more is refused).
Status ReadMapFile(const std::string& path, std::vector<unsigned char>& image);

// The extension text of a path: from the last dot of its file name, dot
// included; empty when the file name has no dot.
std::string MapExtension(const std::string& path);

// Builds a map from a file image with the reader that the extension names,
// and writes info. Null when the extension names no reader, or the reader
// fails (which beeps); then, and when it throws, info is not written.
std::unique_ptr<MapContext> OpenMapImage(int32_t size, const unsigned char* image,
                                         const std::string& extension, const MapInfo& info);

// Writes every output from the map and sets its CurrentLevel to LowestLevel.
void ReportMapInfo(MapContext& map, const MapInfo& info) noexcept;

// The step of CreateMap that folds further map files into the open one;
// returns the map open at its end, which the outputs describe. Never fails.
std::unique_ptr<MapContext> MergeFurtherMaps(std::unique_ptr<MapContext> map, const std::string& path,
                                             const MapInfo& info) noexcept;

// The library's load-time entry: no start-up or shut-down work; 1 always.
int32_t DllEntryPoint(void* instance, uint32_t reason, void* reserved);

}  // namespace brinvel
