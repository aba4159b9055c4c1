// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the object goes, so that no run leaves folders
// behind. It needs nothing of the library, so that the export tests, which
// link only the shared library, use it too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brinvel::testing {

class TempFolder {
 public:
  // Made under TMPDIR (else /tmp) as lorix-<tag>-XXXXXX; throws when the
  // folder cannot be made, which fails the test that asked for it.
  explicit TempFolder(const std::string& tag = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Names of the entries directly in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace brinvel::testing
