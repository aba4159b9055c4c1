// The export boundary: turns handles into maps and back, checks every
// pointer argument, forwards to the library's workers, and keeps every
// exception on this side. Workers take references: a null handle or a null
// pointer never reaches one, and this is the only place where a map becomes
// a handle or a handle a map again.
#include "Brinvel.h"

#include <memory>
#include <span>

#include "context/style_exports.h"
#include "context/text_buffer.h"
#include "formats/atlas/atlas_index.h"
#include "formats/vector/save_vector_map.h"
#include "opening/change_projection_and_priority.h"
#include "opening/open_map.h"
#include "platform/sysutils.h"
#include "projection/projection.h"
#include "projection/view.h"
#include "render/render_map.h"
#include "selection/coverage.h"
#include "selection/selection.h"

namespace {

using brinvel::MapContext;

// A map borrowed through its handle; the library keeps owning it.
MapContext& Map(BrinvelHandle handle) { return *reinterpret_cast<MapContext*>(handle); }

// The library owns a map from CreateMap to CloseMapHandle: the handle is
// the map released from its owner, and closing takes it back.
BrinvelHandle Release(std::unique_ptr<MapContext> map) {
  return reinterpret_cast<BrinvelHandle>(map.release());
}
std::unique_ptr<MapContext> TakeBack(BrinvelHandle handle) {
  return std::unique_ptr<MapContext>(reinterpret_cast<MapContext*>(handle));
}

// A worker's refusal is the export's 0; the reason stays inside the library.
uint8_t ResultOf(const brinvel::Status& status) { return status.ok() ? 1 : 0; }

// Runs a worker; any exception becomes the failure result.
template <typename Result, typename Fn>
Result Guard(Result failure, Fn&& fn) noexcept {
  try {
    return fn();
  } catch (...) {
    return failure;
  }
}

// Where the outputs of CreateMap go that its caller left out.
struct DroppedOutputs {
  char name[brinvel::kTextBufferSize];
  char copyright[brinvel::kTextBufferSize];
  double west, south, east, north;
  int32_t lowestLevel, highestLevel;
  uint8_t projection;
};

template <typename T>
T* OrDropped(T* given, T* dropped) {
  return given != nullptr ? given : dropped;
}

}  // namespace

extern "C" {

BrinvelHandle BRINVEL_CALL CreateMap(const char* path, char* name, char* copyright, double* west,
                                     double* south, double* east, double* north,
                                     int32_t* lowestLevel, int32_t* highestLevel,
                                     uint8_t* projection) {
  if (path == nullptr) return nullptr;
  return Guard<BrinvelHandle>(nullptr, [&] {
    DroppedOutputs dropped;
    const brinvel::MapInfo info{OrDropped(name, dropped.name),
                                OrDropped(copyright, dropped.copyright),
                                OrDropped(west, &dropped.west),
                                OrDropped(south, &dropped.south),
                                OrDropped(east, &dropped.east),
                                OrDropped(north, &dropped.north),
                                OrDropped(lowestLevel, &dropped.lowestLevel),
                                OrDropped(highestLevel, &dropped.highestLevel),
                                OrDropped(projection, &dropped.projection)};
    return Release(brinvel::CreateMap(path, info));
  });
}

uint8_t BRINVEL_CALL DrawMap(BrinvelHandle map, TBitmap* bitmap, int32_t dx, int32_t dy,
                             BrinvelProgressCode progressCode, void* progressObject,
                             const volatile uint8_t* abortFlag) {
  if (map == nullptr || bitmap == nullptr) return 0;
  return Guard<uint8_t>(0, [&] {
    return brinvel::RenderMap(Map(map), *bitmap, dx, dy, TNotifyEvent{progressCode, progressObject},
                              abortFlag);
  });
}

uint8_t BRINVEL_CALL CloseMapHandle(BrinvelHandle map) {
  if (map == nullptr) return 0;
  TakeBack(map).reset();
  return 1;
}

uint8_t BRINVEL_CALL PrintPointMap(BrinvelHandle map, double zoom, double longitude,
                                   double latitude, double* x, double* y) {
  if (map == nullptr || x == nullptr || y == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::GeoToPixel(Map(map), *x, *y, zoom, longitude, latitude); });
}

uint8_t BRINVEL_CALL SaveToFile(const char* path, BrinvelHandle map) {
  if (map == nullptr || path == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return ResultOf(brinvel::SaveToFile(path, Map(map))); });
}

uint8_t BRINVEL_CALL SetParameters(BrinvelHandle map, int32_t originX, int32_t originY, double zoom,
                                   int32_t* level, double scale) {
  if (map == nullptr || level == nullptr) return 0;
  return Guard<uint8_t>(0, [&] {
    return brinvel::SetParameters(Map(map), originX, originY, zoom, *level, scale);
  });
}

uint8_t BRINVEL_CALL FunctionSelectingObjectsDll(BrinvelHandle map, TBitmap* bitmap, int32_t x,
                                                 int32_t y, char* text) {
  if (map == nullptr) return 0;
  return Guard<uint8_t>(0, [&] {
    // A text left out is written to a buffer of the export's own.
    char dropped[brinvel::kTextBufferSize];
    char* const out = text != nullptr ? text : dropped;
    if (bitmap == nullptr) {
      // No pixels to select in: the text is emptied and the view's scale
      // refreshed, as every call does first, and nothing is selected.
      out[0] = '\0';
      brinvel::RefreshUnitsPerPixel(Map(map));
      return uint8_t{0};
    }
    return brinvel::SelectObjectsAt(Map(map), *bitmap, x, y,
                                    std::span<char, brinvel::kTextBufferSize>(
                                        out, brinvel::kTextBufferSize));
  });
}

uint8_t BRINVEL_CALL PaletteColorSetGet(int32_t code, uint32_t* lineColor, uint32_t* secondColor,
                                        int32_t* width, int32_t* innerWidth, int32_t* penStyle,
                                        int32_t* fontSize, int32_t* fontWeight, uint8_t* italic,
                                        uint8_t* underline, uint32_t* labelColor,
                                        uint8_t* fontFace, uint8_t kind, uint8_t set) {
  // Each field argument is optional: the worker leaves out the null ones.
  return Guard<uint8_t>(0, [&] {
    return brinvel::PaletteColorSetGet(code, lineColor, secondColor, width, innerWidth, penStyle,
                                       fontSize, fontWeight, italic, underline, labelColor,
                                       fontFace, kind, set);
  });
}

uint8_t BRINVEL_CALL InversePointDll(BrinvelHandle map, double* longitude, double* latitude,
                                     double x, double y) {
  if (map == nullptr || longitude == nullptr || latitude == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::PixelToGeo(Map(map), *longitude, *latitude, x, y); });
}

uint8_t BRINVEL_CALL PrioritySetGet(int32_t code, int32_t* value, uint8_t kind, uint8_t set) {
  // Without a value there is nothing to move: a kind above 2 succeeds
  // without effect, as it always does, and any other kind fails.
  if (value == nullptr) return brinvel::IsStyleKind(kind) ? 0 : 1;
  return Guard<uint8_t>(0, [&] { return brinvel::PrioritySetGet(code, *value, kind, set); });
}

uint8_t BRINVEL_CALL ImagePointSetGet(BrinvelHandle map, int32_t code, TCanvas* canvas, int32_t x,
                                      int32_t y, uint8_t skip) {
  // The handle and the canvas serve the drawing only: with skip set the
  // code alone decides, whatever they are.
  if (skip != 0) return brinvel::IsPoiType(code) ? 1 : 0;
  if (map == nullptr || canvas == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::DrawPoiIcon(Map(map), code, *canvas, x, y); });
}

uint8_t BRINVEL_CALL PointInsideCard(BrinvelHandle map, double longitude, double latitude) {
  if (map == nullptr) return 2;
  return Guard<uint8_t>(2, [&] { return brinvel::PointInsideCoverage(Map(map), longitude, latitude); });
}

uint8_t BRINVEL_CALL SetGetTypeProjections(uint8_t* projection, uint8_t set) {
  if (projection == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::SetGetTypeProjections(*projection, set != 0); });
}

uint8_t BRINVEL_CALL FunctionHKEdition(const char* path, BrinvelHandle map) {
  if (map == nullptr || path == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return ResultOf(brinvel::WriteAtlasFile(Map(map), path)); });
}

uint8_t BRINVEL_CALL ChangeProjectionAndPriority(BrinvelHandle map, uint8_t changeProjection,
                                                 uint8_t newProjection, uint8_t changePriorities) {
  if (map == nullptr) return 0;
  return Guard<uint8_t>(0, [&] {
    return ResultOf(brinvel::ChangeProjectionAndPriority(Map(map), changeProjection != 0, newProjection,
                                                         changePriorities != 0));
  });
}

}  // extern "C"
