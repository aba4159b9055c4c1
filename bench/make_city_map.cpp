// Writes a synthetic map: make_city_map [--shape=city|region] OUT.mp [MEGABYTES] [SEED].
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "city_map_generator.h"

int main(int argc, char** argv) {
  brinvel::bench::CityMapOptions options;
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--shape=")) {
      // substr(8) drops the "--shape=" prefix; the match is exact and case-sensitive.
      const auto shape = brinvel::bench::ParseMapShape(arg.substr(8));
      if (!shape) {
        std::fprintf(stderr, "unknown shape %s (city or region)\n", argv[i]);
        return 2;
      }
      options.shape = *shape;
    } else {
      // Every other argument, including unknown options, counts as positional.
      positional.push_back(argv[i]);
    }
  }
  if (positional.empty() || positional.size() > 3) {
    std::fprintf(stderr, "usage: %s [--shape=city|region] OUT.mp [MEGABYTES=100] [SEED=1]\n", argv[0]);
    return 2;
  }
  // Megabytes may be fractional: 2.5 gives 2500000 bytes. Non-numeric text gives 0.
  if (positional.size() > 1) options.bytes = static_cast<int64_t>(std::atof(positional[1]) * 1e6);
  // The seed is read in base 10.
  if (positional.size() > 2) options.seed = std::strtoull(positional[2], nullptr, 10);
  if (!brinvel::bench::WriteCityMapFile(positional[0], options)) {
    std::fprintf(stderr, "cannot write %s\n", positional[0]);
    return 1;
  }
  return 0;
}
