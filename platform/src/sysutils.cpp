// Path helpers on '/' paths and folder enumeration.
#include "platform/sysutils.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace {

// Index of the last dot of the last path component, or npos.
size_t ExtensionDot(const std::string& path) {
  const size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return std::string::npos;
  return dot;
}

}  // namespace

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t dot = ExtensionDot(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string ExtractFilePath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = ExtensionDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ExtractFileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace platform {

std::vector<std::string> ListFolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  // Closed on every way out, also when a name cannot be stored for lack of memory.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()),
                                                closedir);
  if (!dir) return names;
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  while (dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    bool isFile = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // Links and file systems without types: ask what the entry leads to.
      struct stat st;
      isFile = ::stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (isFile) names.push_back(name);
  }
  return names;
}

}  // namespace platform
