// The merge stage of CreateMap: further map files of the atlas folder and the
// numbered extension files are merged into the open map one at a time.
#include "opening/merge_stage.h"

#include <memory>
#include <string>

#include "context/status.h"
#include "context/text_buffer.h"
#include "opening/map_file.h"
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

// Merges one candidate; once merged, the merged map replaces the open one
// and the outputs are refreshed from it. Both happen together at the end,
// after the last step that may throw, so that whatever fails before leaves
// the open map and its outputs as they were.
FurtherMap MergeCandidate(std::unique_ptr<MapContext>& open, const std::string& candidate,
                          const MapInfo& info) {
  MergeResult result = OpenAndMergeMap(candidate, *open);
  if (result.outcome != FurtherMap::kMerged) return result.outcome;
  ReportMapInfo(*result.merged, info);
  open = std::move(result.merged);  // the map it replaces is destroyed here
  return FurtherMap::kMerged;
}

void MergeAtlasMaps(std::unique_ptr<MapContext>& open, const std::string& path, const MapInfo& info) {
  const std::string folder = MapFolder(path);
  if (folder.empty()) return;
  const std::string atlas = folder + "/Atlas/" + FileNameOf(BasePath(path)) + "/";
  for (const std::string& entry : platform::ListFolderFiles(atlas)) {
    try {
      const std::string candidate = atlas + entry;
      // Only the exact lower-case extensions take part here, unlike the
      // reader choice, which ignores case.
      const std::string ext = MapExtension(candidate);
      if (ext == ".mp" || ext == ".lxv") MergeCandidate(open, candidate, info);
    } catch (...) {
      // A merge that fails, for lack of memory too, skips the entry.
    }
  }
}

// Each chain runs up to its first missing number; a map without objects is
// skipped and the chain goes on behind it.
void MergeNumberedMaps(std::unique_ptr<MapContext>& open, const std::string& path, const MapInfo& info) {
  const std::string base = BasePath(path);
  for (const char* ext : {".mp", ".lxv"}) {
    for (int n = 0; n <= kMaxExtensionNumber; ++n) {
      FurtherMap outcome = FurtherMap::kMissing;
      try {
        outcome = MergeCandidate(open, base + "_ext" + std::to_string(n) + ext, info);
      } catch (...) {
        // A merge that fails, for lack of memory too, ends the chain as a
        // missing file does.
      }
      if (outcome == FurtherMap::kMissing) break;
    }
  }
}

}  // namespace

MergeResult OpenAndMergeMap(const std::string& path, const MapContext& open) {
  char name[kTextBufferSize], copyright[kTextBufferSize];
  double west, south, east, north;
  int32_t lowest, highest;
  uint8_t projection;
  const MapInfo discarded{name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection};
  // The file's bytes are gone before the merge allocates.
  Status refused;
  const std::unique_ptr<MapContext> further = OpenMapFile(path, discarded, &refused);
  // A text file that holds no map text (empty, say) adds nothing, as a map
  // without objects does: it is skipped, not taken for a missing file.
  if (!further) return {refused.refusal == Refusal::kNoMapText ? FurtherMap::kEmpty : FurtherMap::kMissing, nullptr};
  // A map without objects adds nothing, and its box (left at 0 by the text
  // reader) would only widen the common box.
  if (!HoldsObjects(*further)) return {FurtherMap::kEmpty, nullptr};
  auto merged = std::make_unique<MapContext>();
  if (!MergeMaps(*merged, open, *further)) return {FurtherMap::kMissing, nullptr};
  return {FurtherMap::kMerged, std::move(merged)};
}

std::unique_ptr<MapContext> MergeStage(std::unique_ptr<MapContext> open, const std::string& path,
                                       const MapInfo& info) noexcept {
  // open is always a whole map that the outputs describe, so any failure
  // here, lack of memory included, ends the step with open as it stands.
  try {
    MergeAtlasMaps(open, path, info);
  } catch (...) {
    // The atlas folder could not be listed: no atlas scan.
  }
  try {
    MergeNumberedMaps(open, path, info);
  } catch (...) {
    // The numbered paths could not be formed: no chains.
  }
  return open;
}

}  // namespace brinvel
