// Synthetic regional road maps: roads and rivers that run for hundreds of
// points, forests, lakes and fields outlined by hundreds to thousands of
// points, a few towns as POIs and few labels. Coordinates carry 5, 6 or 7
// decimals, chosen per object, as exports from different tools mix them.
#include "region_map_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace brinvel::bench {
namespace {

// The region's box in ten-millionths of a degree (about 330 by 310 km).
constexpr int64_t kSouth = 540000000, kNorth = 570000000, kWest = 350000000, kEast = 400000000;
constexpr int kUnitDecimals = 7;
// Points per line or outline: regional exports keep every bend of a road.
constexpr int64_t kFewestPoints = 200, kMostPoints = 2000;
// Distance between neighbouring points of a road, in units (about 55 m).
constexpr int64_t kRoadStep = 5000;

const char* const kRouteNames[] = {"М-8 «Холмогоры»", "М-9 «Балтия»", "М-7 «Волга»", "Р-132", "А-108",
                                   "Р-104", "Р-111", "Ярославское шоссе", "Каширское шоссе", "Калужское шоссе"};
const char* const kRiverNames[] = {"р. Ока", "р. Клязьма", "р. Москва", "р. Нара", "р. Протва", "руч. Безымянный"};
const char* const kAreaNames[] = {"Лосиный остров", "Приокско-Террасный заповедник", "оз. Сенеж",
                                  "Мещёрские болота", "Шатурские озёра"};
const char* const kTownNames[] = {"Коломна", "Серпухов", "Дмитров", "Клин", "Можайск", "Егорьевск",
                                  "Сергиев Посад", "Ступино"};
const int32_t kRoadTypes[] = {0x1, 0x2, 0x3, 0x4, 0x4, 0x5, 0x5, 0x6, 0x6, 0x6, 0xa, 0xa};
const int32_t kRiverTypes[] = {0x1f, 0x18, 0x18};
const int32_t kAreaTypes[] = {0x50, 0x50, 0x50, 0x3c, 0x51, 0x4e, 0x1, 0x17};
const int32_t kPoiTypes[] = {0x0400, 0x0600, 0x0800, 0x0b00, 0x0d00, 0x2f01};

std::vector<std::string> Cp1251Names(const char* const* names, size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i) out.push_back(ToCp1251(names[i]));
  return out;
}

class RegionWriter {
 public:
  RegionWriter(const CityMapOptions& options, const TextSink& sink)
      : options_(options),
        out_(sink),
        random_(options.seed),
        routes_(Cp1251Names(kRouteNames, std::size(kRouteNames))),
        rivers_(Cp1251Names(kRiverNames, std::size(kRiverNames))),
        areas_(Cp1251Names(kAreaNames, std::size(kAreaNames))),
        towns_(Cp1251Names(kTownNames, std::size(kTownNames))) {}

  void Run() {
    Header();
    Coverage();
    while (out_.Size() < options_.bytes) {
      const int64_t r = random_.Range(1, 100);
      if (r <= 50) Road();
      else if (r <= 62) River();
      else if (r <= 92) Area();
      else Town();
    }
    out_.Flush();
  }

 private:
  void Data(int level, const std::vector<int64_t>& points, int step) {
    out_.Data("Data", level, points, step, kUnitDecimals, decimals_);
  }
  const std::string& Name(const std::vector<std::string>& names) { return names[random_.Next() % names.size()]; }

  // The next object starts a few kilometres from the last one.
  void MoveCursor() {
    lat_ = std::clamp(lat_ + random_.Range(-200000, 200000), kSouth, kNorth);
    lon_ = std::clamp(lon_ + random_.Range(-300000, 300000), kWest, kEast);
    decimals_ = static_cast<int>(random_.Range(5, 7));
  }

  // A line that keeps its heading for a while and bends slowly; it turns
  // back at the edge of the box.
  std::vector<int64_t> Wander(int64_t count, int64_t step, int64_t bend) {
    std::vector<int64_t> points;
    points.reserve(static_cast<size_t>(2 * count));
    int64_t lat = lat_, lon = lon_;
    int64_t dlat = random_.Range(-step, step), dlon = random_.Range(-step, step);
    for (int64_t i = 0; i < count; ++i) {
      points.push_back(lat);
      points.push_back(lon);
      dlat = std::clamp(dlat + random_.Range(-bend, bend), -step, step);
      dlon = std::clamp(dlon + random_.Range(-bend, bend), -step, step);
      if (lat + dlat < kSouth || lat + dlat > kNorth) dlat = -dlat;
      if (lon + dlon < kWest || lon + dlon > kEast) dlon = -dlon;
      lat += dlat;
      lon += dlon;
    }
    return points;
  }

  void Header() {
    out_.Line("; Synthetic regional road map for benchmarks");
    out_.Line("[IMG ID]");
    char text[64];
    std::snprintf(text, sizeof text, "ID=%llu", static_cast<unsigned long long>(78000000 + options_.seed % 1000000));
    out_.Line(text);
    out_.Line(ToCp1251("Name=Синтетическая область"));
    out_.Line("Copyright=Lorix synthetic data");
    out_.Line("CodePage=1251");
    out_.Line("Levels=3");
    out_.Line("Level0=22");
    out_.Line("Level1=20");
    out_.Line("Level2=17");
    out_.Line("[END-IMG ID]");
    out_.Line("");
    lat_ = (kSouth + kNorth) / 2;
    lon_ = (kWest + kEast) / 2;
  }

  void Coverage() {
    const std::vector<int64_t> box = {kSouth, kWest, kNorth, kWest, kNorth, kEast, kSouth, kEast};
    out_.Line("[POLYGON]");
    out_.Hex("Type=", 0x4b);
    decimals_ = 5;
    for (int level = 0; level < 3; ++level) Data(level, box, 1);
    out_.Line("[END]");
    out_.Line("");
  }

  void Road() {
    MoveCursor();
    const int32_t type = random_.Pick(kRoadTypes);
    out_.Line("[POLYLINE]");
    out_.Hex("Type=", type);
    if (random_.Chance(15)) out_.Line("Label=" + Name(routes_));
    const std::vector<int64_t> points = Wander(random_.Range(kFewestPoints, kMostPoints), kRoadStep, kRoadStep / 4);
    Data(0, points, 1);
    if (type <= 0x5) Data(1, points, 4);
    if (type <= 0x3) Data(2, points, 16);
    out_.Line("[END]");
    out_.Line("");
    // The next road leaves from where this one ended, as roads join.
    lat_ = points[points.size() - 2];
    lon_ = points[points.size() - 1];
  }

  void River() {
    MoveCursor();
    const int32_t type = random_.Pick(kRiverTypes);
    out_.Line("[POLYLINE]");
    out_.Hex("Type=", type);
    if (random_.Chance(25)) out_.Line("Label=" + Name(rivers_));
    // Rivers meander: shorter steps that bend more.
    const std::vector<int64_t> points = Wander(random_.Range(kFewestPoints, kMostPoints), kRoadStep / 2, kRoadStep / 3);
    Data(0, points, 1);
    if (type == 0x1f) Data(1, points, 5);
    out_.Line("[END]");
    out_.Line("");
  }

  // An outline that runs around a rough rectangle, each side wobbling
  // sideways by a few steps, so that it does not cross itself.
  void Area() {
    MoveCursor();
    const int32_t type = random_.Pick(kAreaTypes);
    out_.Line("[POLYGON]");
    out_.Hex("Type=", type);
    if (random_.Chance(5)) out_.Line("Label=" + Name(areas_));
    const int64_t count = random_.Range(kFewestPoints, kMostPoints);
    const int64_t step = random_.Range(2000, 6000);
    const int64_t side = count / 4;
    const int64_t width = side * step, height = side * step * 6 / 10;  // a degree of longitude is shorter here
    const int64_t south = std::min(lat_, kNorth - height), west = std::min(lon_, kEast - width);
    const int64_t corners[5][2] = {{south, west}, {south, west + width}, {south + height, west + width},
                                   {south + height, west}, {south, west}};
    std::vector<int64_t> points;
    points.reserve(static_cast<size_t>(2 * count));
    int64_t wobble = 0;
    for (int s = 0; s < 4; ++s) {
      const int64_t n = s < 3 ? side : count - 3 * side;
      const bool along_longitude = s % 2 == 0;  // the south and the north sides
      for (int64_t i = 0; i < n; ++i) {
        wobble = std::clamp(wobble + random_.Range(-step / 2, step / 2), -3 * step, 3 * step);
        const int64_t lat = corners[s][0] + (corners[s + 1][0] - corners[s][0]) * i / n;
        const int64_t lon = corners[s][1] + (corners[s + 1][1] - corners[s][1]) * i / n;
        points.push_back(along_longitude ? lat + wobble : lat);
        points.push_back(along_longitude ? lon : lon + wobble);
      }
    }
    Data(0, points, 1);
    Data(1, points, 5);
    if (count >= 1000) Data(2, points, 20);
    out_.Line("[END]");
    out_.Line("");
  }

  void Town() {
    MoveCursor();
    out_.Line("[POI]");
    out_.Hex("Type=", random_.Pick(kPoiTypes));
    out_.Line("Label=" + Name(towns_));
    const std::vector<int64_t> point = {lat_, lon_};
    Data(0, point, 1);
    if (random_.Chance(50)) Data(1, point, 1);
    out_.Line("[END]");
    out_.Line("");
  }

  const CityMapOptions& options_;
  MapTextOutput out_;
  Random random_;
  int64_t lat_ = 0, lon_ = 0;
  int decimals_ = 5;
  const std::vector<std::string> routes_, rivers_, areas_, towns_;
};

}  // namespace

void GenerateRegionMap(const CityMapOptions& options, const TextSink& sink) { RegionWriter(options, sink).Run(); }

}  // namespace brinvel::bench
