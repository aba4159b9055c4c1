// Speed of the own vector format on a synthetic 100 MB-class map: saving
// (SaveToFile, including the sync to disk), loading from a memory image
// (LoadVectorMap) and opening the file (CreateMap: read, load, report), the
// last both in this process, which has opened the map before, and as the
// first open of a fresh process (this program started again), as a host's
// is, beside the floor of reading the file and one memchr pass.
// Prints MB/s for each; the targets are 500 MB/s saving and 1 GB/s opening.
//   vector_bench [FOLDER=temp] [ROUNDS=5]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "context/map_context.h"
#include "formats/vector/load_vector_map.h"
#include "formats/vector/save_vector_map.h"
#include "fresh_process.h"
#include "open_measures.h"
#include "opening/map_file.h"
#include "opening/open_map.h"

namespace {

using brinvel::MapContext;
using Clock = std::chrono::steady_clock;

// Objects per level of the synthetic map; about 100 MB saved at the default.
struct Shape {
  int polylines = 120000;
  int areas = 40000;
  int details = 30000;
  int pois = 60000;
  // Polylines and areas take this many vertices per record; in SyntheticMap detail polygons always
  // take 6 and POIs 1, whatever it says.
  int vertices = 24;
  // Every level gets the same object counts, so the map holds levels times each count.
  int levels = 3;
};

// Sets the stream's word and object counts and allocates the stream, then writes each record as a
// header of type, vertex count, a zero word and a bounding box, followed by the vertex pairs.
void FillStream(brinvel::WordArray& stream, int32_t& words, int32_t& count, int objects,
                int vertices, int32_t type, uint32_t seed) {
  // POIs take a 9-word record; the rest take 7 header words plus two per vertex. At 24 vertices
  // that is 55 words, so 120000 polylines fill 6,600,000 words.
  const int recordWords = vertices == 1 ? 9 : 7 + 2 * vertices;
  words = objects * recordWords;
  count = objects;
  stream.reset(new int32_t[size_t(words)]);
  int32_t* w = stream.get();
  for (int i = 0; i < objects; ++i, w += recordWords) {
    // A linear congruential step. Each stream starts from its own seed, so streams and levels get
    // different positions.
    seed = seed * 1103515245u + 12345u;
    // The shifts keep x0 below 2^28 and y0 below 2^29, so adding 1000 per vertex stays inside
    // int32_t.
    const int32_t x0 = int32_t(seed >> 4), y0 = int32_t(seed >> 3);
    // Types cycle through three consecutive codes starting at the given one.
    w[0] = type + i % 3;
    w[1] = vertices;
    w[2] = 0;
    w[3] = x0, w[4] = y0, w[5] = x0 + 1000 * vertices, w[6] = y0 + 1000 * vertices;
    // Vertices step 1000 units in x and y along a diagonal from (x0, y0), so the box in words 3 to
    // 6 encloses them all.
    for (int v = 0; v < vertices; ++v) w[7 + 2 * v] = x0 + 1000 * v, w[8 + 2 * v] = y0 + 1000 * v;
  }
}

// Allocates one label per object. Only every third one is assigned; the rest stay
// default-constructed.
void FillLabels(brinvel::LabelArray& labels, int count, const char* stem) {
  labels.reset(new brinvel::RcString[size_t(count)]);
  // One object in three carries a label, as in typical road maps.
  for (int i = 0; i < count; i += 3) labels[i] = std::string(stem) + std::to_string(i);
}

std::unique_ptr<MapContext> SyntheticMap(const Shape& s) {
  auto map = std::make_unique<MapContext>();
  map->Name = "Synthetic benchmark map";
  map->Copyright = "Lorix";
  map->West = 37.0, map->East = 38.0, map->South = 55.0, map->North = 56.0;
  map->CentreLon = 37.5, map->CentreLat = 55.5;
  map->UnitsPerDegree = 2147483647;
  map->LevelCount = s.levels;
  map->LowestLevel = 0;
  map->HighestLevel = s.levels - 1;
  // The seed offsets grow with the level, so the levels hold the same counts but not the same
  // positions.
  for (int l = 0; l < s.levels; ++l) {
    FillStream(map->PolylineStream[l], map->PolylineWords[l], map->PolylineCount[l], s.polylines,
               s.vertices, 0x01, 1u + l);
    FillStream(map->AreaStream[l], map->AreaWords[l], map->AreaCount[l], s.areas, s.vertices,
               0x4e, 7u + l);
    FillStream(map->DetailStream[l], map->DetailWords[l], map->DetailCount[l], s.details, 6, 0x13,
               11u + l);
    // One vertex per object makes FillStream use the 9-word POI record.
    FillStream(map->PoiStream[l], map->PoiWords[l], map->PoiCount[l], s.pois, 1, 0x2a00, 13u + l);
    FillLabels(map->PolylineLabels[l], s.polylines, "\xd3\xeb\xe8\xf6\xe0 ");
    FillLabels(map->AreaLabels[l], s.areas, "Area ");
    FillLabels(map->DetailLabels[l], s.details, "");
    FillLabels(map->DetailDescriptions[l], s.details, "\xf3\xeb. ");
    FillLabels(map->PoiLabels[l], s.pois, "Poi ");
  }
  return map;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes. It is the highest
// resident set over the whole process, not only the last round.
long PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The child's side: one measurement of the file, its figures on standard output.
int RunChild(std::string_view mode, const std::string& path) {
  brinvel::bench::Figures figures;
  bool ok = false;
  // Only three modes are known here. Any other mode leaves ok false, and the child exits with 1.
  if (mode == "floor") ok = brinvel::bench::MeasureReadFloor(path, true, &figures);
  else if (mode == "floor-4k") ok = brinvel::bench::MeasureReadFloor(path, false, &figures);
  else if (mode == "createmap") ok = brinvel::bench::MeasureCreateMap(path, false, &figures);
  if (!ok) {
    std::fprintf(stderr, "%.*s of %s failed\n", static_cast<int>(mode.size()), mode.data(), path.c_str());
    return 1;
  }
  return brinvel::bench::PrintFigures(figures);
}

}  // namespace

int main(int argc, char** argv) {
  // A fresh child is this program started again with the flag, a mode and the path. It measures
  // and exits before any map is built.
  if (argc >= 4 && argv[1] == brinvel::bench::kFreshChildFlag) return RunChild(argv[2], argv[3]);
  const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
  // A non-numeric or non-positive count becomes 1 round.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  // The process id in the name keeps two runs in the same folder from sharing one file.
  const std::string path = folder + "/lorix_vector_bench_" + std::to_string(::getpid()) + ".lxv";

  // Built once and kept for the whole run. Each round saves it again over the same path.
  auto map = SyntheticMap(Shape{});
  // Starting far above any real time lets the first round set each best.
  double saveBest = 1e9, loadBest = 1e9, openBest = 1e9;
  size_t bytes = 0;
  brinvel::bench::Samples freshOpen, freshFloor, freshFloorSmallPages;
  for (int r = 0; r < rounds; ++r) {
    auto t = Clock::now();
    if (!brinvel::SaveToFile(path.c_str(), *map)) {
      std::fprintf(stderr, "saving to %s failed\n", path.c_str());
      return 1;
    }
    saveBest = std::min(saveBest, Seconds(t));

    // The whole file in memory, untimed, for the reader's own speed.
    std::vector<unsigned char> image;
    brinvel::MapFile file;
    if (file.Open(path)) {
      image.resize(file.size());
      // Shrinking to the count Read returns leaves a short read smaller than the file. An empty
      // image or a failed file stops the run.
      image.resize(file.Read(image.data(), image.size()));
    }
    if (image.empty() || file.failed()) {
      std::fprintf(stderr, "reading %s failed\n", path.c_str());
      return 1;
    }
    bytes = image.size();
    t = Clock::now();
    {
      // Scoped so the loaded map is destroyed before the timer is read: freeing it counts in the
      // load time.
      MapContext loaded;
      if (!brinvel::LoadVectorMap(loaded, image.data(), int32_t(image.size()))) {
        std::fprintf(stderr, "loading failed\n");
        return 1;
      }
    }
    loadBest = std::min(loadBest, Seconds(t));
    // Releases the image's memory before the open.
    image = {};

    char name[1024], copyright[1024];
    double west, south, east, north;
    int32_t lowest, highest;
    uint8_t projection;
    const brinvel::MapInfo info{name, copyright, &west, &south, &east, &north, &lowest, &highest,
                                &projection};
    t = Clock::now();
    std::unique_ptr<MapContext> opened = brinvel::CreateMap(path, info);
    // Read before the null check, so the time is taken even for a failed open, which then ends the
    // run.
    openBest = std::min(openBest, Seconds(t));
    if (!opened) {
      std::fprintf(stderr, "opening failed\n");
      return 1;
    }
    // Freed here, so the fresh children run while this process holds only the synthetic map.
    opened.reset();

    // The same file opened by fresh processes, the order turning each round.
    const struct {
      const char* mode;
      brinvel::bench::Samples* samples;
    } fresh[] = {{"createmap", &freshOpen}, {"floor", &freshFloor}, {"floor-4k", &freshFloorSmallPages}};
    for (size_t i = 0; i < std::size(fresh); ++i) {
      // The order rotates with the round: round 0 runs createmap first, round 1 starts at floor,
      // and round 2 starts at floor-4k.
      const auto& next = fresh[(i + size_t(r)) % std::size(fresh)];
      brinvel::bench::Figures figures;
      // A failure to warm the cache is reported, and the child still runs.
      if (!brinvel::bench::WarmPageCache(path)) std::fprintf(stderr, "cannot read %s\n", path.c_str());
      if (!brinvel::bench::RunFreshChild({next.mode, path}, &figures)) {
        // The saved file is removed before exiting, as it is after the last round.
        std::filesystem::remove(path);
        return 1;
      }
      next.samples->Add(figures);
    }
  }
  std::filesystem::remove(path);

  // Uses the size of the last round's image, which every MB/s figure below divides.
  const double mb = double(bytes) / 1e6;
  std::printf("vector format, %.1f MB map, best of %d rounds\n", mb, rounds);
  std::printf("  SaveToFile (written, synced, renamed): %7.1f ms  %7.0f MB/s  (target 500)\n",
              saveBest * 1e3, mb / saveBest);
  std::printf("  LoadVectorMap from memory:            %7.1f ms  %7.0f MB/s\n", loadBest * 1e3,
              mb / loadBest);
  std::printf("  CreateMap of the file, warm process:  %7.1f ms  %7.0f MB/s  (target 1000)\n",
              openBest * 1e3, mb / openBest);
  std::printf("  fresh processes, median (best) of %d:\n", rounds);
  // Median and best come from the fresh children. The peak is the highest any child reported, as a
  // multiple of the file size.
  std::printf("    CreateMap, first open:              %7.1f ms  %7.0f MB/s  (best %.1f ms, %.0f MB/s; target 1000)"
              "  peak %.2f x file\n",
              freshOpen.Median("seconds") * 1e3, mb / freshOpen.Median("seconds"), freshOpen.Lowest("seconds") * 1e3,
              mb / freshOpen.Lowest("seconds"), freshOpen.Highest("peak") / double(bytes));
  std::printf("    floor: read + memchr:               %7.1f ms  %7.0f MB/s  (best %.1f ms, %.0f MB/s)\n",
              freshFloor.Median("seconds") * 1e3, mb / freshFloor.Median("seconds"), freshFloor.Lowest("seconds") * 1e3,
              mb / freshFloor.Lowest("seconds"));
  std::printf("    floor in 4 KB pages:                %7.1f ms  %7.0f MB/s  (best %.1f ms, %.0f MB/s)\n",
              freshFloorSmallPages.Median("seconds") * 1e3, mb / freshFloorSmallPages.Median("seconds"),
              freshFloorSmallPages.Lowest("seconds") * 1e3, mb / freshFloorSmallPages.Lowest("seconds"));
  std::printf("    CreateMap / floor:                  %7.2f x at the median, %.2f x best to best, %.2f x in 4 KB pages\n",
              freshOpen.Median("seconds") / freshFloor.Median("seconds"),
              freshOpen.Lowest("seconds") / freshFloor.Lowest("seconds"),
              freshOpen.Median("seconds") / freshFloorSmallPages.Median("seconds"));
  std::printf("  peak resident memory: %ld MB\n", PeakRssMb());
  return 0;
}
