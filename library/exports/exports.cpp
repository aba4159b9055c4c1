// The export boundary: unwraps handles, forwards to the library's workers,
// and keeps every exception on this side. A null handle never reaches a
// worker: it gets the function's failure result.
#include "Brinvel.h"

#include "context/style_exports.h"
#include "formats/atlas/atlas_index.h"
#include "formats/vector/save_vector_map.h"
#include "opening/open_map.h"
#include "platform/sysutils.h"
#include "projection/projection.h"
#include "projection/reprojection.h"
#include "render/render_map.h"
#include "selection/selection.h"

namespace {

brinvel::MapContext* Map(BrinvelHandle handle) {
  return reinterpret_cast<brinvel::MapContext*>(handle);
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

}  // namespace

extern "C" {

BrinvelHandle BRINVEL_CALL CreateMap(const char* path, char* name, char* copyright, double* west,
                                     double* south, double* east, double* north,
                                     int32_t* lowestLevel, int32_t* highestLevel,
                                     uint8_t* projection) {
  return Guard<BrinvelHandle>(nullptr, [&] {
    brinvel::MapInfo info{name, copyright, west, south, east, north, lowestLevel, highestLevel,
                          projection};
    return reinterpret_cast<BrinvelHandle>(brinvel::CreateMap(path, info));
  });
}

uint8_t BRINVEL_CALL DrawMap(BrinvelHandle map, TBitmap* bitmap, int32_t dx, int32_t dy,
                             BrinvelProgressCode progressCode, void* progressObject,
                             const volatile uint8_t* abortFlag) {
  if (map == nullptr) return 0;
  return Guard<uint8_t>(0, [&] {
    return brinvel::RenderMap(*Map(map), bitmap, dx, dy, TNotifyEvent{progressCode, progressObject},
                              abortFlag);
  });
}

uint8_t BRINVEL_CALL CloseMapHandle(BrinvelHandle map) {
  return Guard<uint8_t>(0, [&] { return brinvel::CloseMapHandle(Map(map)); });
}

uint8_t BRINVEL_CALL PrintPointMap(BrinvelHandle map, double zoom, double longitude,
                                   double latitude, double* x, double* y) {
  if (map == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::GeoToPixel(*Map(map), x, y, zoom, longitude, latitude); });
}

uint8_t BRINVEL_CALL SaveToFile(const char* path, BrinvelHandle map) {
  if (map == nullptr || path == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return ResultOf(brinvel::SaveToFile(path, *Map(map))); });
}

uint8_t BRINVEL_CALL SetParameters(BrinvelHandle map, int32_t originX, int32_t originY, double zoom,
                                   int32_t* level, double scale) {
  if (map == nullptr || level == nullptr) return 0;
  return Guard<uint8_t>(0, [&] {
    return brinvel::SetParameters(*Map(map), originX, originY, zoom, level, scale);
  });
}

uint8_t BRINVEL_CALL FunctionSelectingObjectsDll(BrinvelHandle map, TBitmap* bitmap, int32_t x,
                                                 int32_t y, char* text) {
  if (map == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::SelectObjectsAt(*Map(map), bitmap, x, y, text); });
}

uint8_t BRINVEL_CALL PaletteColorSetGet(int32_t code, uint32_t* lineColor, uint32_t* secondColor,
                                        int32_t* width, int32_t* innerWidth, int32_t* penStyle,
                                        int32_t* fontSize, int32_t* fontWeight, uint8_t* italic,
                                        uint8_t* underline, uint32_t* labelColor,
                                        uint8_t* fontFace, uint8_t kind, uint8_t set) {
  return Guard<uint8_t>(0, [&] {
    return brinvel::PaletteColorSetGet(code, lineColor, secondColor, width, innerWidth, penStyle,
                                       fontSize, fontWeight, italic, underline, labelColor,
                                       fontFace, kind, set);
  });
}

uint8_t BRINVEL_CALL InversePointDll(BrinvelHandle map, double* longitude, double* latitude,
                                     double x, double y) {
  if (map == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::PixelToGeo(*Map(map), longitude, latitude, x, y); });
}

uint8_t BRINVEL_CALL PrioritySetGet(int32_t code, int32_t* value, uint8_t kind, uint8_t set) {
  return Guard<uint8_t>(0, [&] { return brinvel::PrioritySetGet(code, value, kind, set); });
}

uint8_t BRINVEL_CALL ImagePointSetGet(BrinvelHandle map, int32_t code, TCanvas* canvas, int32_t x,
                                      int32_t y, uint8_t skip) {
  return Guard<uint8_t>(0, [&] {
    return brinvel::ImagePointSetGet(Map(map), code, canvas, x, y, skip);
  });
}

uint8_t BRINVEL_CALL PointInsideCard(BrinvelHandle map, double longitude, double latitude) {
  if (map == nullptr) return 2;
  return Guard<uint8_t>(2, [&] { return brinvel::PointInsideCoverage(*Map(map), longitude, latitude); });
}

uint8_t BRINVEL_CALL SetGetTypeProjections(uint8_t* projection, uint8_t set) {
  if (projection == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return brinvel::SetGetTypeProjections(projection, set != 0); });
}

uint8_t BRINVEL_CALL FunctionHKEdition(const char* path, BrinvelHandle map) {
  if (map == nullptr || path == nullptr) return 0;
  return Guard<uint8_t>(0, [&] { return ResultOf(brinvel::WriteAtlasFile(*Map(map), path)); });
}

uint8_t BRINVEL_CALL ChangeProjectionAndPriority(BrinvelHandle map, uint8_t changeProjection,
                                                 uint8_t newProjection, uint8_t changePriorities) {
  if (map == nullptr) return 0;
  return Guard<uint8_t>(0, [&] {
    return brinvel::ChangeProjectionAndPriority(*Map(map), changeProjection != 0, newProjection,
                                                changePriorities != 0);
  });
}

}  // extern "C"
