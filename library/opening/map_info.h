// The nine outputs of CreateMap, written only when a map was opened. None is
// null: the export puts a place of its own for each output its caller left out.
#pragma once

#include <cstdint>

namespace brinvel {

struct MapInfo {
  char* name;       // kTextBufferSize bytes
  char* copyright;  // kTextBufferSize bytes
  double* west;
  double* south;
  double* east;
  double* north;
  int32_t* lowestLevel;
  int32_t* highestLevel;
  uint8_t* projection;
};

}  // namespace brinvel
