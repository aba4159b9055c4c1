// Synthetic city maps: buildings with house numbers, streets, parks and
// water, POIs, a coverage area, in the old and the new section tags.
#include "city_map_generator.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "map_text_output.h"
#include "region_map_writer.h"

namespace brinvel::bench {
namespace {

// The city's box in millionths of a degree (a Moscow-sized city).
constexpr int64_t kSouth = 55550000, kNorth = 55950000, kWest = 37350000, kEast = 37850000;
// Data passes this with decimals_ to MapTextOutput, which divides by 10^(6 - decimals_) before
// writing: with 5 decimals, 55750000 is written as 55.75000.
constexpr int kUnitDecimals = 6;  // coordinates are held in 10^-6 degree

const char* const kStreetNames[] = {
    "улица Ленина", "Тверская улица", "проспект Мира", "Садовая улица", "улица Гагарина",
    "Ленинградский проспект", "улица Пушкина", "Береговая улица", "Школьная улица", "улица Победы",
    "Новый Арбат", "Кутузовский проспект", "улица Ломоносова", "Парковая улица", "Лесная улица",
    "Набережная улица", "улица Чехова", "Заводская улица", "улица Королёва", "Октябрьская улица",
};
// The empty last entry yields an area with no Label line, because Area skips the label when the
// name is empty.
const char* const kAreaNames[] = {"Парк Горького", "Сокольники", "Измайловский парк", "Чистые пруды",
                                  "Лосиный остров", "Нескучный сад", "Ботанический сад", ""};
const char* const kPoiNames[] = {"Кафе «Ромашка»", "Аптека №", "Магазин «Продукты»", "Банк", "Школа №",
                                 "Почта", "Кинотеатр «Октябрь»", "Гостиница «Москва»", "АЗС", "Больница №"};
// Four of the eight suffixes are empty, so a house number is plain digits whenever Next() % 8
// falls below 4.
const char* const kHouseLetters[] = {"", "", "", "", "а", "б", "/2", " к1"};
const int32_t kStreetTypes[] = {0x6, 0x6, 0x6, 0x7, 0x7, 0x5, 0x4, 0x1, 0xa, 0x2};
const int32_t kAreaTypes[] = {0x17, 0x3c, 0x50, 0x1a, 0x1, 0x18, 0x4e};
const int32_t kBuildingTypes[] = {0x13, 0x6c, 0x6c};
const int32_t kPoiTypes[] = {0x2a00, 0x2e00, 0x2f08, 0x2f01, 0x2c00, 0x3000, 0x6400, 0x2b01};

// Writes one city map to the sink: a header, a coverage polygon, then random sections until the
// size is reached. MoveCursor sets lat_, lon_ and decimals_, and every section writer reads them.
// All draws come from the one random_ in a fixed order.
class Writer {
 public:
  // Each draw in the whole map comes from this one seeded sequence in call order, so the same
  // options give the same bytes, and adding, removing or reordering any draw changes every later
  // section.
  Writer(const CityMapOptions& options, const TextSink& sink) : options_(options), out_(sink), random_(options.seed) {
    for (const char* name : kStreetNames) streets_.push_back(ToCp1251(name));
    for (const char* name : kAreaNames) areas_.push_back(ToCp1251(name));
    for (const char* name : kPoiNames) pois_.push_back(ToCp1251(name));
    for (const char* letter : kHouseLetters) letters_.push_back(ToCp1251(letter));
  }

  void Run() {
    Header();
    Coverage();
    // Size counts buffered bytes as well, so the loop stops after the first section that reaches
    // options_.bytes and the text overshoots by at most that one section.
    while (out_.Size() < options_.bytes) {
      // With r in 1..100, 45% of sections are buildings, 27% streets, 8% areas and 20% POIs.
      const int64_t r = random_.Range(1, 100);
      if (r <= 45) Building();
      else if (r <= 72) Street();
      else if (r <= 80) Area();
      else Poi();
    }
    // Sends the last partial chunk; without it up to 64 KB at the end would never reach the sink.
    out_.Flush();
  }

 private:
  void Line(std::string_view text) { out_.Line(text); }
  void Hex(const char* key, int32_t code) { out_.Hex(key, code); }
  void Data(const char* key, int level, const std::vector<int64_t>& points, int step) {
    out_.Data(key, level, points, step, kUnitDecimals, decimals_);
  }

  // Objects cluster: each starts near the one before, as a street follows
  // the next, and wanders back into the box when it leaves it.
  void MoveCursor() {
    // Each step moves up to 0.003 degree in latitude and 0.005 in longitude.
    lat_ += random_.Range(-3000, 3000);
    lon_ += random_.Range(-5000, 5000);
    if (lat_ < kSouth || lat_ > kNorth) lat_ = random_.Range(kSouth, kNorth);
    if (lon_ < kWest || lon_ > kEast) lon_ = random_.Range(kWest, kEast);
    // 80% of objects are written with 5 decimals; their sixth digit is cut off, not rounded.
    decimals_ = random_.Chance(80) ? 5 : 6;
  }

  void Header() {
    Line("; Synthetic city map for benchmarks");
    Line("[IMG ID]");
    char text[64];
    // The ID is taken from the seed: seed 42 gives 77000042, and seeds that differ by a multiple
    // of 1000000 share an ID.
    std::snprintf(text, sizeof text, "ID=%llu", static_cast<unsigned long long>(77000000 + options_.seed % 1000000));
    Line(text);
    Line(ToCp1251("Name=Синтетический город"));
    Line("Copyright=Lorix synthetic data");
    Line("CodePage=1251");
    Line("Levels=3");
    Line("Level0=24");
    Line("Level1=21");
    Line("Level2=18");
    Line("[END-IMG ID]");
    Line("");
    // The cursor starts at the box centre, 55750000 / 37600000, and the first MoveCursor steps
    // from there.
    lat_ = (kSouth + kNorth) / 2;
    lon_ = (kWest + kEast) / 2;
  }

  void Coverage() {
    // Interleaved lat/lon corners in the order south-west, north-west, north-east, south-east.
    const std::vector<int64_t> box = {kSouth, kWest, kNorth, kWest, kNorth, kEast, kSouth, kEast};
    Line("[POLYGON]");
    Hex("Type=", 0x4b);
    // The box is written at each of the three levels the header declares, with every point.
    for (int level = 0; level < 3; ++level) Data("Data", level, box, 1);
    Line("[END]");
    Line("");
  }

  void Building() {
    MoveCursor();
    // 10% of buildings use the old tags; old_tags is kept so that the closing tag matches the
    // opening one.
    const bool old_tags = random_.Chance(10);
    Line(old_tags ? "[RGN80]" : "[POLYGON]");
    Hex("Type=", random_.Pick(kBuildingTypes));
    char number[64];
    // A number from 1 to 180 followed by a suffix taken from letters_.
    std::snprintf(number, sizeof number, "HouseNumber=%lld%s", static_cast<long long>(random_.Range(1, 180)),
                  letters_[random_.Next() % letters_.size()].c_str());
    Line(number);
    Line("StreetDesc=" + streets_[random_.Next() % streets_.size()]);
    const int64_t h = random_.Range(80, 300), w = random_.Range(120, 500);
    std::vector<int64_t> points = {lat_, lon_, lat_ + h, lon_, lat_ + h, lon_ + w, lat_, lon_ + w};
    if (random_.Chance(30)) {  // an L-shaped house
      // Six points that cut away the north-east quarter: with h = 200 and w = 300 the offsets are
      // (0,0), (200,0), (200,150), (100,150), (100,300), (0,300).
      points = {lat_, lon_, lat_ + h, lon_, lat_ + h, lon_ + w / 2, lat_ + h / 2, lon_ + w / 2, lat_ + h / 2, lon_ + w, lat_, lon_ + w};
    }
    Data("Data", 0, points, 1);
    Line(old_tags ? "[END-RGN80]" : "[END]");
    Line("");
  }

  void Street() {
    MoveCursor();
    const bool old_tags = random_.Chance(10);
    const int32_t type = random_.Pick(kStreetTypes);
    Line(old_tags ? "[RGN40]" : "[POLYLINE]");
    Hex("Type=", type);
    Line("Label=" + streets_[random_.Next() % streets_.size()]);
    // Main roads get 15 to 60 points instead of 3 to 25 and are also written at level 1. Types 0x1
    // and 0x2 also go to level 2.
    const bool main_road = type == 0x1 || type == 0x2 || type == 0x4 || type == 0x5;
    const int64_t count = main_road ? random_.Range(15, 60) : random_.Range(3, 25);
    std::vector<int64_t> points;
    int64_t lat = lat_, lon = lon_;
    // One fixed direction per street plus a small per-point jitter keeps the line roughly
    // straight: dlat = 500 over 20 points spans about 9500 units.
    const int64_t dlat = random_.Range(-800, 800), dlon = random_.Range(-1200, 1200);
    for (int64_t i = 0; i < count; ++i) {
      points.push_back(lat);
      points.push_back(lon);
      lat += dlat + random_.Range(-200, 200);
      lon += dlon + random_.Range(-300, 300);
    }
    Data("Data", 0, points, 1);
    // With step 3 and 20 points, Data writes points 0, 3, …, 18 and then point 19, because 19 % 3
    // is not zero.
    if (main_road) Data("Data", 1, points, 3);
    if (type == 0x1 || type == 0x2) Data("Data", 2, points, 8);
    Line(old_tags ? "[END-RGN40]" : "[END]");
    Line("");
  }

  void Area() {
    MoveCursor();
    const bool old_tags = random_.Chance(10);
    Line(old_tags ? "[RGN80]" : "[POLYGON]");
    Hex("Type=", random_.Pick(kAreaTypes));
    const std::string& name = areas_[random_.Next() % areas_.size()];
    if (!name.empty()) Line("Label=" + name);
    const int64_t count = random_.Range(10, 60);
    const int64_t radius_lat = random_.Range(1000, 6000), radius_lon = random_.Range(1500, 9000);
    std::vector<int64_t> points;
    for (int64_t i = 0; i < count; ++i) {
      // A rough ellipse: eight directions, wobbling radius.
      static const int64_t kCos[8] = {1000, 707, 0, -707, -1000, -707, 0, 707};
      static const int64_t kSin[8] = {0, 707, 1000, 707, 0, -707, -1000, -707};
      const int64_t wobble = random_.Range(700, 1000);
      // Spreads the points over the eight directions in order: count 10 gives sectors
      // 0,0,1,2,3,4,4,5,6,7.
      const int64_t sector = i * 8 / count;
      // The integer divisions happen in this order: radius 4000, factor 707 and wobble 800 give
      // 4000*707/1000 = 2828, then 2828*800/1000 = 2262.
      points.push_back(lat_ + radius_lat * kSin[sector] / 1000 * wobble / 1000);
      // The i*37 drift moves each point east, so points in the same sector do not coincide.
      points.push_back(lon_ + radius_lon * kCos[sector] / 1000 * wobble / 1000 + i * 37);
    }
    Data("Data", 0, points, 1);
    Data("Data", 1, points, 4);
    Line(old_tags ? "[END-RGN80]" : "[END]");
    Line("");
  }

  void Poi() {
    MoveCursor();
    // The old POI form writes its coordinates under the Origin key, not Data.
    const bool old_tags = random_.Chance(15);
    Line(old_tags ? "[RGN10]" : "[POI]");
    Hex("Type=", random_.Pick(kPoiTypes));
    std::string label = pois_[random_.Next() % pois_.size()];
    // A label ending in the byte ToCp1251 produces for U+2116 gets a number from 1 to 250
    // appended.
    if (!label.empty() && label.back() == '\xB9') label += std::to_string(random_.Range(1, 250));
    Line("Label=" + label);
    const std::vector<int64_t> point = {lat_ + random_.Range(-100, 100), lon_ + random_.Range(-100, 100)};
    Data(old_tags ? "Origin" : "Data", 0, point, 1);
    // 20% of POIs are repeated at level 1 with the same point.
    if (random_.Chance(20)) Data(old_tags ? "Origin" : "Data", 1, point, 1);
    Line(old_tags ? "[END-RGN10]" : "[END]");
    Line("");
  }

  // Held by reference: the options must outlive the Writer, which GenerateCityMap ensures by
  // running a temporary Writer within the call.
  const CityMapOptions& options_;
  MapTextOutput out_;
  Random random_;
  int64_t lat_ = 0, lon_ = 0;
  int decimals_ = 5;
  std::vector<std::string> streets_, areas_, pois_, letters_;
};

}  // namespace

// Only Region goes to GenerateRegionMap; every other shape uses Writer.
void GenerateCityMap(const CityMapOptions& options, const std::function<void(const char*, size_t)>& sink) {
  if (options.shape == MapShape::Region) GenerateRegionMap(options, sink);
  else Writer(options, sink).Run();
}

std::string GenerateCityMapText(const CityMapOptions& options) {
  std::string text;
  GenerateCityMap(options, [&](const char* data, size_t size) { text.append(data, size); });
  return text;
}

const char* MapShapeName(MapShape shape) { return shape == MapShape::Region ? "region" : "city"; }

std::optional<MapShape> ParseMapShape(std::string_view name) {
  if (name == "city") return MapShape::City;
  if (name == "region") return MapShape::Region;
  return std::nullopt;
}

bool WriteCityMapFile(const std::string& path, const CityMapOptions& options) {
  // Benchmarks run side by side may generate the same map at once.
  const std::string temporary = path + ".part" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = true;
  // After one short write, ok stays false and the && skips fwrite for later chunks, but generation
  // still runs to the end.
  GenerateCityMap(options, [&](const char* data, size_t size) { ok = ok && std::fwrite(data, 1, size, file) == size; });
  // fclose runs first so the file is closed even after a failed write; a failed close also fails
  // the call.
  ok = std::fclose(file) == 0 && ok;
  // The rename happens only after a complete write; otherwise the temporary file is removed and
  // path is left as it was.
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace brinvel::bench
