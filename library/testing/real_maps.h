// The real third-party maps of the shared test data folder. Tests that read
// them skip when a map is absent, with words that ctest recognises: each
// test binary runs such tests in a ctest entry of their own, reported as
// skipped, and fails its main entry if one of them shows up there.
#pragma once

#include <filesystem>
#include <string>

namespace brinvel::testing {

// The folder (LORIX_TESTDATA_DIR of the build).
std::filesystem::path RealMapsFolder();
// The real map of that name in the folder.
std::filesystem::path RealMap(const std::string& name);

// The message of a test skipped because path (a real map or the folder) is
// absent: GTEST_SKIP() << RealMapsAbsent(path).
std::string RealMapsAbsent(const std::filesystem::path& path);

}  // namespace brinvel::testing
