// A deterministic generator of synthetic city maps in the Polish text map
// format, for benchmarks: all seven section kinds, three levels, labels in
// code page 1251, coordinates written as real map tools write them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace brinvel::bench {

struct CityMapOptions {
  int64_t bytes = 100'000'000;  // the map ends with the first section past this size
  uint64_t seed = 1;            // the same seed and size give the same bytes
};

// Hands the map's text to sink in pieces of up to 64 KB; memory stays small
// whatever the size.
void GenerateCityMap(const CityMapOptions& options, const std::function<void(const char*, size_t)>& sink);

// The whole map in memory (for small sizes).
std::string GenerateCityMapText(const CityMapOptions& options);

// Writes the map to a file; false when the file cannot be written.
bool WriteCityMapFile(const std::string& path, const CityMapOptions& options);

}  // namespace brinvel::bench
