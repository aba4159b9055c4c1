// Selection and the coverage test.
#include "selection/selection.h"

namespace brinvel {

uint8_t SelectObjectsAt(MapContext&, TBitmap*, int32_t, int32_t, char*) { return 0; }
uint8_t PointInsideCoverage(MapContext&, double, double) { return 2; }

}  // namespace brinvel
