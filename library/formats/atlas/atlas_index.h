// The atlas address index: one line per described detail polygon.
#pragma once

#include <string>

#include "context/map_context.h"
#include "context/status.h"

namespace brinvel {

// Writes the index beside path (extension ".lxa"); refused, with the reason
// and the old index left in place, when a detail stream is damaged or the
// file cannot be created or written whole.
Status WriteAtlasFile(const MapContext& map, const std::string& path);

}  // namespace brinvel
