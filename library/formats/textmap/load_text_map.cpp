// The load driver of the text map reader.
#include "formats/textmap/load_text_map.h"

namespace brinvel {

bool LoadTextMap(MapContext&, const unsigned char*, int32_t) { return false; }

}  // namespace brinvel
