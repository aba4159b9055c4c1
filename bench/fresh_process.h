// Measuring in fresh processes: a benchmark starts its own program again
// (fork and exec) with a hidden mode argument, so that every measured open is
// the first of a new process, as a host's is, and not a fork of a process
// whose allocator already holds pages. The child prints one line of
// name=value figures, which the parent reads back and collects.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brinvel::bench {

using Figures = std::map<std::string, double>;

// argv[1] of a child run; argv[2] is its mode, the rest its arguments.
inline constexpr std::string_view kFreshChildFlag = "--fresh-child";

// Runs this program again as `program --fresh-child args...` and reads the
// figures it prints. False, with a message on stderr, when it cannot be
// started, fails, or prints no figures.
bool RunFreshChild(const std::vector<std::string>& args, Figures* figures);

// The child's side: prints the figures as one line; returns the exit code.
int PrintFigures(const Figures& figures);

// Resident memory of this process now (VmRSS), and its peak since its exec
// (VmHWM), in bytes; 0 when unknown.
int64_t ResidentBytes();
int64_t PeakResidentBytes();

// Reads a file once, untimed, through a small buffer, so that the page
// cache holds it and every measured open reads from memory.
bool WarmPageCache(const std::string& path);

// The load average and the transparent huge page mode, for the heading of
// a report: figures from a busy machine are read differently.
std::string MachineState();

// The figures of repeated runs, by name.
class Samples {
 public:
  void Add(const Figures& figures);
  bool Has(const std::string& name) const { return values_.contains(name); }
  double Median(const std::string& name) const;
  double Lowest(const std::string& name) const;
  double Highest(const std::string& name) const;

 private:
  std::map<std::string, std::vector<double>> values_;
};

}  // namespace brinvel::bench
