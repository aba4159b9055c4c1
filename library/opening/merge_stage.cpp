// The merge stage of CreateMap: further map files of the atlas folder and the
// numbered extension files are merged into the open map one at a time.
#include <memory>
#include <string>
#include <vector>

#include "opening/merge_maps.h"
#include "opening/open_map.h"
#include "platform/sysutils.h"

namespace brinvel {
namespace {

constexpr int kMaxExtensionNumber = 99;  // "<base>_ext0" .. "<base>_ext99"

// The path up to its last dot; empty when no dot stands after the first character.
std::string BasePath(const std::string& path) {
  const size_t dot = path.rfind('.');
  return (dot == std::string::npos || dot == 0) ? std::string() : path.substr(0, dot);
}

// The path up to its last separator; empty when none stands after the first character.
std::string MapFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos || slash == 0) ? std::string() : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Merges one candidate; on success the merged map replaces the open one.
bool MergeCandidate(MapContext*& open, const std::string& candidate, const MapInfo& info) {
  std::unique_ptr<MapContext> merged(OpenAndMergeMap(candidate, *open));
  if (!merged) return false;
  ReportMapInfo(*merged, info);
  delete open;
  open = merged.release();
  return true;
}

}  // namespace

MapContext* OpenAndMergeMap(const std::string& path, const MapContext& open) {
  std::vector<unsigned char> image;
  if (!ReadMapFile(path, image)) return nullptr;
  char name[1024], copyright[1024];
  double west, south, east, north;
  int32_t lowest, highest;
  uint8_t projection;
  const MapInfo discarded{name, copyright, &west, &south, &east, &north, &lowest, &highest,
                          &projection};
  std::unique_ptr<MapContext> second(OpenMapImage(static_cast<int32_t>(image.size()), image.data(),
                                                  MapExtension(path), discarded));
  image = {};
  if (!second) return nullptr;
  return MergeMaps(open, *second);
}

MapContext* MergeStage(MapContext* open, const std::string& path, const MapInfo& info) {
  const std::string base = BasePath(path);
  const std::string folder = MapFolder(path);

  if (!folder.empty()) {
    const std::string atlas = folder + "/Atlas/" + FileNameOf(base) + "/";
    for (const std::string& entry : platform::ListFolderFiles(atlas)) {
      const std::string candidate = atlas + entry;
      // Only the exact lower-case extensions take part here, unlike the
      // reader choice, which ignores case.
      const std::string ext = MapExtension(candidate);
      if (ext != ".mp" && ext != ".lxv") continue;
      MergeCandidate(open, candidate, info);
    }
  }

  for (const char* ext : {".mp", ".lxv"}) {
    for (int n = 0; n <= kMaxExtensionNumber; ++n) {
      const std::string candidate = base + "_ext" + std::to_string(n) + ext;
      if (!MergeCandidate(open, candidate, info)) break;
    }
  }
  return open;
}

}  // namespace brinvel
