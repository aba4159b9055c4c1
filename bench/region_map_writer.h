// The regional road map shape of the synthetic map generator.
#pragma once

#include "city_map_generator.h"
#include "map_text_output.h"

namespace brinvel::bench {

// Writes a regional road map of about options.bytes (options.shape is not
// read) to sink; the same seed and size give the same bytes.
void GenerateRegionMap(const CityMapOptions& options, const TextSink& sink);

}  // namespace brinvel::bench
