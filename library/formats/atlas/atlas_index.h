// The atlas address index: one line per described detail polygon.
#pragma once

#include "context/map_context.h"

namespace brinvel {

// Writes the index beside path (extension ".lxa"); false when anything fails.
bool WriteAtlasFile(const MapContext& map, const char* path);

}  // namespace brinvel
