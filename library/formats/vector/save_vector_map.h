// Writing a map in the own vector format.
#pragma once

#include "context/map_context.h"

namespace brinvel {

// Worker of the SaveToFile export: the path's extension becomes ".lxv".
bool SaveToFile(const char* path, MapContext& map);

}  // namespace brinvel
