// Opening and closing maps.
#include "opening/open_map.h"

namespace brinvel {

MapContext* CreateMap(const char*, const MapInfo&) { return nullptr; }

bool CloseMapHandle(MapContext* map) {
  if (map == nullptr) return false;
  delete map;
  return true;
}

}  // namespace brinvel
