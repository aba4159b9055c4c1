// The floor and CreateMap, timed inside the process that runs them.
#include "open_measures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

#include "context/object_category.h"
#include "opening/open_map.h"

namespace brinvel::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Converts the span between two steady_clock readings to seconds as a double, so the figures can
// hold fractions of a millisecond.
double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The floor reads a file its own way (one uninitialised buffer of the
// file's size, huge pages advised from 8 MB when asked, plain reads), so
// that the yardstick does not move when the library's reading changes.
constexpr size_t kHugeBufferBytes = size_t(8) << 20;
// A 2 MB huge page; the advised range is cut to whole pages of this size lying inside the buffer.
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// Fills *bytes with a regular file's contents and *size with the bytes read. The buffer is sized
// from fstat, so a file that grows meanwhile is read only up to its old size. A file that shrinks
// ends the loop early with true and a smaller *size. Open, stat or read errors give false.
bool ReadWholeFile(const std::string& path, bool huge_pages, std::unique_ptr<unsigned char[]>* bytes, size_t* size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const size_t length = static_cast<size_t>(st.st_size);
  *bytes = std::make_unique_for_overwrite<unsigned char[]>(length == 0 ? 1 : length);
  unsigned char* data = bytes->get();
  if (huge_pages && length >= kHugeBufferBytes) {
    // Rounds the start up and the end down to 2 MB. For example, data at 0x10000300 with 8 MB
    // gives begin 0x10200000 and end 0x10800000, a 6 MB range.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + length) & ~(kHugePage - 1);
    // The madvise result is ignored; the read goes on without huge pages if the advice is refused.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
  size_t got = 0;
  bool ok = true;
  while (got < length) {
    const ssize_t n = ::read(fd, data + got, length - got);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes mean end of file and keep ok true. A negative count other than EINTR is a read
    // error.
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  *size = got;
  return ok;
}

}  // namespace

bool MeasureReadFloor(const std::string& path, bool huge_pages, Figures* figures) {
  // Taken before the buffer exists, so peak minus baseline covers the buffer and the reading.
  const int64_t baseline = ResidentBytes();
  const auto t0 = Clock::now();
  std::unique_ptr<unsigned char[]> bytes;
  size_t size = 0;
  if (!ReadWholeFile(path, huge_pages, &bytes, &size)) return false;
  const auto t1 = Clock::now();
  int64_t lines = 0;
  const unsigned char* at = bytes.get();
  const unsigned char* const end = at + size;
  // Counts newline bytes only, so a last line without '\n' is not counted. An empty file gives 0.
  while (at < end) {
    const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at));
    if (found == nullptr) break;
    ++lines;
    at = static_cast<const unsigned char*>(found) + 1;
  }
  // The peak is read while the buffer is still held.
  const auto t2 = Clock::now();
  (*figures)["read"] = Seconds(t0, t1);
  (*figures)["memchr"] = Seconds(t1, t2);
  (*figures)["seconds"] = Seconds(t0, t2);
  (*figures)["lines"] = static_cast<double>(lines);
  (*figures)["baseline"] = static_cast<double>(baseline);
  (*figures)["peak"] = static_cast<double>(PeakResidentBytes());
  return true;
}

// The MapInfo points at local buffers that CreateMap fills; their values are not used here.
bool MeasureCreateMap(const std::string& path, bool after_one_open, Figures* figures) {
  char name[1024], copyright[1024];
  double west, south, east, north;
  int32_t lowest, highest;
  uint8_t projection;
  const MapInfo info{name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection};
  // The untimed map is a temporary destroyed at the end of this line, so the timed open starts
  // after a full open and close.
  if (after_one_open && !CreateMap(path, info)) return false;
  const int64_t baseline = ResidentBytes();
  const auto t0 = Clock::now();
  std::unique_ptr<MapContext> map = CreateMap(path, info);
  const auto t1 = Clock::now();
  // A failed open still returns only after t1, so nothing is recorded for it.
  if (map == nullptr) return false;
  (*figures)["seconds"] = Seconds(t0, t1);
  (*figures)["objects"] = CountObjects(*map);
  (*figures)["baseline"] = static_cast<double>(baseline);
  (*figures)["peak"] = static_cast<double>(PeakResidentBytes());
  // Released only after the peak is read, so the peak includes the open map.
  map.reset();
  return true;
}

// Sums the count field over every category at levels 0 to kLevels - 1.
double CountObjects(const MapContext& map) {
  double n = 0;
  for (int level = 0; level < kLevels; ++level) {
    for (ObjectCategory category : kAllCategories) n += CategoryAt(map, category, level).count;
  }
  return n;
}

}  // namespace brinvel::bench
