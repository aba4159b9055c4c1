// Opening a map file with the reader its extension names, reporting what
// was opened, and the lifetime of a map handle.
#include "opening/open_map.h"

#include <cstring>
#include <memory>

#include "context/text_buffer.h"
#include "formats/textmap/load_text_map.h"
#include "formats/vector/load_vector_map.h"
#include "formats/vector/vector_format.h"
#include "opening/map_file.h"
#include "opening/merge_stage.h"
#include "opening/text_map_file.h"
#include "platform/kernel.h"
#include "projection/projection.h"

namespace brinvel {
namespace {

// The beep that reports a file its reader refused.
constexpr uint32_t kRefusalBeepHz = 500;
constexpr uint32_t kRefusalBeepMs = 50;
// An extension is held in a 32-byte buffer: longer ones name no reader.
constexpr size_t kMaxExtension = 31;

enum class Reader { None, TextMap, Vector };

bool EqualsIgnoringCase(const std::string& text, size_t from, const char* lower) {
  const size_t length = std::strlen(lower);
  if (text.size() - from != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = text[from + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

Reader ChooseReader(const std::string& extension, int32_t marker) {
  if (extension.empty() || extension.size() > kMaxExtension) return Reader::None;
  // The dot itself is not compared.
  if (EqualsIgnoringCase(extension, 1, "mp")) {
    // An own-format file under a text-map name is not parsed as text.
    return marker == kVectorMarker ? Reader::None : Reader::TextMap;
  }
  if (EqualsIgnoringCase(extension, 1, "lxv")) return Reader::Vector;
  return Reader::None;
}

// A new map as every open starts it: no level chosen by the view, nothing
// selected, the library's current projection.
std::unique_ptr<MapContext> NewMap() {
  auto map = std::make_unique<MapContext>();
  map->AllLevels = 0;
  map->Selected = SelectedFlags{};
  map->Projection = DefaultProjection;
  return map;
}

// The end of every open: a map its reader refused is dropped with a beep,
// an opened one gets its view and is reported.
std::unique_ptr<MapContext> FinishOpen(std::unique_ptr<MapContext> map, Status loaded, const MapInfo& info) {
  if (!loaded) {
    map.reset();
    Beep(kRefusalBeepHz, kRefusalBeepMs);
    return nullptr;
  }
  ComputeZoomThresholds(*map);
  // The outputs are written last, by a step that cannot fail: a map that
  // is not returned is never reported.
  ReportMapInfo(*map, info);
  return map;
}

// A text map file is read in pieces as each of its passes goes over it,
// never whole. A file whose marker word says it is in the own format is
// not parsed as text.
std::unique_ptr<MapContext> OpenTextFile(const std::string& path, const std::string& extension,
                                         const MapInfo& info, Status& refused) {
  TextMapFile file;
  if (!file.Open(path)) return nullptr;
  if (ChooseReader(extension, file.Marker()) != Reader::TextMap) return nullptr;
  auto map = NewMap();
  // A large map is walked in parts by several threads at once.
  const int threads = TextPassThreads();
  const Status loaded = LoadTextMap(*map, file, kTextWindowBytes, PartBytesFor(file.size(), threads), threads);
  refused = loaded;
  // As with an own-format file: a failed read, by whichever reader of the
  // file, opens nothing, silently. A file that holds no map text at all
  // (empty, random bytes, another kind of text) is no damaged map either:
  // like a name whose extension names no reader, it opens nothing silently.
  if (loaded.refusal == Refusal::kReadFailed || loaded.refusal == Refusal::kNoMapText) return nullptr;
  return FinishOpen(std::move(map), loaded, info);
}

// An own-format file is read block by block straight into the map's
// arrays: no image of the file is ever held.
std::unique_ptr<MapContext> OpenVectorFile(const std::string& path, const MapInfo& info, Status& refused) {
  MapFile file;
  if (!file.Open(path)) return nullptr;
  auto map = NewMap();
  const Status loaded = LoadVectorMap(*map, file, static_cast<int32_t>(file.size()));
  refused = loaded;
  // A read that fails is a file that cannot be read, which opens nothing
  // silently, as when the whole file is read first; a file cut while it is
  // read is refused by its reader.
  if (!loaded && file.failed()) return nullptr;
  return FinishOpen(std::move(map), loaded, info);
}

}  // namespace

std::unique_ptr<MapContext> OpenMapFile(const std::string& path, const MapInfo& info, Status* refused) {
  Status why;
  const std::string extension = MapExtension(path);
  std::unique_ptr<MapContext> map;
  // The marker matters only to a text-map name, which reads it from the file.
  switch (ChooseReader(extension, 0)) {
    case Reader::Vector:
      map = OpenVectorFile(path, info, why);
      break;
    case Reader::TextMap:
      map = OpenTextFile(path, extension, info, why);
      break;
    case Reader::None:
      break;
  }
  if (refused != nullptr) *refused = why;
  return map;
}

void ReportMapInfo(MapContext& map, const MapInfo& info) noexcept {
  CopyToTextBuffer(map.Name, info.name);
  CopyToTextBuffer(map.Copyright, info.copyright);
  *info.west = map.West;
  *info.south = map.South;
  *info.east = map.East;
  *info.north = map.North;
  map.CurrentLevel = map.LowestLevel;
  *info.lowestLevel = map.LowestLevel;
  *info.highestLevel = map.HighestLevel;
  *info.projection = map.Projection;
}

std::unique_ptr<MapContext> CreateMap(const std::string& path, const MapInfo& info) {
  std::unique_ptr<MapContext> map = OpenMapFile(path, info);
  if (!map) return nullptr;
  // From here on nothing fails: the merge stage hands back the map that the
  // outputs describe.
  return MergeStage(std::move(map), path, info);
}

int32_t DllEntryPoint(void*, uint32_t, void*) { return 1; }

}  // namespace brinvel
