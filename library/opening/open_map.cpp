// Opening a map image with the reader its extension names, reporting what
// was opened, and the lifetime of a map handle.
#include "opening/open_map.h"

#include <cstring>
#include <memory>

#include "context/text_buffer.h"
#include "formats/common/little_endian.h"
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
// The marker word sits at this byte offset; only images longer than
// kMarkerMinimumSize are tested for it.
constexpr int32_t kMarkerOffset = 8;
constexpr int32_t kMarkerMinimumSize = 40;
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

// Creates a map as every reader starts it, runs load on it, and finishes the
// open: a map its reader refused is destroyed with a beep; an opened one
// gets its zoom thresholds and view, then the outputs.
template <typename Load>
std::unique_ptr<MapContext> OpenWith(Load&& load, const MapInfo& info) {
  auto map = std::make_unique<MapContext>();
  map->AllLevels = 0;
  map->Selected = SelectedFlags{};
  map->Projection = DefaultProjection;
  if (const Status loaded = load(*map); !loaded) {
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

}  // namespace

std::unique_ptr<MapContext> OpenMapImage(int32_t size, const unsigned char* image,
                                         const std::string& extension, const MapInfo& info) {
  // An empty file may come as no bytes at all; the readers still get an address.
  static const unsigned char kNoBytes[1] = {0};
  if (image == nullptr) {
    if (size != 0) return nullptr;
    image = kNoBytes;
  }
  if (size < 0) return nullptr;
  const int32_t marker = size > kMarkerMinimumSize ? DecodeWordLE(image + kMarkerOffset) : 0;
  const Reader reader = ChooseReader(extension, marker);
  if (reader == Reader::None) return nullptr;
  return OpenWith(
      [&](MapContext& map) {
        return reader == Reader::TextMap ? LoadTextMap(map, image, size) : LoadVectorMap(map, image, size);
      },
      info);
}

std::unique_ptr<MapContext> OpenMapFile(const std::string& path, const MapInfo& info) {
  const std::string extension = MapExtension(path);
  if (ChooseReader(extension, 0) == Reader::TextMap) {
    TextMapFile file;
    if (!file.Open(path)) return nullptr;
    if (ChooseReader(extension, file.Marker()) != Reader::TextMap) return nullptr;
    return OpenWith([&](MapContext& map) { return LoadTextMap(map, file); }, info);
  }
  MapImage image;
  if (!ReadMapImage(path, image)) return nullptr;
  return OpenMapImage(static_cast<int32_t>(image.size), image.bytes.get(), extension, info);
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
  // The map keeps nothing of the file's bytes: they are gone before the
  // merge reads more.
  std::unique_ptr<MapContext> map = OpenMapFile(path, info);
  if (!map) return nullptr;
  // From here on nothing fails: the merge stage hands back the map that the
  // outputs describe.
  return MergeStage(std::move(map), path, info);
}

int32_t DllEntryPoint(void*, uint32_t, void*) { return 1; }

}  // namespace brinvel
