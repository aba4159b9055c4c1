// Writes a synthetic city map: make_city_map OUT.mp [MEGABYTES] [SEED].
#include <cstdio>
#include <cstdlib>

#include "city_map_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.mp [MEGABYTES=100] [SEED=1]\n", argv[0]);
    return 2;
  }
  brinvel::bench::CityMapOptions options;
  if (argc > 2) options.bytes = static_cast<int64_t>(std::atof(argv[2]) * 1e6);
  if (argc > 3) options.seed = std::strtoull(argv[3], nullptr, 10);
  if (!brinvel::bench::WriteCityMapFile(argv[1], options)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
