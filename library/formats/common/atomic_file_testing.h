// Test support of the save tests: one save in a call, the file systems the
// saves are tried on, and what lies in a folder.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/common/atomic_file.h"
#include "testing/file_age.h"
#include "testing/file_system_shim.h"

namespace brinvel::testing {

inline Status Save(const std::string& target, const std::string& text) {
  AtomicFile file(target);
  if (Status created = file.Create(); !created) return created;
  file.Write(text.data(), text.size());
  return file.Commit();
}

// The kinds of file system a save meets: a local one with unnamed files, one
// without them (a network file system, an older kernel), and two such network
// mounts whose locks hold on one machine only or that have none.
struct FileSystemKind {
  const char* what;
  bool refuseUnnamedFiles;
  Locks locks;
};
inline constexpr FileSystemKind kFileSystemKinds[] = {
    {"unnamed temporaries", false, Locks::kLocal},
    {"named temporaries", true, Locks::kLocal},
    {"named temporaries, locks that lock nothing", true, Locks::kLockNothing},
    {"named temporaries, no locks", true, Locks::kNone},
};

inline std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The entries of a folder that are saves' temporaries.
inline std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> names = Entries(folder);
  std::erase_if(names, [](const std::string& n) { return !n.ends_with(".saving"); });
  return names;
}

inline mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

}  // namespace brinvel::testing
