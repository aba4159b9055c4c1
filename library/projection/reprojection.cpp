// Re-projection of a whole map.
#include "projection/reprojection.h"

namespace brinvel {

void ReprojectPoint(const MapContext&, double*, double*, int32_t, double, double, double, uint8_t) {}
bool ReprojectMap(MapContext&, int32_t, uint8_t, double, double, double, double, double) {
  return false;
}
bool ChangeProjectionAndPriority(MapContext&, bool, uint8_t, bool) { return false; }

}  // namespace brinvel
