// The style tables and their search.
#include "context/type_styles.h"

namespace brinvel {

TypeStyle PolylineStyles[kPolylineStyleCount] = {};
TypeStyle PolygonStyles[kPolygonStyleCount] = {};
TypeStyle PoiStyles[kPoiStyleCount] = {};

bool FindTypeStyle(const TypeStyle*, int, int32_t, int* index) {
  *index = 0;
  return false;
}
int StyleRowOf(const TypeStyle*, int count, int32_t) { return count - 1; }

}  // namespace brinvel
