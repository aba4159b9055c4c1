// The export boundary: the 15 functions are found by name in the shared
// library, and a null handle gives the failure result without a crash.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Brinvel.h"
#include "platform/graphics.h"
#include "testing/temp_folder.h"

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
  EXPECT_EQ(SaveToFile("never_written.lxv", nullptr), 0);
  EXPECT_EQ(SetParameters(nullptr, 0, 0, 1.0, &level, 1000.0), 0);
  EXPECT_EQ(FunctionSelectingObjectsDll(nullptr, nullptr, 1, 1, text), 0);
  EXPECT_EQ(InversePointDll(nullptr, &x, &y, 1.0, 1.0), 0);
  EXPECT_EQ(PointInsideCard(nullptr, 37.0, 55.0), 2);
  EXPECT_EQ(FunctionHKEdition("never_written.lxa", nullptr), 0);
  EXPECT_EQ(ChangeProjectionAndPriority(nullptr, 1, 1, 1), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(level, 3);
  EXPECT_STREQ(text, "abc");
}

// A map opened through the exports from a small text map: a POI and a
// polyline on level 0.
class OpenedMap : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (dir_ / "city.mp").string();
    std::ofstream(path_, std::ios::binary)
        << "[IMG ID]\nName=city\n[END-IMG ID]\n"
           "[POI]\nType=0x2a00\nLabel=Cafe\nData0=(55.75,37.61)\n[END]\n"
           "[POLYLINE]\nType=0x1\nData0=(55.70,37.60),(55.80,37.70)\n[END]\n";
    map_ = Open();
    ASSERT_NE(map_, nullptr);
  }
  // A close view (the POI type is drawn and selected from a fine scale on)
  // whose pixel 10, 10 holds the POI.
  void ViewOnThePoi() {
    const double zoom = 1000.0;
    double x = 0, y = 0;
    ASSERT_EQ(PrintPointMap(map_, zoom, 37.61, 55.75, &x, &y), 1);
    int32_t level = 0;
    ASSERT_EQ(SetParameters(map_, 10 - int32_t(x), 10 - int32_t(y), zoom, &level, 1000.0), 1);
  }
  void TearDown() override { CloseMapHandle(map_); }
  BrinvelHandle Open() {
    char name[1024], copyright[1024];
    double west, south, east, north;
    int32_t lowest, highest;
    uint8_t projection;
    return CreateMap(path_.c_str(), name, copyright, &west, &south, &east, &north, &lowest,
                     &highest, &projection);
  }

  brinvel::testing::TempFolder folder_{"exports"};
  const std::filesystem::path dir_ = folder_.path();
  std::string path_;
  BrinvelHandle map_ = nullptr;
};

// Outputs left out as null are not written; the map opens all the same.
TEST_F(OpenedMap, CreateMapLeavesOutTheOutputsGivenAsNull) {
  BrinvelHandle bare = CreateMap(path_.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(CloseMapHandle(bare), 1);
  char name[1024] = "kept";
  int32_t highest = -5;
  BrinvelHandle some = CreateMap(path_.c_str(), name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, &highest, nullptr);
  ASSERT_NE(some, nullptr);
  EXPECT_STREQ(name, "city");
  EXPECT_EQ(highest, 0);
  EXPECT_EQ(CloseMapHandle(some), 1);

  char untouched[1024] = "kept";
  EXPECT_EQ(CreateMap(nullptr, untouched, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr),
            nullptr);
  EXPECT_STREQ(untouched, "kept");
}

// Null pointer arguments of a valid map's exports: the result each gives,
// what it writes and what it leaves.
TEST_F(OpenedMap, NullPointerArgumentsGiveTheirDocumentedResults) {
  double x = 7, y = 8;
  EXPECT_EQ(PrintPointMap(map_, 1.0, 37.61, 55.75, nullptr, &y), 0);
  EXPECT_EQ(PrintPointMap(map_, 1.0, 37.61, 55.75, &x, nullptr), 0);
  EXPECT_EQ(InversePointDll(map_, nullptr, &y, 1.0, 1.0), 0);
  EXPECT_EQ(InversePointDll(map_, &x, nullptr, 1.0, 1.0), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(SetParameters(map_, 5, 5, 2.0, nullptr, 1000.0), 0);
  EXPECT_EQ(DrawMap(map_, nullptr, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(SaveToFile(nullptr, map_), 0);
  EXPECT_EQ(FunctionHKEdition(nullptr, map_), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "nothing written";
  // The view stayed as the open left it: its pixel 0, 0 is the north-west corner.
  double west = 0, north = 0;
  ASSERT_EQ(InversePointDll(map_, &west, &north, 0.0, 0.0), 1);
  EXPECT_NEAR(west, 37.60, 1e-9);
  EXPECT_NEAR(north, 55.80, 1e-9);

  // A progress callback and an abort byte may be left out.
  TBitmap bitmap(64, 64);
  EXPECT_EQ(DrawMap(map_, &bitmap, 0, 0, nullptr, nullptr, nullptr), 1);
}

TEST_F(OpenedMap, SelectionWithoutABitmapOrWithoutAText) {
  // Without a bitmap nothing is selected; the text is emptied (its first
  // byte only) as on every call.
  ViewOnThePoi();
  char text[8] = "abcdefg";
  EXPECT_EQ(FunctionSelectingObjectsDll(map_, nullptr, 10, 10, text), 0);
  EXPECT_EQ(text[0], '\0');
  EXPECT_STREQ(text + 1, "bcdefg");

  // Without a text the selection happens all the same: selecting the POI
  // again then changes nothing.
  TBitmap bitmap(64, 64);
  EXPECT_EQ(FunctionSelectingObjectsDll(map_, &bitmap, 10, 10, nullptr), 1);
  char described[1024];
  EXPECT_EQ(FunctionSelectingObjectsDll(map_, &bitmap, 10, 10, described), 0);
  EXPECT_NE(std::string(described).find("Cafe"), std::string::npos) << described;
}

// No exception crosses the boundary: a progress callback that throws makes
// the drawing fail and leaves the canvas unlocked, and the map draws again.
TEST_F(OpenedMap, AThrowingProgressCallbackGivesTheFailureResult) {
  TBitmap bitmap(64, 64);
  EXPECT_EQ(DrawMap(nullptr, &bitmap, 0, 0, nullptr, nullptr, nullptr), 0);
  struct Calls {
    int count = 0;
    static void Throw(void* self, void*) {
      ++static_cast<Calls*>(self)->count;
      throw std::runtime_error("host failure");
    }
  } calls;
  const uint8_t abortFlag = 0;
  EXPECT_EQ(DrawMap(map_, &bitmap, 0, 0, &Calls::Throw, &calls, &abortFlag), 0);
  EXPECT_EQ(calls.count, 1);
  EXPECT_EQ(bitmap.Canvas()->LockCount(), 0);
  EXPECT_EQ(DrawMap(map_, &bitmap, 0, 0, nullptr, nullptr, &abortFlag), 1);
}

TEST(ExportsTest, NullPointersOfTheTableExports) {
  int32_t value = 5;
  EXPECT_EQ(PrioritySetGet(0x6, nullptr, 0, 1), 0);
  EXPECT_EQ(PrioritySetGet(0x6, nullptr, 0, 0), 0);
  EXPECT_EQ(PrioritySetGet(0x6, nullptr, 3, 0), 1) << "a kind above 2 succeeds without effect";
  EXPECT_EQ(PrioritySetGet(0x6, &value, 0, 0), 1);
  EXPECT_EQ(value, 3) << "the priority stayed";
  EXPECT_EQ(SetGetTypeProjections(nullptr, 0), 0);
  EXPECT_EQ(SetGetTypeProjections(nullptr, 1), 0);
  // PaletteColorSetGet leaves out the arguments that are null.
  int32_t fontSize = 0;
  EXPECT_EQ(PaletteColorSetGet(0x2a00, nullptr, nullptr, nullptr, nullptr, nullptr, &fontSize,
                               nullptr, nullptr, nullptr, nullptr, nullptr, 2, 0),
            1);
  EXPECT_GT(fontSize, 0);
}

// The handle and canvas serve the drawing only: with skip set the type code
// alone decides, even without a map.
TEST_F(OpenedMap, IconExportUsesItsHandleOnlyToDraw) {
  TBitmap bitmap(32, 32);
  struct Case {
    bool map;
    int32_t code;
    bool canvas;
    uint8_t skip;
    uint8_t result;
  };
  const Case cases[] = {
      {false, 0x2a00, false, 1, 1}, {false, 0x2a13, false, 1, 0}, {false, 0x2a00, true, 0, 0},
      {true, 0x2a00, false, 0, 0},  {true, 0x2a13, true, 0, 0},   {true, 0x2a00, true, 1, 1},
      {true, 0x2a00, true, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImagePointSetGet(c.map ? map_ : nullptr, c.code, c.canvas ? bitmap.Canvas() : nullptr,
                               4, 4, c.skip),
              c.result)
        << c.map << " " << std::hex << c.code << " " << c.canvas << " " << int(c.skip);
  }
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

// A .mp file that holds no map (neither header nor object) is not opened as
// an empty map, which would then be saved as one; a header alone is a map.
TEST(ExportsTest, AFileThatIsNoMapGivesNoHandle) {
  const brinvel::testing::TempFolder dir("nomap");
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + i / 13) & 0xff);
  const struct {
    std::string text;
    bool opens;
  } cases[] = {
      {"", false},
      {noise, false},
      {"[POLYLINE]\nData0=(x,y)\n[END]\n", false},
      {"[IMG ID]\nName=empty\n[END-IMG ID]\n", true},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / "map.mp").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    char name[1024] = "kept", copyright[1024] = "kept";
    double west = 1, south = 2, east = 3, north = 4;
    int32_t lowest = 5, highest = 6;
    uint8_t projection = 7;
    BrinvelHandle map =
        CreateMap(path.c_str(), name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection);
    EXPECT_EQ(map != nullptr, c.opens) << c.text.substr(0, 20);
    EXPECT_STREQ(name, c.opens ? "empty" : "kept");
    CloseMapHandle(map);
  }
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
  const brinvel::testing::TempFolder folder("levels");
  const std::filesystem::path& dir = folder.path();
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
}

// One impossible coordinate in a map or in a further map merged into it
// must leave the box, the east-west order and the grid of the whole map as
// its valid coordinates make them.
TEST(ExportsTest, AnImpossibleCoordinateLeavesTheMapAndItsMergeWhole) {
  const brinvel::testing::TempFolder folder("coords");
  const std::filesystem::path& dir = folder.path();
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
}

}  // namespace
