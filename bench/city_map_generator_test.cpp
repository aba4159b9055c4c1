// The synthetic map generator: the city shape keeps its bytes (benchmark
// figures are compared across versions on the same map), both shapes are
// deterministic and stop at their size, and the regional shape is what it
// claims to be once the text map reader has loaded it.
#include "city_map_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "context/record_cursor.h"
#include "formats/textmap/load_text_map.h"

namespace brinvel::bench {
namespace {

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

CityMapOptions Options(MapShape shape, int64_t bytes, uint64_t seed) {
  CityMapOptions options;
  options.shape = shape;
  options.bytes = bytes;
  options.seed = seed;
  return options;
}

TEST(CityMapGeneratorTest, CityShapeKeepsItsBytes) {
  // Fingerprints of maps written before the regional shape existed.
  const std::string small = GenerateCityMapText(Options(MapShape::City, 200000, 42));
  EXPECT_EQ(small.size(), 200150u);
  EXPECT_EQ(Fnv1a(small), 15129456256099202693ULL);
  EXPECT_EQ(GenerateCityMapText(CityMapOptions{.bytes = 200000, .seed = 42}), small);  // city is the default
}

TEST(CityMapGeneratorTest, BothShapesAreDeterministicAndStopAtTheirSize) {
  for (const MapShape shape : {MapShape::City, MapShape::Region}) {
    SCOPED_TRACE(MapShapeName(shape));
    const std::string text = GenerateCityMapText(Options(shape, 300000, 5));
    EXPECT_EQ(GenerateCityMapText(Options(shape, 300000, 5)), text);
    EXPECT_NE(GenerateCityMapText(Options(shape, 300000, 6)), text);
    EXPECT_GE(text.size(), 300000u);
    EXPECT_LT(text.size(), 300000u + 100000u);  // one section at most past the size
    EXPECT_TRUE(text.ends_with("[END]\r\n\r\n"));
  }
  EXPECT_NE(GenerateCityMapText(Options(MapShape::City, 300000, 5)),
            GenerateCityMapText(Options(MapShape::Region, 300000, 5)));
}

TEST(CityMapGeneratorTest, ShapeNamesRoundTrip) {
  for (const MapShape shape : {MapShape::City, MapShape::Region}) {
    EXPECT_EQ(ParseMapShape(MapShapeName(shape)), shape);
  }
  EXPECT_FALSE(ParseMapShape("City").has_value());
  EXPECT_FALSE(ParseMapShape("").has_value());
}

// The decimals of each coordinate in the map's DataN= lines.
std::vector<int> DecimalsCount(const std::string& text) {
  std::vector<int> seen(10, 0);
  size_t at = 0;
  while ((at = text.find('.', at)) != std::string::npos) {
    size_t end = at + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end < text.size() && (text[end] == ',' || text[end] == ')') && end - at - 1 < seen.size()) {
      ++seen[end - at - 1];
    }
    at = end;
  }
  return seen;
}

struct StreamStats {
  int64_t objects = 0, labelled = 0, fewest = INT64_MAX, most = 0;
};

void Walk(const WordArray& stream, int32_t words, int32_t count, const LabelArray& labels, StreamStats& stats) {
  RecordCursor records(stream.get(), words, RecordShape::Counted);
  for (int32_t i = 0; i < count; ++i) {
    ASSERT_EQ(records.Next(), RecordStep::Record);
    const ObjectRecord& r = records.record();
    if (r.typeCode() != kCoverageTypeCode) {
      ++stats.objects;
      if (!labels[i].empty()) ++stats.labelled;
      stats.fewest = std::min<int64_t>(stats.fewest, r.vertexCount);
      stats.most = std::max<int64_t>(stats.most, r.vertexCount);
    }
  }
}

TEST(CityMapGeneratorTest, RegionShapeHasLongLinesFewLabelsAndFewPois) {
  const std::string text = GenerateCityMapText(Options(MapShape::Region, 3000000, 9));
  const std::vector<int> decimals = DecimalsCount(text);
  for (int d = 5; d <= 7; ++d) EXPECT_GT(decimals[d], 10000) << d << " decimals";
  EXPECT_EQ(decimals[1] + decimals[2] + decimals[3] + decimals[4] + decimals[8] + decimals[9], 0);

  MapContext map;
  ASSERT_TRUE(LoadTextMap(map, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int32_t>(text.size())));
  StreamStats lines;
  for (ObjectCategory c : {ObjectCategory::Polyline, ObjectCategory::Area, ObjectCategory::Detail}) {
    const ConstCategoryLevel objects = CategoryAt(static_cast<const MapContext&>(map), c, 0);
    Walk(objects.stream, objects.words, objects.count, objects.labels, lines);
  }
  EXPECT_GT(lines.objects, 50);
  EXPECT_GE(lines.fewest, 200);
  EXPECT_LE(lines.most, 2000);
  EXPECT_GT(lines.most, 1500);
  EXPECT_LT(lines.labelled * 4, lines.objects);  // under a quarter carry a label
  EXPECT_GT(map.PoiCount[0], 0);
  EXPECT_LT(map.PoiCount[0] * 5, lines.objects);
  EXPECT_GT(map.PolylineCount[1], 0);  // main roads and rivers are drawn at the next level too
}

}  // namespace
}  // namespace brinvel::bench
