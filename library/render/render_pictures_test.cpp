// Draws the real maps of the shared test data into PNG files of the build
// folder (render_pictures/) for a person to look at: the whole map and a
// four-times zoom on its centre at all levels and at the map's lowest level
// alone. Skips when the test data folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "context/map_context.h"
#include "opening/open_map.h"
#include "platform/graphics.h"
#include "projection/projection.h"
#include "projection/view.h"
#include "render/render_map.h"
#include "testing/real_maps.h"

namespace brinvel {
namespace {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
constexpr COLORREF kPaper = 0xFFFFFF;

std::unique_ptr<MapContext> Open(const std::string& path) {
  char name[1024] = {};
  char copyright[1024] = {};
  double west = 0, south = 0, east = 0, north = 0;
  int32_t lowest = 0, highest = 0;
  uint8_t projection = 0;
  return CreateMap(path.c_str(), MapInfo{name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection});
}

// The view that shows the whole map box, magnified by factor about its centre.
void FitView(MapContext& map, double factor, int32_t level) {
  const double extentX = (map.East - map.West) * map.UnitsPerDegreeX;
  const double extentY = (map.North - map.South) * map.UnitsPerDegree;
  const double fitUnits = std::max(extentX / kPictureWidth, extentY / kPictureHeight) * 1.05;
  const double unitsPerPixel = fitUnits / factor;
  const double zoom = map.BaseScale / (unitsPerPixel * 3.141592653589793);
  const auto originX = static_cast<int32_t>(kPictureWidth / 2 - extentX / 2 / unitsPerPixel);
  const auto originY = static_cast<int32_t>(kPictureHeight / 2 - extentY / 2 / unitsPerPixel);
  int32_t chosen = level;
  SetParameters(map, originX, originY, zoom, chosen, 0.0);
}

int InkedPixels(const TBitmap& b) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != kPaper;
  return n;
}

class PicturesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PicturesTest, DrawsTheMapAtAFewZooms) {
  const std::filesystem::path source = testing::RealMap(GetParam());
  if (!std::filesystem::exists(source)) GTEST_SKIP() << testing::RealMapsAbsent(source);
  const std::unique_ptr<MapContext> opened = Open(source.string());
  ASSERT_NE(opened, nullptr) << source;
  MapContext& map = *opened;

  const std::filesystem::path folder = std::filesystem::path(LORIX_BUILD_DIR) / "render_pictures";
  std::filesystem::create_directories(folder);
  const std::string stem = source.stem().string();
  TBitmap bitmap(kPictureWidth, kPictureHeight);
  struct View {
    const char* suffix;
    double factor;
    bool allLevels;
  };
  const View views[] = {{"whole_all_levels", 1, true}, {"zoom4_all_levels", 4, true}, {"zoom4_lowest_level", 4, false}};
  for (const View& v : views) {
    SCOPED_TRACE(v.suffix);
    FitView(map, v.factor, map.LowestLevel);
    map.AllLevels = v.allLevels ? 1 : 0;
    bitmap.Canvas()->Clear(kPaper);
    const uint8_t abortFlag = 0;
    ASSERT_TRUE(RenderMap(map, bitmap, 0, 0, TNotifyEvent{}, &abortFlag));
    // The whole map at all levels always shows something; a zoom on the
    // centre or a single level may rightly come out empty.
    if (v.allLevels && v.factor == 1) {
      EXPECT_GT(InkedPixels(bitmap), 0);
    }
    EXPECT_TRUE(bitmap.SaveToPngFile((folder / (stem + "_" + v.suffix + ".png")).string()));
  }
}

INSTANTIATE_TEST_SUITE_P(RealMaps, PicturesTest,
                         ::testing::Values("mapsoft2_f_enc1.mp", "mapsoft2_n37-075.mp", "nzogps_Test.mp",
                                           "cloudmade_luxembourg.mp", "nzogps_CantyParks.mp",
                                           "tracksource_br_90000054.mp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });

}  // namespace
}  // namespace brinvel
