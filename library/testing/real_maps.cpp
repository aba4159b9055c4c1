// Where the real maps are.
#include "testing/real_maps.h"

namespace brinvel::testing {

std::filesystem::path RealMapsFolder() { return LORIX_TESTDATA_DIR; }

std::filesystem::path RealMap(const std::string& name) { return RealMapsFolder() / name; }

// cmake/LorixTargets.cmake matches these words.
std::string RealMapsAbsent(const std::filesystem::path& path) { return "real maps absent: " + path.string(); }

}  // namespace brinvel::testing
