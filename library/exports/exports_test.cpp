// The export boundary: the 15 functions are found by name in the shared
// library, and a null handle gives the failure result without a crash.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Brinvel.h"
#include "platform/graphics.h"

namespace {

TEST(ExportsTest, EveryExportIsFoundByName) {
  void* library = dlopen(LORIX_BRINVEL_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"CreateMap", "DrawMap", "CloseMapHandle", "PrintPointMap", "SaveToFile", "SetParameters",
        "FunctionSelectingObjectsDll", "PaletteColorSetGet", "InversePointDll", "PrioritySetGet",
        "ImagePointSetGet", "PointInsideCard", "SetGetTypeProjections", "FunctionHKEdition",
        "ChangeProjectionAndPriority"}) {
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  dlclose(library);
}

TEST(ExportsTest, NullHandleGivesTheFailureResult) {
  double x = 7, y = 8;
  int32_t level = 3;
  char text[4] = "abc";
  EXPECT_EQ(DrawMap(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(CloseMapHandle(nullptr), 0);
  EXPECT_EQ(PrintPointMap(nullptr, 1.0, 37.0, 55.0, &x, &y), 0);
  EXPECT_EQ(SaveToFile("/tmp/never_written.lxv", nullptr), 0);
  EXPECT_EQ(SetParameters(nullptr, 0, 0, 1.0, &level, 1000.0), 0);
  EXPECT_EQ(FunctionSelectingObjectsDll(nullptr, nullptr, 1, 1, text), 0);
  EXPECT_EQ(InversePointDll(nullptr, &x, &y, 1.0, 1.0), 0);
  EXPECT_EQ(PointInsideCard(nullptr, 37.0, 55.0), 2);
  EXPECT_EQ(FunctionHKEdition("/tmp/never_written.lxa", nullptr), 0);
  EXPECT_EQ(ChangeProjectionAndPriority(nullptr, 1, 1, 1), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(level, 3);
  EXPECT_STREQ(text, "abc");
}

TEST(ExportsTest, UnreadableFileGivesNoHandleAndLeavesTheOutputs) {
  char name[1024] = "kept", copyright[1024] = "kept";
  double west = 1, south = 2, east = 3, north = 4;
  int32_t lowest = 5, highest = 6;
  uint8_t projection = 7;
  EXPECT_EQ(CreateMap("/nonexistent/folder/map.mp", name, copyright, &west, &south, &east, &north,
                      &lowest, &highest, &projection),
            nullptr);
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(west, 1);
  EXPECT_EQ(projection, 7);
}

// A text map whose header declares a level count far outside the ten
// levels: Level0=24 (scale 120) and Level1=22 (scale 500), one POI on each.
std::string HugeLevelCountMap(const std::string& levels) {
  return "[IMG ID]\nName=levels\nLevels=" + levels +
         "\nLevel0=24\nLevel1=22\n[END-IMG ID]\n"
         "[POI]\nType=0x2a00\nLabel=Cafe\nData0=(55.75,37.61)\n[END]\n"
         "[POI]\nType=0x2a00\nData1=(55.76,37.62)\n[END]\n";
}

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Opens path and runs every export that walks or indexes levels; the view
// asks for the automatic level at scale 1000. Returns the level chosen.
int32_t ExerciseLevels(const std::string& path, const std::string& saveAs) {
  char name[1024], copyright[1024];
  double west = 0, south = 0, east = 0, north = 0;
  int32_t lowest = -1, highest = -1;
  uint8_t projection = 0;
  BrinvelHandle map = CreateMap(path.c_str(), name, copyright, &west, &south, &east, &north,
                                &lowest, &highest, &projection);
  EXPECT_NE(map, nullptr);
  if (map == nullptr) return -1;
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 1);
  int32_t level = -1;
  EXPECT_EQ(SetParameters(map, 0, 0, 1.0, &level, 1000.0), 1);
  const int32_t chosen = level;
  TBitmap bitmap(64, 64);
  char text[1024];
  EXPECT_EQ(DrawMap(map, &bitmap, 0, 0, nullptr, nullptr, nullptr), 1);
  FunctionSelectingObjectsDll(map, &bitmap, 10, 10, text);
  EXPECT_EQ(PointInsideCard(map, 37.615, 55.755), 2);  // the map has no coverage polygon
  EXPECT_EQ(FunctionHKEdition(saveAs.c_str(), map), 1);
  EXPECT_EQ(ChangeProjectionAndPriority(map, 1, 1, 1), 1);
  level = 12;
  EXPECT_EQ(SetParameters(map, 0, 0, 1.0, &level, 1000.0), 1);
  EXPECT_EQ(level, chosen) << "re-projection keeps the level choice";
  EXPECT_EQ(DrawMap(map, &bitmap, 0, 0, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(SaveToFile(saveAs.c_str(), map), 1);
  CloseMapHandle(map);
  return chosen;
}

TEST(ExportsTest, LevelCountsFarOutsideTheTenLevelsKeepEveryCallInBounds) {
  char pattern[] = "/tmp/lorix-levels-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir(pattern);
  struct Case {
    const char* levels;    // the header's Levels= value
    int32_t storedCount;   // LevelCount as read, and as saved in the own format
    int32_t chosenLevel;   // automatic choice at scale 1000
  };
  const Case cases[] = {
      // "%d" keeps the low 32 bits: both read as -2147483648, which declares
      // no level, so the choice falls to the lowest level.
      {"2147483648", INT32_MIN, 0},
      {"-2147483648", INT32_MIN, 0},
      {"-1", -1, 0},
      // Every one of the ten levels is looked at; level 1 (scale 500) is the
      // highest that qualifies.
      {"2147483647", INT32_MAX, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    const std::string text = (dir / "text.mp").string();
    std::ofstream(text, std::ios::binary) << HugeLevelCountMap(c.levels);
    EXPECT_EQ(ExerciseLevels(text, (dir / "saved.mp").string()), c.chosenLevel);

    // The own format keeps the count word as it was read, and its reader
    // gives the same choice.
    const std::string saved = (dir / "saved.lxv").string();
    const std::vector<unsigned char> image = FileBytes(saved);
    ASSERT_GT(image.size(), 628u);
    const size_t at = 4 * 156;  // the LevelCount word, little-endian
    const uint32_t countWord = uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 |
                               uint32_t(image[at + 2]) << 16 | uint32_t(image[at + 3]) << 24;
    EXPECT_EQ(int32_t(countWord), c.storedCount);
    const std::string copy = (dir / "copy.lxv").string();
    std::filesystem::copy_file(saved, copy, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ExerciseLevels(copy, (dir / "copy2.lxv").string()), c.chosenLevel);
  }
  std::filesystem::remove_all(dir);
}

// One impossible coordinate in a map or in a further map merged into it
// must leave the box, the east-west order and the grid of the whole map as
// its valid coordinates make them.
TEST(ExportsTest, AnImpossibleCoordinateLeavesTheMapAndItsMergeWhole) {
  char pattern[] = "/tmp/lorix-coords-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir(pattern);
  for (const std::string bad : {"255.75,37.61", "1e15,37.61", "-90,37.61", "55.75,400"}) {
    SCOPED_TRACE(bad);
    std::ofstream(dir / "city.mp", std::ios::binary)
        << "[POI]\nType=0x2a00\nData0=(55.75,37.61)\n[END]\n"
           "[POI]\nType=0x2a00\nData0=(" << bad << ")\n[END]\n"
           "[POLYLINE]\nType=0x1\nData0=(55.75,37.61),(" << bad << "),(55.76,37.62)\n[END]\n";
    std::ofstream(dir / "city_ext0.mp", std::ios::binary)
        << "[POI]\nType=0x2a00\nData0=(" << bad << ")\n[END]\n"
           "[POI]\nType=0x2a00\nData0=(55.70,37.70)\n[END]\n";
    char name[1024], copyright[1024];
    double west = 0, south = 0, east = 0, north = 0;
    int32_t lowest = -1, highest = -1;
    uint8_t projection = 0;
    BrinvelHandle map = CreateMap((dir / "city.mp").c_str(), name, copyright, &west, &south, &east,
                                  &north, &lowest, &highest, &projection);
    ASSERT_NE(map, nullptr);
    EXPECT_DOUBLE_EQ(west, 37.61);
    EXPECT_DOUBLE_EQ(east, 37.70);
    EXPECT_DOUBLE_EQ(south, 55.70);
    EXPECT_DOUBLE_EQ(north, 55.76);
    double westX = 0, eastX = 0, y = 0;
    ASSERT_EQ(PrintPointMap(map, 1.0, west, 55.73, &westX, &y), 1);
    ASSERT_EQ(PrintPointMap(map, 1.0, east, 55.73, &eastX, &y), 1);
    EXPECT_GT(eastX, westX) << "east lies right of west";
    int32_t level = 0;
    EXPECT_EQ(SetParameters(map, 0, 0, 1.0, &level, 1000.0), 1) << "the grid has units";
    TBitmap bitmap(32, 32);
    EXPECT_EQ(DrawMap(map, &bitmap, 0, 0, nullptr, nullptr, nullptr), 1);
    CloseMapHandle(map);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
