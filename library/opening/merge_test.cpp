// Merging of atlas and extension maps into the map that CreateMap opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "context/object_category.h"
#include "context/record_cursor.h"
#include "formats/vector/save_vector_map.h"
#include "opening/change_projection_and_priority.h"
#include "opening/merge_maps.h"
#include "opening/open_map.h"
#include "platform/kernel.h"
#include "projection/projection.h"
#include "projection/reprojection.h"
#include "selection/coverage.h"
#include "testing/file_bytes.h"
#include "testing/map_builder.h"
#include "testing/map_comparison.h"
#include "testing/map_outputs.h"
#include "testing/style_tables_guard.h"
#include "testing/temp_folder.h"

namespace brinvel {
namespace {

namespace fs = std::filesystem;

// One POI at (lat, lon) with a label, on level 0 of a one-level map.
std::string PoiMap(const std::string& name, double lat, double lon, const std::string& label) {
  // The text uses CRLF line ends throughout, and std::to_string writes six decimals, so 55.5
  // reaches the reader as 55.500000.
  return "[IMG ID]\r\nName=" + name + "\r\nLevels=1\r\nLevel0=24\r\n[END-IMG ID]\r\n"
         "[POI]\r\nType=0x2a00\r\nLabel=" + label + "\r\nData0=(" + std::to_string(lat) + "," +
         std::to_string(lon) + ")\r\n[END]\r\n";
}

using testing::WriteText;

using Outputs = testing::MapOutputs;

// Labels from every level go into one set, so the order and any duplicates are lost; callers
// compare only which labels a map holds.
std::set<std::string> PoiLabels(const MapContext& map) {
  std::set<std::string> labels;
  // Each level's count bounds its own label array, so a level with no points adds nothing.
  for (int l = 0; l < kLevels; ++l)
    for (int32_t i = 0; i < map.PoiCount[l]; ++i) labels.insert(map.PoiLabels[l][i].str());
  return labels;
}

// Each test opens maps from its own folder, counts beeps and starts from
// the plain default projection, which the guard puts back.
class MergeTest : public ::testing::Test {
 protected:
  // The beep handler captures this, so the previous one is kept and put back in TearDown before
  // the fixture is destroyed; beeps_ counts refusals reported during one test only.
  void SetUp() override {
    beeps_ = 0;
    previous_ = platform::SetBeepHandler([this](uint32_t, uint32_t) { ++beeps_; });
    DefaultProjection = PlainProjection;
  }
  // Restoring here rather than in a destructor keeps the order explicit: the handler goes before
  // the fixture's members do.
  void TearDown() override { platform::SetBeepHandler(previous_); }
  // Every call rewrites out_, so when a test opens a source map only to save it, a later Open of
  // the city replaces those outputs.
  std::unique_ptr<MapContext> Open(const fs::path& path) { return CreateMap(path.string(), out_.info()); }

  testing::StyleTablesGuard tables_;
  testing::TempFolder folder_{"merge"};
  // dir_ is declared after folder_ and is initialised from it, so reordering these members would
  // read a folder that is not built yet.
  const fs::path dir_ = folder_.path();
  int beeps_ = 0;
  platform::BeepHandler previous_;
  Outputs out_;
};

// Only the exact lower-case .mp and .lxv names are expected to be merged; the upper-case,
// other-extension, hidden and folder entries beside them must all be passed over without a beep.
TEST_F(MergeTest, AtlasFolderTakesLowerCaseMpAndLxvOnly) {
  WriteText(dir_ / "city.mp", PoiMap("City", 55.5, 37.5, "city"));
  const fs::path atlas = dir_ / "Atlas" / "city";
  WriteText(atlas / "a.mp", PoiMap("A", 55.6, 37.6, "a"));
  {
    // b.lxv: an own-format map saved from a text map.
    WriteText(dir_ / "b_src.mp", PoiMap("B", 55.7, 37.7, "b"));
    // The own-format file is made by opening a text map and saving it, so it holds whatever the
    // reader produced for that text.
    std::unique_ptr<MapContext> b = Open(dir_ / "b_src.mp");
    ASSERT_NE(b, nullptr);
    fs::create_directories(atlas);
    ASSERT_TRUE(SaveToFile((atlas / "b.lxv").string().c_str(), *b));
    fs::remove(dir_ / "b_src.mp");
  }
  WriteText(atlas / "c.MP", PoiMap("C", 55.8, 37.8, "c"));
  WriteText(atlas / "d.txt", PoiMap("D", 55.9, 37.9, "d"));
  WriteText(atlas / ".e.mp", PoiMap("E", 55.9, 37.9, "hidden"));
  // A folder whose name ends in .mp is listed beside the files and must not be taken for a map.
  fs::create_directories(atlas / "f.mp");

  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  // Only a and b join the city; c.MP, d.txt, the hidden .e.mp and the folder f.mp add no label.
  EXPECT_EQ(PoiLabels(*map), (std::set<std::string>{"city", "a", "b"}));
  // The reported name is the city's, not an atlas map's, though the outputs are refreshed after
  // each merge.
  EXPECT_STREQ(out_.name, "City");
  EXPECT_EQ(beeps_, 0);
}

// The .mp chain takes ext0, finds ext1 missing and stops, so ext2 is never read; the .lxv chain is
// walked separately and takes its own ext0.
TEST_F(MergeTest, NumberedChainsStopAtTheFirstGap) {
  WriteText(dir_ / "city.mp", PoiMap("City", 55.5, 37.5, "city"));
  WriteText(dir_ / "city_ext0.mp", PoiMap("E0", 55.6, 37.6, "ext0"));
  WriteText(dir_ / "city_ext2.mp", PoiMap("E2", 55.7, 37.7, "ext2"));
  {
    WriteText(dir_ / "lxv_src.mp", PoiMap("L", 55.4, 37.4, "lxv0"));
    std::unique_ptr<MapContext> l = Open(dir_ / "lxv_src.mp");
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(SaveToFile((dir_ / "city_ext0.lxv").string().c_str(), *l));
    fs::remove(dir_ / "lxv_src.mp");
  }
  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  // ext2 is absent from the expected labels because of the gap at ext1.
  EXPECT_EQ(PoiLabels(*map), (std::set<std::string>{"city", "ext0", "lxv0"}));
}

// With no separator in the path the atlas folder is not looked up at all, while the numbered names
// are formed from the bare base and resolved against the working folder.
TEST_F(MergeTest, PathWithoutFolderLooksUpRelativeCandidatesAndNoAtlas) {
  WriteText(dir_ / "city.mp", PoiMap("City", 55.5, 37.5, "city"));
  WriteText(dir_ / "city_ext0.mp", PoiMap("E0", 55.6, 37.6, "ext0"));
  WriteText(dir_ / "Atlas" / "city" / "a.mp", PoiMap("A", 55.6, 37.6, "atlas"));
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  std::unique_ptr<MapContext> map = CreateMap("city.mp", out_.info());
  // The working folder is restored before any assertion, so a failing check cannot leave later
  // tests running from dir_.
  fs::current_path(previous);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(PoiLabels(*map), (std::set<std::string>{"city", "ext0"}));
}

// Files ext0 to ext100 are all written; only ext0 to ext99 are expected, so the hundred-and-first
// is never opened.
TEST_F(MergeTest, NumberedFilesStopAtNinetyNine) {
  WriteText(dir_ / "city.mp", PoiMap("City", 55.5, 37.5, "city"));
  std::set<std::string> expected = {"city"};
  for (int n = 0; n <= 100; ++n) {
    const std::string label = "ext" + std::to_string(n);
    // Each file gets its own latitude, 55.000 to 55.100 in steps of 0.001, so every map has a
    // distinct box.
    WriteText(dir_ / ("city_ext" + std::to_string(n) + ".mp"), PoiMap(label, 55.0 + n * 0.001, 37.0, label));
    if (n < 100) expected.insert(label);
  }
  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(PoiLabels(*map), expected);
}

// Every category of both maps, each object with its label, lies at its own
// degrees on the merged map's grid, the first map's objects first.
TEST_F(MergeTest, EveryStreamOfBothMapsLandsOnTheCommonGrid) {
  // Each map holds one object of each of four kinds, placed at fixed offsets from its corner
  // point; the first map spans 55.1 to 55.4 and 37.1 to 37.4, the second 54.1 to 54.4 and 36.1 to
  // 36.4.
  auto objects = [](const std::string& tag, double lat, double lon) {
    auto pair = [](double la, double lo) { return "(" + std::to_string(la) + "," + std::to_string(lo) + ")"; };
    return "[IMG ID]\nName=" + tag + "\n[END-IMG ID]\n"
           "[POLYGON]\nType=0x1\nLabel=town" + tag + "\nData0=" + pair(lat, lon) + "," +
           pair(lat + 0.1, lon) + "," + pair(lat + 0.1, lon + 0.1) + "\n[END]\n"
           "[POLYGON]\nType=0x13\nLabel=house" + tag + "\nData0=" + pair(lat + 0.01, lon + 0.02) + "," +
           pair(lat + 0.02, lon + 0.02) + "," + pair(lat + 0.02, lon + 0.03) + "\n[END]\n"
           "[POLYLINE]\nType=0x0\nLabel=road" + tag + "\nData0=" + pair(lat + 0.05, lon + 0.2) + "," +
           pair(lat + 0.3, lon + 0.3) + "\n[END]\n"
           "[POI]\nType=0x2a00\nLabel=poi" + tag + "\nData0=" + pair(lat + 0.25, lon + 0.15) + "\n[END]\n";
  };
  WriteText(dir_ / "city.mp", objects("1", 55.1, 37.1));
  WriteText(dir_ / "city_ext0.mp", objects("2", 54.1, 36.1));
  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  // The common west is the second map's 36.1 and the common north the first map's 55.4, from the
  // road's far end at lat + 0.3.
  ASSERT_DOUBLE_EQ(map->West, 36.1);
  ASSERT_DOUBLE_EQ(map->North, 55.4);

  struct Stream {
    const char* label;
    ObjectCategory category;
    double lat, lon;  // first vertex relative to the map's corner point
  };
  const Stream streams[] = {
      {"town", ObjectCategory::Area, 0.0, 0.0},
      {"house", ObjectCategory::Detail, 0.01, 0.02},
      {"road", ObjectCategory::Polyline, 0.05, 0.2},
      {"poi", ObjectCategory::Poi, 0.25, 0.15},
  };
  // Row 0 is the first map's corner and row 1 the second's, matching the order in which merged
  // records are expected.
  const double corners[2][2] = {{55.1, 37.1}, {54.1, 36.1}};
  for (const Stream& s : streams) {
    // The cast picks the const overload, which hands back the level's stream, its word count and
    // its labels.
    const ConstCategoryLevel objects = CategoryAt(static_cast<const MapContext&>(*map), s.category, 0);
    RecordCursor records(objects.stream.get(), objects.words, s.category);
    for (int i = 0; i < 2; ++i) {
      // Record 0 of each stream must be the first map's object and record 1 the second's.
      ASSERT_EQ(records.Next(), RecordStep::Record) << s.label;
      // Labels stay paired with records, so index 0 carries the tag 1 and index 1 the tag 2, such
      // as town1 then town2.
      EXPECT_EQ(objects.labels[i].str(), s.label + std::to_string(i + 1));
      double lon = 0, lat = 0;
      const int32_t* vertex = records.record().vertices();
      // Converting the first vertex back to degrees checks the object was moved onto the common
      // grid, not copied with its old grid units.
      GridToGeo(*map, vertex[0], vertex[1], &lon, &lat);
      EXPECT_NEAR(lat, corners[i][0] + s.lat, 1e-6) << s.label << i + 1;
      EXPECT_NEAR(lon, corners[i][1] + s.lon, 1e-6) << s.label << i + 1;
    }
    // Exactly two records per stream: none lost and none duplicated by the merge.
    EXPECT_EQ(records.Next(), RecordStep::End) << s.label;
  }
}

// The first map declares two levels and puts its point on level 1; the second declares three and
// puts its point on level 0.
TEST_F(MergeTest, OutputsDescribeTheMergedMapWithTheFirstMapsNameAndLevels) {
  WriteText(dir_ / "city.mp",
            "[IMG ID]\nName=First\nCopyright=(c) first\nLevels=2\nLevel0=24\nLevel1=22\n"
            "[END-IMG ID]\n[POI]\nType=0x2a00\nData1=(55.5,37.5)\n[END]\n");
  WriteText(dir_ / "city_ext0.mp",
            "[IMG ID]\nName=Second\nLevels=3\nLevel0=20\nLevel1=18\nLevel2=16\n[END-IMG ID]\n"
            "[POI]\nType=0x2a00\nData0=(55.0,36.0)\n[END]\n");
  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(out_.name, "First");
  EXPECT_STREQ(out_.copyright, "(c) first");
  // The box is the union of both points: west 36.0 and south 55.0 from the second map, east 37.5
  // from the first.
  EXPECT_DOUBLE_EQ(out_.west, 36.0);
  EXPECT_DOUBLE_EQ(out_.east, 37.5);
  EXPECT_DOUBLE_EQ(out_.south, 55.0);
  // The merged map holds objects on levels 0 and 1, while the level count and the level scales
  // stay the first map's.
  EXPECT_EQ(out_.lowest, 0);
  EXPECT_EQ(out_.highest, 1);
  EXPECT_EQ(map->CurrentLevel, 0);
  EXPECT_EQ(map->LevelCount, 2);
  EXPECT_EQ(map->LevelScales[0], 120);
  EXPECT_EQ(map->LevelScales[1], 500);
  EXPECT_EQ(map->LevelScales[2], kUndeclaredLevelScale) << "the second map's Level2= is not taken";
}

// The further map is saved while the default projection is Mercator, so the merge must reproject
// it into the city's plain projection.
TEST_F(MergeTest, MergedMapKeepsTheFirstMapsProjection) {
  WriteText(dir_ / "src.mp", PoiMap("S", 55.6, 37.6, "mercator"));
  DefaultProjection = MercatorProjection;
  {
    std::unique_ptr<MapContext> m = Open(dir_ / "src.mp");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(SaveToFile((dir_ / "city_ext0.lxv").string().c_str(), *m));
  }
  fs::remove(dir_ / "src.mp");
  // Set back before the city opens, so the city itself is read in the plain projection.
  DefaultProjection = PlainProjection;
  WriteText(dir_ / "city.mp", PoiMap("City", 55.5, 37.5, "plain"));
  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  // Both points survive the reprojection: one from each map.
  EXPECT_EQ(PoiLabels(*map).size(), 2u);
  EXPECT_EQ(map->Projection, PlainProjection);
  EXPECT_EQ(out_.projection, PlainProjection);
}

TEST_F(MergeTest, RejectedOwnFormatFileInTheAtlasBeepsOnceAndIsSkipped) {
  WriteText(dir_ / "city.mp", PoiMap("City", 55.5, 37.5, "city"));
  // A 700-byte file with a few header words set and a run of filler bytes, which the own-format
  // reader is expected to reject.
  std::string bad(700, '\0');
  const uint32_t magic = 0xF5AB, marker = 0x89ABCDEF;
  std::memcpy(&bad[0], &magic, 4);
  std::memcpy(&bad[8], &marker, 4);
  std::memset(&bad[100], 0x7f, 200);
  WriteText(dir_ / "Atlas" / "city" / "bad.lxv", bad);
  WriteText(dir_ / "Atlas" / "city" / "good.mp", PoiMap("G", 55.6, 37.6, "good"));
  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  // The rejection beeps exactly once, and the scan still reaches good.mp behind it.
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(PoiLabels(*map), (std::set<std::string>{"city", "good"}));
}

TEST_F(MergeTest, SecondMapsCoverageEntriesPointAtItsCoveragePolygons) {
  // The first map lists its coverage polygon before a plain area; the second lists them the other
  // way round, so the second coverage entry must be shifted past both the first map's areas and
  // its own earlier polygon.
  WriteText(dir_ / "city.mp",
            "[IMG ID]\nName=C\n[END-IMG ID]\n"
            "[POLYGON]\nType=0x4b\nData0=(55.0,37.0),(55.0,37.2),(55.2,37.2),(55.2,37.0)\n[END]\n"
            "[POLYGON]\nType=0x3\nData0=(55.0,37.0),(55.1,37.1),(55.0,37.1)\n[END]\n");
  WriteText(dir_ / "city_ext0.mp",
            "[IMG ID]\nName=D\n[END-IMG ID]\n"
            "[POLYGON]\nType=0x3\nData0=(54.0,36.0),(54.1,36.1),(54.0,36.1)\n[END]\n"
            "[POLYGON]\nType=0x4b\nData0=(54.0,36.0),(54.0,36.3),(54.3,36.3),(54.3,36.0)\n[END]\n");
  std::unique_ptr<MapContext> map = Open(dir_ / "city.mp");
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->CoverageCount[0], 2);
  for (int i = 0; i < 2; ++i) {
    const int32_t offset = map->Coverage[0][i];
    ASSERT_GE(offset, 0);
    // Each coverage entry must be a word offset inside the merged area stream and point at a
    // coverage record's first word.
    ASSERT_LT(offset, map->AreaWords[0]);
    EXPECT_EQ(map->AreaStream[0][offset], kCoverageTypeCode);
  }
  // The second map's coverage polygon lies in the south-west of the common box.
  const int32_t* second = &map->AreaStream[0][map->Coverage[0][1]];
  // The second map's polygon starts at the common west edge, 36.0, so its smallest grid x is 0.
  EXPECT_EQ(second[kWordMinX], 0);
  // The coverage test finds both maps' areas where they were, and nothing between.
  EXPECT_EQ(PointInsideCoverage(*map, 36.15, 54.15), 1);
  EXPECT_EQ(PointInsideCoverage(*map, 37.1, 55.1), 1);
  EXPECT_EQ(PointInsideCoverage(*map, 36.6, 54.6), 0);
}

// A small city, W 37.60 S 55.74 E 37.63 N 55.76.
const char kSmallCity[] =
    "[IMG ID]\nName=City\n[END-IMG ID]\n"
    "[POLYLINE]\nType=0x0\nLabel=city\nData0=(55.74,37.60),(55.76,37.63)\n[END]\n";

// A further map without any object gives no box: merging it would widen the
// common box to longitude and latitude 0. It is skipped, and a numbered
// chain goes on behind it.
TEST_F(MergeTest, FurtherMapsWithoutObjectsChangeNothing) {
  // Declares two levels but holds no object, so it gives no box of its own.
  const std::string header = "[IMG ID]\nName=Empty\nLevels=2\nLevel0=24\n[END-IMG ID]\n";
  struct Case {
    const char* what;
    const char* file;      // the map without objects
    std::string text;      // its text, saved in the own format for a .lxv file
    const char* follower;  // a map merged after it, inside the city's box
    std::set<std::string> labels;
  } cases[] = {
      {"empty extension", "city_ext0.mp", "", "city_ext1.mp", {"city", "follower"}},
      {"header-only extension", "city_ext0.mp", header, "city_ext1.mp", {"city", "follower"}},
      {"extension without a valid pair", "city_ext0.mp",
       header + "[POLYLINE]\nType=0x0\nData0=(x,y),(55.1)\n[END]\n[POI]\nData0=\n[END]\n",
       "city_ext1.mp", {"city", "follower"}},
      // No map text at all: not opened, but skipped, not taken for missing.
      {"extension without header and objects", "city_ext0.mp",
       "notes\n[POLYLINE]\nType=0x0\nData0=(x,y)\n[END]\n", "city_ext1.mp", {"city", "follower"}},
      {"own-format extension", "city_ext0.lxv", header, "city_ext1.lxv", {"city", "follower"}},
      {"empty atlas map", "Atlas/city/empty.mp", "", "city_ext0.mp", {"city", "follower"}},
  };
  // The follower lies inside the city's box, so merging it leaves the box and outputs unchanged;
  // its label alone shows the chain went on.
  const std::string follower =
      "[IMG ID]\nName=F\n[END-IMG ID]\n"
      "[POLYLINE]\nType=0x0\nLabel=follower\nData0=(55.75,37.61),(55.75,37.62)\n[END]\n";
  // Each case gets its own subfolder, so one case's files never join another's chains or atlas.
  for (const Case& c : cases) {
    const fs::path dir = dir_ / c.what;
    WriteText(dir / "city.mp", kSmallCity);
    // An .lxv name is made by opening the text and saving it in the own format; this Open also
    // rewrites out_, which the city's open below replaces.
    for (const auto& [file, text] : {std::pair{fs::path(c.file), c.text},
                                     std::pair{fs::path(c.follower), follower}}) {
      if (file.extension() == ".lxv") {
        WriteText(dir / "source.mp", text);
        std::unique_ptr<MapContext> source = Open(dir / "source.mp");
        ASSERT_NE(source, nullptr) << c.what;
        fs::create_directories((dir / file).parent_path());
        ASSERT_TRUE(SaveToFile((dir / file).string().c_str(), *source)) << c.what;
        fs::remove(dir / "source.mp");
      } else {
        WriteText(dir / file, text);
      }
    }

    // Opening the city last leaves out_ describing the merged city map.
    std::unique_ptr<MapContext> map = Open(dir / "city.mp");
    ASSERT_NE(map, nullptr) << c.what;
    std::set<std::string> labels;
    for (int32_t i = 0; i < map->PolylineCount[0]; ++i) labels.insert(map->PolylineLabels[0][i].str());
    EXPECT_EQ(labels, c.labels) << c.what;
    EXPECT_EQ(out_.west, 37.60) << c.what;
    EXPECT_EQ(out_.south, 55.74) << c.what;
    EXPECT_EQ(out_.east, 37.63) << c.what;
    EXPECT_EQ(out_.north, 55.76) << c.what;
    EXPECT_STREQ(out_.name, "City") << c.what;
    EXPECT_EQ(out_.lowest, 0) << c.what;
    EXPECT_EQ(out_.highest, 0) << c.what;
    // The grid's width follows the city's own mean latitude.
    EXPECT_NEAR(map->CentreCos, std::cos(55.75 * 3.141592653589793 / 180.0), 1e-12) << c.what;
    // The city's road still runs from its south-west corner to its north-east
    // corner on the map's grid.
    const int32_t* road = map->PolylineStream[0].get();
    double lon = 0, lat = 0;
    GridToGeo(*map, road[kWordVertices], road[kWordVertices + 1], &lon, &lat);
    EXPECT_NEAR(lon, 37.60, 1e-6) << c.what;
    EXPECT_NEAR(lat, 55.74, 1e-6) << c.what;
    GridToGeo(*map, road[kWordVertices + 2], road[kWordVertices + 3], &lon, &lat);
    EXPECT_NEAR(lon, 37.63, 1e-6) << c.what;
    EXPECT_NEAR(lat, 55.76, 1e-6) << c.what;
  }
}

// The same holds the other way round: an opened map without objects has no
// box of its own, so the map merged into it gives the common box.
TEST_F(MergeTest, OpenMapWithoutObjectsTakesTheBoxOfTheMapMergedIntoIt) {
  // The opened map is only a header with two levels and no object, so it has no box of its own.
  WriteText(dir_ / "atlas.mp", "[IMG ID]\nName=Atlas\nLevels=2\nLevel1=22\n[END-IMG ID]\n");
  std::string city = kSmallCity;
  // Replacing the five characters of Data0 with Data1 moves the city's road to level 1 and keeps
  // the equals sign.
  city.replace(city.find("Data0="), 5, "Data1");
  WriteText(dir_ / "Atlas" / "atlas" / "city.mp", city);
  std::unique_ptr<MapContext> map = Open(dir_ / "atlas.mp");
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->PolylineCount[1], 1);
  // The name stays the open map's, while the box comes wholly from the atlas city.
  EXPECT_STREQ(out_.name, "Atlas");
  EXPECT_EQ(out_.west, 37.60);
  EXPECT_EQ(out_.south, 55.74);
  EXPECT_EQ(out_.east, 37.63);
  EXPECT_EQ(out_.north, 55.76);
  // Only level 1 holds an object, so lowest and highest both report 1.
  EXPECT_EQ(out_.lowest, 1);
  EXPECT_EQ(out_.highest, 1);
  EXPECT_EQ(map->LevelCount, 2);
  const int32_t* road = map->PolylineStream[1].get();
  double lon = 0, lat = 0;
  GridToGeo(*map, road[kWordVertices], road[kWordVertices + 1], &lon, &lat);
  EXPECT_NEAR(lon, 37.60, 1e-6);
  EXPECT_NEAR(lat, 55.74, 1e-6);
}

// In the second case the union spans four degrees of longitude against one of latitude, and its
// expected k is the first case's value divided by four and rounded down.
TEST(CommonGridTest, UnitsPerDegreeFollowsTheLargerExtent) {
  struct Case {
    double west1, south1, east1, north1, west2, south2, east2, north2;
    int32_t k;
  } cases[] = {
      {0.0, 0.0, 0.25, 0.25, 0.25, 0.25, 0.5, 0.5, 2147483647},
      {0.0, -0.5, 1.0, 0.5, 3.0, -0.25, 4.0, 0.25, 536870911},
      // The cosine in double precision: the text reader's, in extended
      // precision, gives this box 99999999.
      {0.0, 42.75, 29.363133628032621, 43.0, 10.0, 43.0, 11.0, 43.25, 100000000},
  };
  for (const Case& c : cases) {
    // Only the four box edges are set; the rest of each map keeps its defaults.
    MapContext a, b;
    a.West = c.west1, a.South = c.south1, a.East = c.east1, a.North = c.north1;
    b.West = c.west2, b.South = c.south2, b.East = c.east2, b.North = c.north2;
    EXPECT_EQ(ComputeCommonGrid(a, b).grid.k, c.k);
  }
}

// A map of one area polygon of three vertices, built by hand; a count of 2
// claims one polygon more than the stream holds.
std::unique_ptr<MapContext> TriangleMap(int32_t areaCount) {
  // One area record of 13 words with three vertex pairs; the area count is then set apart from the
  // stream so a count of 2 can disagree with it.
  auto map = testing::MapBuilder()
                 .Record(ObjectCategory::Area, 0, {0x3, 3, 0, 100, 200, 900, 800, 100, 200, 900, 200, 500, 800})
                 .Count(ObjectCategory::Area, 0, areaCount)
                 .Build(testing::DisplayRecords::kAsGiven);
  map->West = 37.0, map->East = 37.5, map->South = 55.0, map->North = 55.5;
  map->CentreLon = 37.25, map->CentreLat = 55.25;
  // The scale is set by hand, and the two calls after it derive the scale parameters and zoom
  // thresholds from it and the box above.
  map->UnitsPerDegree = 2147483647;
  UpdateScaleParameters(*map);
  ComputeZoomThresholds(*map);
  return map;
}

TEST(MergeMapsTest, FailedMergeLeavesTheOpenMapAsItWas) {
  const auto first = TriangleMap(1);
  ASSERT_TRUE(BuildDisplayRecords(*first));
  const auto second = TriangleMap(2);  // claims two polygons, holds one
  // Moving the second map's west edge makes the common box differ from the first map's own.
  second->West = 36.0;

  const auto untouched = TriangleMap(1);
  MapContext merged;
  // The refusal comes from the second map's count disagreeing with its stream, yet the first map
  // is compared afterwards against a fresh copy, cosine included, to show nothing of it moved.
  EXPECT_EQ(MergeMaps(merged, *first, *second).refusal, Refusal::kFewerRecordsThanCount);
  EXPECT_TRUE(testing::SameStoredMap(*untouched, *first));
  EXPECT_EQ(first->CentreCos, untouched->CentreCos);
}

TEST(MergeMapsTest, BuildingTheMergedMapSaysWhyItCannot) {
  const auto first = TriangleMap(1);
  const auto liar = TriangleMap(2);  // claims two polygons, holds one
  MapContext merged;
  EXPECT_EQ(BuildMergedMap(merged, *first, *liar, ComputeCommonGrid(*first, *liar)).refusal,
            Refusal::kFewerRecordsThanCount);

  // Two halves of what one stream can hold do not fit in one: refused
  // before anything is allocated.
  const auto half = TriangleMap(1);
  const auto otherHalf = TriangleMap(1);
  // Each level-3 polyline count is one word over half the limit, so their sum exceeds one stream
  // by two words.
  half->PolylineWords[3] = otherHalf->PolylineWords[3] = kMaxStreamWords / 2 + 1;
  MapContext tooLarge;
  EXPECT_EQ(BuildMergedMap(tooLarge, *half, *otherHalf, ComputeCommonGrid(*half, *otherHalf)).refusal,
            Refusal::kCountOutOfRange);
  // The area stream is still null, which shows the refusal came before any allocation.
  EXPECT_EQ(tooLarge.AreaStream[0], nullptr);
}

TEST(ReprojectionTest, PlainToMercatorAndBackMovesNoPointByMoreThanTwoUnits) {
  const auto built = TriangleMap(1);
  MapContext& map = *built;
  // The record's 13 words are kept so each one can be compared after the round trip.
  const std::vector<int32_t> before(map.AreaStream[0].get(), map.AreaStream[0].get() + 13);
  ASSERT_TRUE(ChangeProjectionAndPriority(map, true, MercatorProjection, false));
  EXPECT_EQ(map.Projection, MercatorProjection);
  // The first vertex's y must differ under Mercator, or the round trip would prove nothing.
  EXPECT_NE(map.AreaStream[0][kWordVertices + 1], before[kWordVertices + 1]);
  ASSERT_TRUE(ChangeProjectionAndPriority(map, true, PlainProjection, false));
  // Every word from kWordMinX through the last vertex is expected to come back within 2 grid units
  // of where it started.
  for (int w = kWordMinX; w < 13; ++w) EXPECT_NEAR(map.AreaStream[0][w], before[w], 2) << w;
  // A projection change is expected to reset the view: origin to 0 and zoom to 1.0.
  EXPECT_EQ(map.OriginX, 0);
  EXPECT_EQ(map.Zoom, 1.0);
}

TEST(ReprojectionTest, RecordWithoutVerticesHasOnlyItsBoxMoved) {
  const auto built = TriangleMap(1);
  MapContext& map = *built;
  // A record with a vertex count of 0, followed by words that must stay where they are.
  const int32_t record[] = {0x3, 0, 0, 1000, 2000, 3000, 4000, 77, 88, 99, 11, 22, 33};
  std::copy(std::begin(record), std::end(record), map.AreaStream[0].get());
  // With the stream ending after the box, the words behind it lie outside the stream.
  map.AreaWords[0] = 7;  // the stream ends behind the record's box
  // Halving k in the same plain projection should halve the box's grid coordinates.
  ReprojectMap(map, {.k = map.UnitsPerDegree / 2,
                    .cosine = map.CentreCos,
                    .west = map.West,
                    .north = map.North,
                    .projection = PlainProjection});
  EXPECT_NEAR(map.AreaStream[0][kWordMinX], 500, 1);
  EXPECT_NEAR(map.AreaStream[0][kWordMaxY], 2000, 1);
  // The word just past the stream's end must keep its value.
  EXPECT_EQ(map.AreaStream[0][7], 77);  // behind the stream: untouched
}

TEST(ReprojectionTest, NothingAskedChangesNothing) {
  const auto built = TriangleMap(1);
  MapContext& map = *built;
  map.OriginX = 40;
  map.Zoom = 3.0;
  // With both flags false, nothing is expected to change: the map stays equal to a fresh triangle
  // map, and the origin and zoom set above stay as they were.
  EXPECT_TRUE(ChangeProjectionAndPriority(map, false, MercatorProjection, false));
  EXPECT_TRUE(testing::SameStoredMap(*TriangleMap(1), map));
  EXPECT_EQ(map.OriginX, 40);
  EXPECT_EQ(map.Zoom, 3.0);
}

}  // namespace
}  // namespace brinvel
