// A deterministic generator of synthetic maps in the Polish text map format,
// for benchmarks, in two shapes: a city (all seven section kinds, many short
// objects and labels) and a regional road map (long polylines and polygons,
// few labels). Three levels, labels in code page 1251, coordinates written as
// real map tools write them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brinvel::bench {

enum class MapShape {
  // Buildings with house numbers, streets, parks and water, POIs: lines of
  // 2 to 60 points, most objects labelled.
  City,
  // Roads, rivers, forests and lakes of 200 to 2,000 points with 5 to 7
  // decimals, few labels and few POIs, as regional road maps are.
  Region,
};

// "city" or "region".
const char* MapShapeName(MapShape shape);
std::optional<MapShape> ParseMapShape(std::string_view name);

struct CityMapOptions {
  int64_t bytes = 100'000'000;  // the map ends with the first section past this size
  uint64_t seed = 1;            // the same shape, seed and size give the same bytes
  MapShape shape = MapShape::City;
};

// Hands the map's text to sink in pieces of up to 64 KB; memory stays small
// whatever the size.
void GenerateCityMap(const CityMapOptions& options, const std::function<void(const char*, size_t)>& sink);

// The whole map in memory (for small sizes).
std::string GenerateCityMapText(const CityMapOptions& options);

// Writes the map to a file, through a temporary file renamed into place so
// that a reader never sees half a map; false when it cannot be written.
bool WriteCityMapFile(const std::string& path, const CityMapOptions& options);

}  // namespace brinvel::bench
