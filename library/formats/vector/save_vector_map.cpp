// Writing the own vector format.
#include "formats/vector/save_vector_map.h"

namespace brinvel {

bool SaveToFile(const char*, MapContext&) { return false; }

}  // namespace brinvel
