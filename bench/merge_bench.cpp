// Speed and peak memory of merging two large maps: generates two synthetic
// city maps (once) as a map and its first extension file, then, each in a
// child process, opens the pair through CreateMap (both opens and the merge)
// and times the merge of the two open maps alone.
//   merge_bench [MEGABYTES_PER_MAP=50] [FOLDER=/tmp/lorix_merge_<MB>mb]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "city_map_generator.h"
#include "opening/map_file.h"
#include "opening/merge_maps.h"
#include "opening/open_map.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;  // best of three; the page cache is warm after the first

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

struct Outputs {
  char name[1024], copyright[1024];
  double west, south, east, north;
  int32_t lowest, highest;
  uint8_t projection;
  brinvel::MapInfo info() {
    return {name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection};
  }
};

std::unique_ptr<brinvel::MapContext> OpenAlone(const std::string& path) {
  Outputs out;
  return brinvel::OpenMapFile(path, out.info());
}

// CreateMap of the first file: it opens both and merges the extension in.
double RunCreateMap(const std::string& folder) {
  Outputs out;
  const auto t0 = Clock::now();
  std::unique_ptr<brinvel::MapContext> map = brinvel::CreateMap(folder + "/city.mp", out.info());
  const auto t1 = Clock::now();
  return map ? Seconds(t0, t1) : -1.0;
}

// The merge of two maps that are already open.
double RunMergeOnly(const std::string& folder) {
  std::unique_ptr<brinvel::MapContext> first = OpenAlone(folder + "/city.mp");
  std::unique_ptr<brinvel::MapContext> second = OpenAlone(folder + "/city_ext0.mp");
  if (!first || !second) return -1.0;
  const auto t0 = Clock::now();
  auto merged = std::make_unique<brinvel::MapContext>();
  const bool done = brinvel::MergeMaps(*merged, *first, *second).ok();
  const auto t1 = Clock::now();
  return done ? Seconds(t0, t1) : -1.0;
}

// Runs one measurement in a child process so that its peak memory is its own.
bool Measure(double (*run)(const std::string&), const std::string& folder, double* seconds,
             long* peak) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const double s = run(folder);
    if (write(fds[1], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(5);
    _exit(s < 0 ? 4 : 0);
  }
  close(fds[1]);
  const bool got = read(fds[0], seconds, sizeof *seconds) == static_cast<ssize_t>(sizeof *seconds);
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  *peak = usage.ru_maxrss * 1024L;
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool EnsureMap(const std::string& path, double megabytes, uint64_t seed, double* size) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    std::printf("generating %s (%.0f MB)...\n", path.c_str(), megabytes);
    brinvel::bench::CityMapOptions options;
    options.bytes = static_cast<int64_t>(megabytes * 1e6);
    options.seed = seed;
    if (!brinvel::bench::WriteCityMapFile(path, options)) return false;
    stat(path.c_str(), &st);
  }
  *size = static_cast<double>(st.st_size);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
  const std::string folder =
      argc > 2 ? argv[2] : "/tmp/lorix_merge_" + std::to_string(static_cast<int>(megabytes)) + "mb";
  mkdir(folder.c_str(), 0755);
  double first = 0, second = 0;
  if (!EnsureMap(folder + "/city.mp", megabytes, 1, &first) ||
      !EnsureMap(folder + "/city_ext0.mp", megabytes, 2, &second)) {
    std::fprintf(stderr, "cannot write the maps in %s\n", folder.c_str());
    return 1;
  }
  const double total = first + second;
  std::printf("maps %s/city.mp + city_ext0.mp: %.1f + %.1f MB\n", folder.c_str(), first / 1e6,
              second / 1e6);

  struct Mode {
    const char* name;
    double (*run)(const std::string&);
  } modes[] = {{"CreateMap with merge", RunCreateMap}, {"MergeMaps alone", RunMergeOnly}};
  for (const Mode& mode : modes) {
    double best = -1;
    long peak = 0;
    for (int run = 0; run < kRuns; ++run) {
      double s = 0;
      long runPeak = 0;
      if (!Measure(mode.run, folder, &s, &runPeak)) {
        std::fprintf(stderr, "%s failed\n", mode.name);
        return 1;
      }
      if (best < 0 || s < best) best = s;
      if (runPeak > peak) peak = runPeak;
    }
    std::printf("%-21s %8.3f s  %7.1f MB/s of text  peak %7.1f MB = %.2f x both files\n", mode.name,
                best, total / 1e6 / best, peak / 1e6, peak / total);
  }
  return 0;
}
