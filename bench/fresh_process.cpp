// Starting a benchmark's own program in a fresh process and reading back
// its figures; the small process facts the benchmarks report.
#include "fresh_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace brinvel::bench {
namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes.
int64_t StatusKilobytes(const char* name) {
  // /proc/self/status is read again on every call, so each value is current.
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(name);
  while (std::getline(status, line)) {
    // The name must be followed directly by ':', so a longer field that starts with the same
    // letters does not match. atoll skips the spaces and stops at " kB": "VmRSS:   12345 kB" gives
    // 12641280.
    if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':') {
      return std::atoll(line.c_str() + length + 1) * 1024;
    }
  }
  // 0 when the file cannot be read or the field is absent.
  return 0;
}

// Empty when the file cannot be opened.
std::string FirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

bool RunFreshChild(const std::vector<std::string>& args, Figures* figures) {
  figures->clear();
  int fds[2];
  // O_CLOEXEC closes both ends in the exec'd child, except the copy dup2 puts on stdout, so the
  // parent's read reaches EOF once the child exits.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  // Nothing buffered may be written twice once the child has its copy.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  // Child side: stdout is redirected into the pipe's write end before the exec.
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    // argv[0] is "fresh-child", argv[1] the flag, and the caller's args follow.
    std::vector<std::string> words = {"fresh-child", std::string(kFreshChildFlag)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  ::close(fds[1]);
  std::string output;
  char buffer[4096];
  // Reads until EOF or an error, retrying reads interrupted by a signal.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  // Retries waitpid if it is interrupted, so status always belongs to the finished child.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal death or any nonzero exit counts as failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "fresh process (%s) failed with status %d\n", args.empty() ? "" : args[0].c_str(), status);
    return false;
  }
  std::istringstream words(output);
  std::string word;
  // Only whitespace-separated tokens containing '=' count: "seconds=0.25" gives figures["seconds"]
  // = 0.25. A repeated name keeps its last value, and a non-numeric value becomes 0.
  while (words >> word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    (*figures)[word.substr(0, equals)] = std::strtod(word.c_str() + equals + 1, nullptr);
  }
  if (figures->empty()) {
    std::fprintf(stderr, "fresh process (%s) printed no figures\n", args.empty() ? "" : args[0].c_str());
    return false;
  }
  return true;
}

int PrintFigures(const Figures& figures) {
  // %.17g prints each double with enough digits that strtod in the parent reads back the same
  // value.
  for (const auto& [name, value] : figures) std::printf("%s=%.17g ", name.c_str(), value);
  std::printf("\n");
  // A failed flush gives exit code 1, which RunFreshChild reports as a failure.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int64_t ResidentBytes() { return StatusKilobytes("VmRSS"); }
int64_t PeakResidentBytes() { return StatusKilobytes("VmHWM"); }

bool WarmPageCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A static 1 MiB buffer, kept off the stack and shared by all calls.
  static char buffer[1 << 20];
  ssize_t n = 0;
  // Loops while bytes arrive or a read is interrupted; n is 0 only after a clean EOF.
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
  }
  ::close(fd);
  return n == 0;
}

std::string MachineState() {
  std::istringstream load(FirstLine("/proc/loadavg"));
  std::string one, five, fifteen;
  load >> one >> five >> fifteen;
  std::string pages = FirstLine("/sys/kernel/mm/transparent_hugepage/enabled");
  // The kernel marks the active mode in brackets: "always [madvise] never" becomes "madvise".
  const size_t open = pages.find('['), close = pages.find(']');
  if (open != std::string::npos && close != std::string::npos && close > open) pages = pages.substr(open + 1, close - open - 1);
  return "load average " + one + " " + five + " " + fifteen + " on " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) +
         " cores, transparent huge pages " + (pages.empty() ? "unknown" : pages);
}

void Samples::Add(const Figures& figures) {
  // Each value is appended under its name, so a name missing from some runs has fewer samples.
  for (const auto& [name, value] : figures) values_[name].push_back(value);
}

double Samples::Median(const std::string& name) const {
  const auto found = values_.find(name);
  // 0 for a name never added.
  if (found == values_.end() || found->second.empty()) return 0;
  std::vector<double> sorted = found->second;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  // {3,1,2,4} sorts to 1,2,3,4; the middle index is 2, so the result is (2+3)/2 = 2.5.
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::Lowest(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end() || found->second.empty()) return 0;
  return *std::min_element(found->second.begin(), found->second.end());
}

double Samples::Highest(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end() || found->second.empty()) return 0;
  return *std::max_element(found->second.begin(), found->second.end());
}

}  // namespace brinvel::bench
