// Construction, allocation and destruction of a MapContext.
#include "context/map_context.h"

#include "platform/graphics.h"

namespace brinvel {

MapContext::MapContext() = default;
MapContext::~MapContext() = default;

void AllocateLevelArrays(MapContext&) {}
bool BuildDisplayRecords(MapContext&) { return false; }

}  // namespace brinvel
