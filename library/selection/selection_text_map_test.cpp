// Selection and coverage on a map opened from a text map with Cyrillic
// labels: the click is placed through the library's own point conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "context/type_styles.h"
#include "opening/open_map.h"
#include "projection/projection.h"
#include "projection/view.h"
#include "selection/coverage.h"
#include "selection/selection.h"
#include "selection/selection_text.h"
#include "testing/code_page.h"

namespace brinvel {
namespace {

using testing::ToCp1251;

class OpenedDistrict : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path source = std::filesystem::path(LORIX_FIXTURES_DIR) / "district_cp1251_crlf.mp";
    char name[1024], copyright[1024];
    double west, south, east, north;
    int32_t lowest, highest;
    uint8_t projection;
    map_ = CreateMap(source.string(), MapInfo{name, copyright, &west, &south, &east, &north, &lowest,
                                              &highest, &projection});
    ASSERT_NE(map_, nullptr);
    int32_t level = 0;
    ASSERT_TRUE(SetParameters(*map_, 0, 0, kZoom, level, 0.0));
  }

  // Selects at the pixel of a geographic point; the text comes back in text_.
  uint8_t SelectAt(double lon, double lat) {
    double x = 0, y = 0;
    EXPECT_TRUE(GeoToPixel(*map_, x, y, kZoom, lon, lat));
    return SelectObjectsAt(*map_, bitmap_, static_cast<int32_t>(std::lround(x)),
                           static_cast<int32_t>(std::lround(y)), text_);
  }

  static constexpr double kZoom = 2.0;  // about half a metre per pixel
  std::unique_ptr<MapContext> map_;
  TBitmap bitmap_{1000, 1000};
  char text_[kTextBufferSize] = {};
};

std::string Name(const TypeStyle* table, int count, int32_t code) {
  return table[StyleRowOf(table, count, code)].typeName;
}

TEST_F(OpenedDistrict, SelectsEachObjectWithItsCyrillicTexts) {
  EXPECT_EQ(SelectAt(37.61175, 55.7515), 1);  // the building's middle
  EXPECT_EQ(std::string(text_), "Polygon\r\n" + Name(PolygonStyles, kPolygonStyleCount, 0x13) + " (0x13)\r\n" +
                                    ToCp1251("улица Ленина") + "\r\n" + ToCp1251("12а"));
  EXPECT_EQ(map_->Selected.Detail, 1);

  EXPECT_EQ(SelectAt(37.6130, 55.7505), 1);  // the cafe
  EXPECT_EQ(std::string(text_), "POI\r\n" + Name(PoiStyles, kPoiStyleCount, 0x2a00) + " (0x2a00)\r\n" +
                                    ToCp1251("Кафе Ромашка"));
  EXPECT_EQ(map_->Selected.Detail, 0);

  EXPECT_EQ(SelectAt(37.6120, 55.7500), 1);  // on the street
  EXPECT_EQ(std::string(text_), "Polyline\r\n" + Name(PolylineStyles, kPolylineStyleCount, 0x6) + " (0x6)\r\n" +
                                    ToCp1251("улица Ленина"));

  // Inside the coverage area only: it is never selected.
  EXPECT_EQ(SelectAt(37.6140, 55.7525), 1);
  EXPECT_EQ(std::string(text_), "");
}

TEST_F(OpenedDistrict, CoverageFollowsTheCoverageArea) {
  EXPECT_EQ(PointInsideCoverage(*map_, 37.6120, 55.7510), 1);
  EXPECT_EQ(PointInsideCoverage(*map_, 37.6095, 55.7495), 1);
  EXPECT_EQ(PointInsideCoverage(*map_, 37.6160, 55.7510), 0);
  EXPECT_EQ(PointInsideCoverage(*map_, 37.6120, 55.7485), 0);
}

}  // namespace
}  // namespace brinvel
