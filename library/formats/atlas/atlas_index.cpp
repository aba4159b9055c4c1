// The atlas address index.
#include "formats/atlas/atlas_index.h"

namespace brinvel {

bool WriteAtlasFile(const MapContext&, const char*) { return false; }

}  // namespace brinvel
