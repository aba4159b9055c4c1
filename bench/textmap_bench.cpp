// Speed and peak memory of opening a large text map, in two shapes: a
// synthetic city and a regional road map (generated once under /tmp). Every
// figure comes from fresh processes (this program started again), so that
// each open is the first of its process, as a host's is: the floor (reading
// the file into an ordinary buffer, in 4 KB pages, and one memchr pass), the
// same floor with the buffer in huge pages, CreateMap, the reader's stages
// through the internal calls (on the threads CreateMap uses, and on one),
// and CreateMap in a process that has opened the map before. Prints the
// median and best of each, CreateMap / floor and peak memory.
//   textmap_bench [MEGABYTES=100] [CITY_FILE] [REGION_FILE] [--runs=N] [--shape=city|region]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "city_map_generator.h"
#include "context/map_context.h"
#include "formats/textmap/load_text_map.h"
#include "formats/textmap/scan_text_map.h"
#include "formats/textmap/text_map_buckets.h"
#include "formats/textmap/text_line.h"
#include "formats/textmap/text_map_objects.h"
#include "fresh_process.h"
#include "open_measures.h"
#include "opening/text_map_file.h"

namespace {

using brinvel::bench::Figures;
using brinvel::bench::MapShape;
using brinvel::bench::Samples;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 5;
// The goals these figures are read against.
constexpr double kRatioTarget = 2.5;
constexpr double kPeakTarget = 1.6;
// A floor whose worst run is this many times its best was unsteady: on a
// shared virtual machine a burst of load elsewhere, or fresh pages that cost
// several times more at some moments than at others, and the median of a few
// runs may land on either side.
constexpr double kUnsteadySpread = 2.0;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The reader's stages as LoadTextMap runs them over the file that CreateMap
// opens: each pass reads the file as it goes, through one window.
bool MeasureStages(const std::string& path, int threads, Figures* figures) {
  const int64_t baseline = brinvel::bench::ResidentBytes();
  const auto t0 = Clock::now();
  brinvel::TextMapFile file;
  if (!file.Open(path)) return false;
  brinvel::TextCursor text(file, brinvel::kTextWindowBytes);
  brinvel::MapContext map;
  brinvel::TextMapBuckets buckets;
  brinvel::TextParts parts;
  parts.partBytes = brinvel::PartBytesFor(file.size(), threads);
  std::optional<brinvel::Status> scanned;
  if (parts.partBytes > 0) {
    scanned = brinvel::ScanTextMapInChunks(map, file, brinvel::kTextWindowBytes, buckets, parts, parts.partBytes,
                                           threads);
    if (scanned && !*scanned) return false;
  }
  if (!scanned) brinvel::ScanTextMap(map, text, buckets, &parts);
  const auto t1 = Clock::now();
  brinvel::AllocateLevelArrays(map);
  const auto t2 = Clock::now();
  bool placed = false;
  if (parts.parts.size() > 1) {
    const std::optional<brinvel::Status> loaded = brinvel::LoadTextMapObjectParts(
        map, file, brinvel::kTextWindowBytes, parts, brinvel::GridOf(map), buckets, threads);
    if (!loaded || !*loaded) return false;
    placed = true;
  }
  if (!placed) {
    text.Restart();
    const brinvel::RefusedObjects refused = brinvel::LoadTextMapObjects(map, text, brinvel::GridOf(map), buckets);
    if (refused.count != 0) return false;
  }
  const auto t3 = Clock::now();
  if (file.failed()) return false;
  (*figures)["parts"] = static_cast<double>(parts.parts.size());
  (*figures)["scan_parts"] = scanned ? static_cast<double>(parts.parts.size()) : 1.0;
  (*figures)["threads"] = threads;
  (*figures)["scan"] = Seconds(t0, t1);
  (*figures)["allocation"] = Seconds(t1, t2);
  (*figures)["objects_pass"] = Seconds(t2, t3);
  (*figures)["seconds"] = Seconds(t0, t3);
  (*figures)["objects"] = brinvel::bench::CountObjects(map);
  (*figures)["baseline"] = static_cast<double>(baseline);
  (*figures)["peak"] = static_cast<double>(brinvel::bench::PeakResidentBytes());
  return true;
}

// The child's side: one measurement, its figures on standard output.
int RunChild(std::string_view mode, const std::string& path) {
  Figures figures;
  bool ok = false;
  if (mode == "floor") ok = brinvel::bench::MeasureReadFloor(path, true, &figures);
  else if (mode == "floor-4k") ok = brinvel::bench::MeasureReadFloor(path, false, &figures);
  else if (mode == "createmap") ok = brinvel::bench::MeasureCreateMap(path, false, &figures);
  else if (mode == "createmap-again") ok = brinvel::bench::MeasureCreateMap(path, true, &figures);
  else if (mode == "stages") ok = MeasureStages(path, brinvel::TextPassThreads(), &figures);
  else if (mode == "stages-one-thread") ok = MeasureStages(path, 1, &figures);
  if (!ok) {
    std::fprintf(stderr, "%.*s of %s failed\n", static_cast<int>(mode.size()), mode.data(), path.c_str());
    return 1;
  }
  return brinvel::bench::PrintFigures(figures);
}

struct Measured {
  Samples floor, floor_huge_pages, create, stages, one_thread, again;
};

// One figure line: median, best and worst seconds (the worst shows how
// noisy the run was), MB/s at the median, and the highest peak as a
// multiple of the file when asked.
void PrintRow(const char* label, const Samples& samples, const std::string& name, double size, bool rate, bool peak) {
  const double median = samples.Median(name);
  std::printf("  %-26s %8.3f s %8.3f s %8.3f s", label, median, samples.Lowest(name), samples.Highest(name));
  if (rate && median > 0) std::printf(" %8.0f", size / 1e6 / median);
  else std::printf(" %8s", "");
  if (peak) std::printf("   %5.2f x file", samples.Highest("peak") / size);
  std::printf("\n");
}

bool EnsureMap(const std::string& path, MapShape shape, double megabytes) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return true;
  std::printf("generating %s (%s, %.0f MB)...\n", path.c_str(), brinvel::bench::MapShapeName(shape), megabytes);
  brinvel::bench::CityMapOptions options;
  options.bytes = static_cast<int64_t>(megabytes * 1e6);
  options.shape = shape;
  return brinvel::bench::WriteCityMapFile(path, options);
}

// Runs every mode `runs` times in fresh processes, the order turning each
// round so that a burst of load elsewhere does not always hit the same one.
bool Measure(const std::string& path, int runs, Measured* measured) {
  struct Mode {
    const char* name;
    Samples* samples;
  } modes[] = {{"floor-4k", &measured->floor},
               {"floor", &measured->floor_huge_pages},
               {"createmap", &measured->create},
               {"stages", &measured->stages},
               {"stages-one-thread", &measured->one_thread},
               {"createmap-again", &measured->again}};
  constexpr int kModes = static_cast<int>(std::size(modes));
  for (int run = 0; run < runs; ++run) {
    for (int i = 0; i < kModes; ++i) {
      const Mode& mode = modes[(run + i) % kModes];
      if (!brinvel::bench::WarmPageCache(path)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
      }
      Figures figures;
      if (!brinvel::bench::RunFreshChild({mode.name, path}, &figures)) return false;
      mode.samples->Add(figures);
    }
  }
  return true;
}

struct ShapeSummary {
  std::string name;
  double create_rate, floor_rate, ratio, ratio_best, ratio_huge_pages, peak;
};

bool RunShape(MapShape shape, const std::string& path, double megabytes, int runs, ShapeSummary* summary) {
  if (!EnsureMap(path, shape, megabytes)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  Measured m;
  if (!Measure(path, runs, &m)) return false;
  struct stat st {};
  stat(path.c_str(), &st);
  const double size = static_cast<double>(st.st_size);

  std::printf("\n%s map %s: %.1f MB, %.0f objects, %.0f lines\n", brinvel::bench::MapShapeName(shape), path.c_str(),
              size / 1e6, m.create.Median("objects"), m.floor.Median("lines"));
  if (m.create.Lowest("objects") != m.stages.Highest("objects") || m.create.Highest("objects") != m.stages.Lowest("objects")) {
    std::printf("  warning: CreateMap and the stages loaded different numbers of objects\n");
  }
  std::printf("  %-26s %10s %10s %10s %8s   %s\n", "", "median", "best", "worst", "MB/s", "peak memory");
  PrintRow("floor: read + memchr", m.floor, "seconds", size, true, true);
  PrintRow("  read, 4 KB pages", m.floor, "read", size, true, false);
  PrintRow("  memchr", m.floor, "memchr", size, true, false);
  PrintRow("read in huge pages + memchr", m.floor_huge_pages, "seconds", size, true, false);
  PrintRow("CreateMap, first open", m.create, "seconds", size, true, true);
  PrintRow("stages, first open", m.stages, "seconds", size, true, true);
  PrintRow("  scan pass, reading", m.stages, "scan", size, true, false);
  PrintRow("  allocation", m.stages, "allocation", size, false, false);
  PrintRow("  object pass, reading", m.stages, "objects_pass", size, true, false);
  std::printf("    (scan pass in %.0f parts, object pass in %.0f, on %.0f threads)\n", m.stages.Median("scan_parts"),
              m.stages.Median("parts"), m.stages.Median("threads"));
  PrintRow("stages on one thread", m.one_thread, "seconds", size, true, true);
  PrintRow("  scan pass, reading", m.one_thread, "scan", size, true, false);
  PrintRow("  allocation", m.one_thread, "allocation", size, false, false);
  PrintRow("  object pass, reading", m.one_thread, "objects_pass", size, true, false);
  PrintRow("CreateMap, after one open", m.again, "seconds", size, true, false);

  const double ratio = m.create.Median("seconds") / m.floor.Median("seconds");
  const double ratio_best = m.create.Lowest("seconds") / m.floor.Lowest("seconds");
  const double peak = m.create.Highest("peak") / size;
  const double ratio_huge_pages = m.create.Median("seconds") / m.floor_huge_pages.Median("seconds");
  std::printf("  CreateMap / floor: %.2f x at the median, %.2f x best to best (target at most %.1f x)\n", ratio,
              ratio_best, kRatioTarget);
  std::printf("  CreateMap / read in huge pages + memchr: %.2f x at the median\n", ratio_huge_pages);
  std::printf("  the reader on one thread / floor: %.2f x at the median, %.2f x best to best\n",
              m.one_thread.Median("seconds") / m.floor.Median("seconds"),
              m.one_thread.Lowest("seconds") / m.floor.Lowest("seconds"));
  if (m.floor.Highest("seconds") > kUnsteadySpread * m.floor.Lowest("seconds")) {
    std::printf("  note: the floor was unsteady in this run (best %.3f s, worst %.3f s), so its median may fall on\n"
                "        either side: read the best-to-best ratio beside it\n",
                m.floor.Lowest("seconds"), m.floor.Highest("seconds"));
  }
  std::printf("  peak memory of CreateMap: %.2f x the file, %.2f x above the %.1f MB before the open (target at most %.1f x)\n",
              peak, (m.create.Highest("peak") - m.create.Median("baseline")) / size, m.create.Median("baseline") / 1e6,
              kPeakTarget);
  *summary = {brinvel::bench::MapShapeName(shape), size / 1e6 / m.create.Median("seconds"),
              size / 1e6 / m.floor.Median("seconds"), ratio, ratio_best, ratio_huge_pages, peak};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && argv[1] == brinvel::bench::kFreshChildFlag) return RunChild(argv[2], argv[3]);

  std::vector<std::string> positional;
  int runs = kDefaultRuns;
  std::optional<MapShape> only;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--runs=")) {
      runs = std::atoi(argv[i] + 7);
    } else if (arg.starts_with("--shape=")) {
      only = brinvel::bench::ParseMapShape(arg.substr(8));
      if (!only) {
        std::fprintf(stderr, "unknown shape %s (city or region)\n", argv[i]);
        return 2;
      }
    } else {
      positional.emplace_back(arg);
    }
  }
  if (runs < 1 || positional.size() > 3) {
    std::fprintf(stderr, "usage: %s [MEGABYTES=100] [CITY_FILE] [REGION_FILE] [--runs=N] [--shape=city|region]\n", argv[0]);
    return 2;
  }
  const double megabytes = !positional.empty() ? std::atof(positional[0].c_str()) : 100.0;
  const std::string mb = std::to_string(static_cast<int>(megabytes)) + "mb.mp";
  const std::string city = positional.size() > 1 ? positional[1] : "/tmp/lorix_city_" + mb;
  const std::string region = positional.size() > 2 ? positional[2] : "/tmp/lorix_region_" + mb;

  std::printf("textmap_bench: %d fresh processes per figure, median and best; page cache warm\n", runs);
  std::printf("before: %s\n", brinvel::bench::MachineState().c_str());
  std::vector<ShapeSummary> summaries;
  for (const MapShape shape : {MapShape::City, MapShape::Region}) {
    if (only && *only != shape) continue;
    ShapeSummary summary;
    if (!RunShape(shape, shape == MapShape::City ? city : region, megabytes, runs, &summary)) return 1;
    summaries.push_back(summary);
  }
  std::printf("\nafter: %s\n", brinvel::bench::MachineState().c_str());
  std::printf("summary (the machine is shared: compare the ratios, not MB/s)\n");
  for (const ShapeSummary& s : summaries) {
    std::printf("  %-7s CreateMap %4.0f MB/s, floor %4.0f MB/s, CreateMap / floor %.2f x median, %.2f x best"
                " (%.2f x a read in huge pages), peak %.2f x file\n",
                s.name.c_str(), s.create_rate, s.floor_rate, s.ratio, s.ratio_best, s.ratio_huge_pages, s.peak);
  }
  return 0;
}
