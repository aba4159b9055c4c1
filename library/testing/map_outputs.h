// The nine outputs of opening a map, pre-filled with a pattern that shows
// whether and what the library wrote into them.
#pragma once

#include <cstdint>
#include <cstring>

#include "opening/map_info.h"

namespace brinvel::testing {

struct MapOutputs {
  static constexpr uint8_t kTextPattern = 0xAA;
  static constexpr double kNumberPattern = -999;
  static constexpr int32_t kLevelPattern = -999;
  static constexpr uint8_t kProjectionPattern = 0xEE;

  char name[1024];
  char copyright[1024];
  double west = kNumberPattern, south = kNumberPattern, east = kNumberPattern, north = kNumberPattern;
  int32_t lowest = kLevelPattern, highest = kLevelPattern;
  uint8_t projection = kProjectionPattern;

  MapOutputs() {
    std::memset(name, kTextPattern, sizeof name);
    std::memset(copyright, kTextPattern, sizeof copyright);
  }
  MapInfo info() { return {name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection}; }

  // True while the library has written none of the nine.
  bool Untouched() const {
    for (size_t i = 0; i < sizeof name; ++i) {
      if (uint8_t(name[i]) != kTextPattern || uint8_t(copyright[i]) != kTextPattern) return false;
    }
    return west == kNumberPattern && south == kNumberPattern && east == kNumberPattern &&
           north == kNumberPattern && lowest == kLevelPattern && highest == kLevelPattern &&
           projection == kProjectionPattern;
  }
};

}  // namespace brinvel::testing
