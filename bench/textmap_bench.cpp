// Speed and peak memory of opening a large text map: generates a synthetic
// city map (once), then opens it in child processes through CreateMap and
// through LoadTextMap alone, and prints MB/s and peak resident memory.
//   textmap_bench [MEGABYTES=100] [FILE=/tmp/lorix_city_<MB>mb.mp]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "city_map_generator.h"
#include "context/map_context.h"
#include "formats/textmap/scan_text_map.h"
#include "formats/textmap/text_map_objects.h"
#include "opening/open_map.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;  // best of three for speed; the page cache is warm after the first

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Resident memory of this process now, in bytes.
long ResidentBytes() {
  long pages_total = 0, pages_resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
  std::fclose(statm);
  return pages_resident * sysconf(_SC_PAGESIZE);
}

struct Figures {
  double read = 0, scan = 0, objects = 0, total = 0;
  long baseline = 0;
  long objectsLoaded = 0;
};

long CountObjects(const brinvel::MapContext& map) {
  long n = 0;
  for (int level = 0; level < brinvel::kLevels; ++level) {
    n += map.AreaCount[level] + map.DetailCount[level] + map.PolylineCount[level] + map.PoiCount[level];
  }
  return n;
}

Figures RunLoadTextMap(const std::string& path) {
  Figures f;
  f.baseline = ResidentBytes();
  const auto t0 = Clock::now();
  std::vector<unsigned char> image;
  if (!brinvel::ReadMapFile(path, image)) std::exit(3);
  const auto t1 = Clock::now();
  brinvel::MapContext map;
  brinvel::TextMapBuckets buckets;
  brinvel::ScanTextMap(map, image.data(), static_cast<int32_t>(image.size()), buckets);
  const auto t2 = Clock::now();
  brinvel::AllocateLevelArrays(map);
  brinvel::LoadTextMapObjects(map, image.data(), static_cast<int32_t>(image.size()), map.West, map.North, buckets);
  const auto t3 = Clock::now();
  f.read = Seconds(t0, t1);
  f.scan = Seconds(t1, t2);
  f.objects = Seconds(t2, t3);
  f.total = Seconds(t0, t3);
  f.objectsLoaded = CountObjects(map);
  return f;
}

Figures RunCreateMap(const std::string& path) {
  Figures f;
  f.baseline = ResidentBytes();
  char name[1024], copyright[1024];
  double west, south, east, north;
  int32_t lowest, highest;
  uint8_t projection;
  brinvel::MapInfo info{name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection};
  const auto t0 = Clock::now();
  brinvel::MapContext* map = brinvel::CreateMap(path.c_str(), info);
  const auto t1 = Clock::now();
  if (map == nullptr) std::exit(4);
  f.total = Seconds(t0, t1);
  f.objectsLoaded = CountObjects(*map);
  brinvel::CloseMapHandle(map);
  return f;
}

// Runs one open in a child process, so that its peak resident memory is
// its own; returns the figures and the peak in bytes.
bool Measure(Figures (*run)(const std::string&), const std::string& path, Figures* figures, long* peak) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Figures f = run(path);
    if (write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(5);
    _exit(0);
  }
  close(fds[1]);
  const bool got = read(fds[0], figures, sizeof *figures) == static_cast<ssize_t>(sizeof *figures);
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  *peak = usage.ru_maxrss * 1024L;
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 100.0;
  const std::string path = argc > 2 ? argv[2] : "/tmp/lorix_city_" + std::to_string(static_cast<int>(megabytes)) + "mb.mp";
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    std::printf("generating %s (%.0f MB)...\n", path.c_str(), megabytes);
    brinvel::bench::CityMapOptions options;
    options.bytes = static_cast<int64_t>(megabytes * 1e6);
    if (!brinvel::bench::WriteCityMapFile(path, options)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    stat(path.c_str(), &st);
  }
  const double size = static_cast<double>(st.st_size);
  std::printf("map %s: %.1f MB\n", path.c_str(), size / 1e6);

  struct Mode {
    const char* name;
    Figures (*run)(const std::string&);
  } modes[] = {{"CreateMap", RunCreateMap}, {"LoadTextMap", RunLoadTextMap}};
  for (const Mode& mode : modes) {
    Figures best;
    long peak = 0;
    for (int run = 0; run < kRuns; ++run) {
      Figures f;
      long run_peak = 0;
      if (!Measure(mode.run, path, &f, &run_peak)) {
        std::fprintf(stderr, "%s failed\n", mode.name);
        return 1;
      }
      if (run == 0 || f.total < best.total) best = f;
      if (run_peak > peak) peak = run_peak;
    }
    std::printf("%-11s %8.3f s  %7.1f MB/s  peak %7.1f MB = %.2f x file (%.2f x above the %.1f MB before the open)  %ld objects\n",
                mode.name, best.total, size / 1e6 / best.total, peak / 1e6, peak / size,
                (peak - best.baseline) / size, best.baseline / 1e6, best.objectsLoaded);
    if (best.scan > 0) {
      std::printf("            read %.3f s, scan pass %.3f s (%.1f MB/s), allocation and object pass %.3f s (%.1f MB/s)\n",
                  best.read, best.scan, size / 1e6 / best.scan, best.objects, size / 1e6 / best.objects);
    }
  }
  return 0;
}
