// The front door: opening a map file into a MapContext, and closing it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "context/map_context.h"
#include "context/status.h"
#include "opening/map_info.h"

namespace brinvel {

// Reads the file, opens it with the reader its extension names, merges the
// atlas and extension maps, and reports MapInfo. Null when nothing opened
// (as OpenMapFile gives none); then no output is written. Lack of memory
// while the file itself opens raises std::bad_alloc, with no output written
// and nothing kept; once it is open, nothing fails. The caller owns the map; the exports hand it out as a
// handle and take it back in CloseMapHandle.
std::unique_ptr<MapContext> CreateMap(const std::string& path, const MapInfo& info);

// Opens one file with the reader its extension names, and writes info: an
// own-format file is read block by block into the map's arrays, a text map
// (unless it holds the own format's marker) in pieces as its passes go over
// it. Null when the extension names no reader, the file cannot be read, a
// text map file holds no map text (neither the header nor any object), or
// the reader refuses it as damaged (which beeps); then, and when it throws,
// info is not written. refused, when given, is set to why the file's
// reader gave no map (kNoMapText among them), and to none otherwise.
std::unique_ptr<MapContext> OpenMapFile(const std::string& path, const MapInfo& info,
                                        Status* refused = nullptr);

// Writes every output from the map and sets its CurrentLevel to LowestLevel.
void ReportMapInfo(MapContext& map, const MapInfo& info) noexcept;

// The library's load-time entry: no start-up or shut-down work; 1 always.
// The loader of this platform calls no such entry, so nothing calls it; it
// stays as the entry that the library's design names.
int32_t DllEntryPoint(void* instance, uint32_t reason, void* reserved);

}  // namespace brinvel
