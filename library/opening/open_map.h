// The front door: opening a map file into a MapContext, and closing it.
#pragma once

#include "context/map_context.h"
#include "opening/map_info.h"

namespace brinvel {

// Reads the file, opens it with the reader its extension names, merges the
// atlas and extension maps, and reports MapInfo. Null when nothing opened.
MapContext* CreateMap(const char* path, const MapInfo& info);

// Destroys a map; false for null.
bool CloseMapHandle(MapContext* map);

}  // namespace brinvel
