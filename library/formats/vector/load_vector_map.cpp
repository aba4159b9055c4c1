// The own vector format reader.
#include "formats/vector/load_vector_map.h"

namespace brinvel {

bool LoadVectorMap(MapContext&, const unsigned char*, int32_t) { return false; }

}  // namespace brinvel
