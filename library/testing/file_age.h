// Test helper: makes a file look as old as a case needs, around the day and a
// half after which a save takes a temporary for what a killed save left.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <string>

namespace brinvel::testing {

inline constexpr time_t kOneMinute = 60;
inline constexpr time_t kHours35 = 35 * 3600;
inline constexpr time_t kHours37 = 37 * 3600;
inline constexpr time_t kThreeDays = 3 * 24 * 3600;

// Sets when the entry (not what a link leads to) was last modified to age
// seconds ago; a negative age is in the future.
inline bool MakeOld(const std::string& path, time_t age) {
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - age;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace brinvel::testing
