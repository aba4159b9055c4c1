// Tests of the atlas index: line shapes, order, centres and their numbers,
// the file name, the all-or-nothing replacement, and a text map with
// Cyrillic street descriptions read through the opener.
#include "formats/atlas/atlas_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "context/type_styles.h"
#include "opening/open_map.h"
#include "projection/projection.h"
#include "testing/code_page.h"
#include "testing/comma_locale.h"
#include "testing/file_bytes.h"
#include "testing/map_comparison.h"
#include "testing/map_builder.h"
#include "testing/real_maps.h"
#include "testing/style_tables_guard.h"
#include "testing/temp_folder.h"
#include "testing/unprivileged_child.h"

namespace brinvel {
namespace {

namespace fs = std::filesystem;
using testing::MapBuilder;
using testing::Points;
using testing::ToCp1251;

// The type code given to every detail polygon the builder makes; the polygon appended in the
// comma-locale test uses Type=0x13 as well, and its line reaches the index.
constexpr int32_t kBuilding = 0x13;

std::string ReadAll(const fs::path& path) { return testing::ReadText(path); }

// Each test writes into a folder of its own; the default projection that a
// test sets is put back.
class AtlasIndex : public ::testing::Test {
 protected:

  // Writes the index of map beside dir_/map.lxv and returns its text.
  std::string Index(const MapContext& map) {
    // WriteAtlasFile swaps the extension of the path it is given, so the text is read back from
    // map.lxa; a refusal fails the expectation but whatever file is there is still read.
    EXPECT_TRUE(WriteAtlasFile(map, dir_ / "map.lxv"));
    return ReadAll(dir_ / "map.lxa");
  }

  // Files left in the folder besides the given ones.
  std::vector<std::string> Leftovers() const {
    // Lists every entry in the folder, directories included, so a temporary file left beside the
    // index shows up in the count or the sorted names the callers compare.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    return names;
  }

  testing::StyleTablesGuard tables_;
  testing::TempFolder folder_{"atlas"};
  // Initialised from folder_, which is declared before it and so is constructed first; swapping
  // the two declarations would read a folder that does not yet exist.
  const fs::path dir_ = folder_.path();
};

// Grid units are written unchanged when the map has no view.
std::unique_ptr<MapContext> WithoutView(MapBuilder hand) {
  auto map = hand.Build();
  // A zero UnitsPerPixel sends Centre down its grid-unit branch, so the expected numbers are plain
  // means of the vertices as built.
  map->UnitsPerPixel = 0.0;
  return map;
}

TEST_F(AtlasIndex, MapWithoutDescribedDetailPolygonsGivesAnEmptyFile) {
  // An empty map still yields a created, empty index, and a detail polygon with neither text gets
  // no line.
  EXPECT_EQ(Index(*WithoutView(MapBuilder())), "");
  EXPECT_EQ(Index(*WithoutView(MapBuilder().Detail(0, kBuilding, {{0, 0}, {2, 0}, {2, 2}}))), "");
  // Labels of other categories are not part of the index.
  EXPECT_EQ(Index(*WithoutView(MapBuilder().Area(0, 0x1, {{0, 0}, {2, 0}, {2, 2}}, "Заречье"))), "");
}

TEST_F(AtlasIndex, LinesCarryTheTextsAndTheMeanOfTheVertices) {
  const Points square = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  // The builder's first text comes out second: the index writes the description, then the label.
  // The square's centre is (0+4+4+0)/4 = 2 across and (0+0+2+2)/4 = 1 down.
  auto map = WithoutView(MapBuilder()
                             .Detail(0, kBuilding, square, "12а", "улица Ленина")
                             .Detail(0, kBuilding, square, "", "проспект Мира")
                             .Detail(0, kBuilding, square, "7/2", "")
                             .Detail(0, kBuilding, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}, "a;b", "c\r\nd"));
  // Last line: (1+2+2+1)/4 = 1.5 and (1+1+2+1)/4 = 1.25. Its texts carry ';' and CRLF as they
  // stand, so that line no longer splits into four fields.
  EXPECT_EQ(Index(*map),
            "улица Ленина;12а;2.000000;1.000000\r\n"
            "проспект Мира;;2.000000;1.000000\r\n"
            "7/2;;2.000000;1.000000\r\n"
            // A closing vertex is counted like any other; texts go unescaped.
            "c\r\nd;a;b;1.500000;1.250000\r\n");
}

TEST_F(AtlasIndex, PolygonsWithoutTextsAdvanceTheObjectCount) {
  // The middle polygon has no text and writes nothing, yet its record still takes an index, so the
  // third polygon's label "3" is found at index 2.
  auto map = WithoutView(MapBuilder()
                             .Detail(0, kBuilding, {{0, 0}, {2, 0}, {2, 2}}, "1")
                             .Detail(0, kBuilding, {{10, 10}, {12, 10}, {12, 12}})
                             .Detail(0, kBuilding, {{20, 20}, {23, 20}, {23, 23}}, "3"));
  // (0+2+2)/3 = 1.333333 and (0+0+2)/3 = 0.666667 after rounding to six decimals; (20+23+23)/3 =
  // 22 and (20+20+23)/3 = 21.
  EXPECT_EQ(Index(*map),
            "1;;1.333333;0.666667\r\n"
            "3;;22.000000;21.000000\r\n");
}

TEST_F(AtlasIndex, LevelsComeInOrderFromLevel0) {
  // Polygons are added out of level order; the index walks levels from 0 upward and keeps
  // insertion order within a level. The centres are 2, 4, 3 and 1, halves of the second vertex's
  // x.
  auto map = WithoutView(MapBuilder()
                             .Detail(2, kBuilding, {{0, 0}, {2, 0}}, "level 2")
                             .Detail(0, kBuilding, {{0, 0}, {4, 0}}, "level 0 first")
                             .Detail(1, kBuilding, {{0, 0}, {6, 0}}, "level 1")
                             .Detail(0, kBuilding, {{0, 0}, {8, 0}}, "level 0 second"));
  EXPECT_EQ(Index(*map),
            "level 0 first;;2.000000;0.000000\r\n"
            "level 0 second;;4.000000;0.000000\r\n"
            "level 1;;3.000000;0.000000\r\n"
            "level 2;;1.000000;0.000000\r\n");
}

TEST_F(AtlasIndex, DetailPolygonWithoutVerticesGetsNoLine) {
  // A polygon with text but no vertices is skipped, since its mean would divide by zero; one
  // vertex is its own centre.
  auto map = WithoutView(MapBuilder().Detail(0, kBuilding, {}, "empty").Detail(0, kBuilding, {{2, 4}}, "one"));
  EXPECT_EQ(Index(*map), "one;;2.000000;4.000000\r\n");
}

TEST_F(AtlasIndex, CentresInDegreesFollowTheMapsProjection) {
  // 1000 units per degree across and down, west -1, north 56.
  auto plain = MapBuilder().Detail(0, kBuilding, {{400, 100}, {600, 300}}, "x").Build();
  plain->UnitsPerPixel = 1.0;
  plain->UnitsPerDegreeX = 1000.0;
  plain->UnitsPerDegree = 1000;
  plain->West = -1.0;
  plain->North = 56.0;
  plain->Projection = PlainProjection;
  // Vertex means are 500 and 200: longitude 500/1000 + (-1) = -0.5, latitude 56 - 200/1000 = 55.8.
  EXPECT_EQ(Index(*plain), "x;;-0.500000;55.800000\r\n");

  // The example longitude 37.6173 and a Mercator latitude.
  auto mercator = MapBuilder().Detail(0, kBuilding, {{6173, 0}, {6173, 0}}, "y").Build();
  mercator->UnitsPerPixel = 1.0;
  mercator->UnitsPerDegreeX = 10000.0;
  mercator->West = 37.0;
  mercator->NorthOrdinate = MercatorY(55.75);
  mercator->Projection = MercatorProjection;
  EXPECT_EQ(Index(*mercator), "y;;37.617300;55.750000\r\n");
}

TEST_F(AtlasIndex, NumbersUseAPointWhateverTheLocale) {
  // A host may run with a locale whose decimal point is a comma.
  std::string text;
  {
    // The index is written while the comma locale is in force and compared only after it is
    // restored; a host without such a locale skips the test.
    testing::CommaDecimalLocale comma;
    if (!comma.Active()) GTEST_SKIP() << testing::CommaDecimalLocale::kMissing;
    text = Index(*WithoutView(MapBuilder().Detail(0, kBuilding, {{1, 1}, {2, 2}}, "z")));
  }
  EXPECT_EQ(text, "z;;1.500000;1.500000\r\n");
}

// Only the last extension is replaced: city.v2.mp keeps ".v2", a name without one gains ".lxa",
// and the dot in the folder name maps.d is not taken as the file's extension.
TEST_F(AtlasIndex, TheExtensionOfThePathBecomesLxa) {
  auto map = WithoutView(MapBuilder().Detail(0, kBuilding, {{1, 1}}, "a"));
  fs::create_directories(dir_ / "maps.d");
  struct Case {
    fs::path given;
    fs::path written;
  } cases[] = {
      {dir_ / "city.lxv", dir_ / "city.lxa"},
      {dir_ / "city.v2.mp", dir_ / "city.v2.lxa"},
      {dir_ / "city", dir_ / "city.lxa"},
      {dir_ / "maps.d" / "city", dir_ / "maps.d" / "city.lxa"},
      {dir_ / "Заречье.mp", dir_ / "Заречье.lxa"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(WriteAtlasFile(*map, c.given.c_str())) << c.given;
    EXPECT_EQ(ReadAll(c.written), "a;;1.000000;1.000000\r\n") << c.written;
  }
}

TEST_F(AtlasIndex, FailureLeavesTheOldIndexInPlace) {
  auto map = WithoutView(MapBuilder().Detail(0, kBuilding, {{1, 1}}, "new"));
  // No such folder.
  EXPECT_EQ(WriteAtlasFile(*map, dir_ / "missing" / "map.lxv").refusal, Refusal::kCannotCreateTarget);
  // The target name is taken by a folder: refused before anything is made.
  fs::create_directories(dir_ / "taken.lxa");
  EXPECT_EQ(WriteAtlasFile(*map, dir_ / "taken.lxv").refusal, Refusal::kTargetNotReplaceable);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.lxa"));

  // A damaged stream (a record claiming more vertices than the stream holds)
  // writes nothing over a good index.
  std::ofstream(dir_ / "map.lxa", std::ios::binary) << "good;;1.000000;1.000000\r\n";
  auto damaged = WithoutView(MapBuilder().Detail(0, kBuilding, {{1, 1}, {2, 2}}, "bad"));
  // Overwrites the count word of the first level-0 detail record, so the record claims more words
  // than the stream holds and the cursor reports damage before anything is written.
  damaged->DetailStream[0][kWordCount] = 3;
  EXPECT_EQ(WriteAtlasFile(*damaged, dir_ / "map.lxv").refusal, Refusal::kRecordOverrunsStream);
  EXPECT_EQ(ReadAll(dir_ / "map.lxa"), "good;;1.000000;1.000000\r\n");
  std::vector<std::string> left = Leftovers();
  std::sort(left.begin(), left.end());
  // Only the pre-existing index and the folder remain: neither refusal left a temporary file.
  EXPECT_EQ(left, (std::vector<std::string>{"map.lxa", "taken.lxa"}));
}

TEST_F(AtlasIndex, AnIndexTheCallerMayNotWriteOrThatIsNoFileIsKept) {
  auto map = WithoutView(MapBuilder().Detail(0, kBuilding, {{1, 1}}, "new"));
  const std::string old = "old;;1.000000;1.000000\r\n";
  // The read-only mode is enforced only for a process without privileges, so the checks run in a
  // child that drops them; where that is impossible the test is skipped instead of passing
  // vacuously.
  const auto outcome = brinvel::testing::RunUnprivileged(dir_, [&] {
    brinvel::testing::ChildChecks checks;
    for (const char* name : {"ro.lxa", "rw.lxa"}) std::ofstream(dir_ / name, std::ios::binary) << old;
    ::chmod((dir_ / "ro.lxa").c_str(), 0444);
    // A read-only index is refused rather than replaced, although the folder itself stays
    // writable.
    checks.Expect(WriteAtlasFile(*map, dir_ / "ro.lxv").refusal == Refusal::kTargetNotReplaceable,
                  "read-only index rewritten, or refused for another reason");
    checks.Expect(ReadAll(dir_ / "ro.lxa") == old, "read-only index changed");
    checks.Expect(WriteAtlasFile(*map, dir_ / "rw.lxv").ok(), "writable index refused");
    checks.Expect(ReadAll(dir_ / "rw.lxa") == "new;;1.000000;1.000000\r\n", "writable index kept");
    // Exactly ro.lxa and rw.lxa, so the successful commit and the refusal both cleaned up behind
    // them.
    checks.Expect(Leftovers().size() == 2, "a temporary file was left");
    return checks.failures();
  });
  if (outcome.kind == brinvel::testing::UnprivilegedOutcome::kCannotDropPrivileges) {
    GTEST_SKIP() << outcome.detail;
  }
  ASSERT_EQ(outcome.kind, brinvel::testing::UnprivilegedOutcome::kRan) << outcome.detail;
  EXPECT_EQ(outcome.failures, "");

  // Something other than a regular file under the index's name.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.lxa").c_str(), 0644), 0);
  EXPECT_EQ(WriteAtlasFile(*map, dir_ / "fifo.lxv").refusal, Refusal::kTargetNotReplaceable);
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.lxa"));
  // Three entries: the two files the child made plus the FIFO.
  EXPECT_EQ(Leftovers().size(), 3u) << "a temporary file was left";
}

TEST_F(AtlasIndex, AnIndexNamedByALinkIsWrittenWhereTheLinkLeadsAndTheLinkStays) {
  auto map = WithoutView(MapBuilder().Detail(0, kBuilding, {{1, 1}}, "new"));
  const std::string line = "new;;1.000000;1.000000\r\n";
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // name, contents
    const char* written;  // null when refused
  };
  const Case cases[] = {
      {"to a missing file beside it", {{"map.lxa", "index.lxa"}}, "index.lxa"},
      {"a chain of two into another folder", {{"map.lxa", "l2"}, {"l2", "other/index.lxa"}},
       "other/index.lxa"},
      {"a loop", {{"map.lxa", "l2"}, {"l2", "map.lxa"}}, nullptr},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder so links from an earlier case cannot redirect this one.
    testing::TempFolder folder("atlas");
    const fs::path dir = folder.path();
    fs::create_directory(dir / "other");
    // Link contents are relative, so they resolve against the folder that holds the link.
    for (const auto& [name, contents] : c.links) fs::create_symlink(contents, dir / name);
    const Status status = WriteAtlasFile(*map, dir / "map.lxv");
    // A chain is followed to its end and written there; a loop cannot be resolved and is refused
    // as an uncreatable target.
    EXPECT_EQ(status.refusal, c.written ? Refusal::kNone : Refusal::kCannotCreateTarget) << c.what;
    if (c.written != nullptr) {
      EXPECT_EQ(ReadAll(dir / c.written), line) << c.what;
    }
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir / link.first)) << c.what;
    // The links, the written file and the other folder, and no temporary.
    std::vector<std::string> expected{"other"};
    for (const auto& link : c.links) expected.push_back(link.first);
    // Only a written file directly in the folder joins this listing; one inside "other" is counted
    // separately below.
    if (c.written != nullptr && fs::path(c.written).parent_path().empty()) expected.push_back(c.written);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected) << c.what;
    const bool inOther = c.written != nullptr && !fs::path(c.written).parent_path().empty();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "other"), fs::directory_iterator()), inOther ? 1 : 0)
        << c.what;
  }
}

TEST_F(AtlasIndex, LongerOldIndexIsReplacedAsAWhole) {
  // Five thousand bytes, far longer than the new line, so any old bytes kept past the new end
  // would show in the read-back text.
  std::ofstream(dir_ / "map.lxa", std::ios::binary) << std::string(5000, 'o');
  EXPECT_EQ(Index(*WithoutView(MapBuilder().Detail(0, kBuilding, {{1, 1}}, "a"))), "a;;1.000000;1.000000\r\n");
}

// The fixture's detail polygons in source order, with the mean of their
// vertices in degrees; the one without texts and the area polygon give no line.
struct Expected {
  // Converted with ToCp1251 before comparing, since the index keeps the map's bytes unconverted.
  std::string texts;  // UTF-8 here; the file holds code page 1251
  double lon;
  double lat;
};

// A detail polygon of a text map as the source file gives it.
struct SourcePolygon {
  int level;
  std::string texts;
  double lon;
  double lat;
};

// The described detail polygons of a text map, read straight from its text:
// each must have exactly one DataN line, whose N is its level.
std::vector<SourcePolygon> DescribedDetailPolygons(const std::string& file, bool* singleData) {
  std::vector<SourcePolygon> found;
  std::istringstream in(file);
  std::string line, type, label, description;
  std::vector<std::pair<int, std::string>> data;
  bool inPolygon = false;
  *singleData = true;
  while (std::getline(in, line)) {
    // The source file may use CRLF; the '\r' getline leaves would otherwise spoil the section and
    // key matches.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "[POLYGON]" || line == "[RGN80]") {
      inPolygon = true;
      // Fields are reset per section so a later polygon inherits nothing from an earlier one.
      type = label = description = "";
      data.clear();
    } else if (inPolygon && line.rfind("[END", 0) == 0) {
      inPolygon = false;
      // stol with base 16 accepts the "0x" prefix the Type values carry.
      const int32_t code = static_cast<int32_t>(std::stol(type, nullptr, 16));
      // Only polygons whose style row has its detail flag set to 1 are kept, matching the category
      // the index walks.
      if (PolygonStyles[StyleRowOf(PolygonStyles, kPolygonStyleCount, code)].detail != 1) continue;
      if (label.empty() && description.empty()) continue;
      // A polygon on several levels would need one line per level; such polygons are set aside and
      // flagged, and the caller asserts that none occur.
      if (data.size() != 1) {
        *singleData = false;
        continue;
      }
      SourcePolygon p{data[0].first, "", 0.0, 0.0};
      if (!description.empty()) p.texts += description + ";";
      if (!label.empty()) p.texts += label + ";";
      // The same field rule as the index: a lone text still fills two fields.
      if (description.empty() || label.empty()) p.texts += ";";
      std::istringstream pairs(data[0].second);
      double lat = 0, lon = 0;
      char open, comma, close, separator;
      int n = 0;
      // Pairs are read latitude first, as the text stores them; the separator read after the last
      // ')' fails, which ends the loop.
      while (pairs >> open >> lat >> comma >> lon >> close) {
        p.lat += lat;
        p.lon += lon;
        ++n;
        pairs >> separator;
      }
      p.lat /= n;
      p.lon /= n;
      found.push_back(p);
    } else if (inPolygon) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const std::string value = line.substr(eq + 1);
      if (key == "Type") type = value;
      // HouseNumber and Label both feed the label field; whichever comes later in the section
      // wins.
      if (key == "Label" || key == "HouseNumber") label = value;
      if (key == "StreetDesc") description = value;
      // "DataN" with a single digit N gives the level directly.
      if (key.size() == 5 && key.rfind("Data", 0) == 0) data.emplace_back(key[4] - '0', value);
    }
  }
  // A stable sort keeps source order within each level, the order in which the index writes one
  // level's lines.
  std::stable_sort(found.begin(), found.end(),
                   [](const SourcePolygon& a, const SourcePolygon& b) { return a.level < b.level; });
  return found;
}

TEST_F(AtlasIndex, RealMapListsItsNamedDetailAreasByLevel) {
  const fs::path source = testing::RealMap("tracksource_br_90000054.mp");
  // The real map is optional; its absence skips the test.
  if (!fs::exists(source)) GTEST_SKIP() << testing::RealMapsAbsent(source);
  bool singleData = false;
  const std::vector<SourcePolygon> expected = DescribedDetailPolygons(ReadAll(source), &singleData);
  ASSERT_TRUE(singleData);
  ASSERT_FALSE(expected.empty());

  char name[1024], copyright[1024];
  double west, south, east, north;
  int32_t lowest, highest;
  uint8_t projection;
  std::unique_ptr<MapContext> map = CreateMap(source.string(), MapInfo{name, copyright, &west, &south, &east,
                                                                      &north, &lowest, &highest, &projection});
  ASSERT_NE(map, nullptr);
  const Status written = WriteAtlasFile(*map, dir_ / "real.mp");
  // The map is closed before the index is read back.
  map.reset();
  ASSERT_TRUE(written.ok()) << written;

  std::istringstream lines(ReadAll(dir_ / "real.lxa"));
  std::string line;
  size_t count = 0;
  while (std::getline(lines, line)) {
    ASSERT_LT(count, expected.size()) << line;
    const SourcePolygon& e = expected[count++];
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    // Texts compared as raw bytes, since both sides come from the same file; the rest of the line
    // holds the two numbers.
    ASSERT_EQ(line.substr(0, e.texts.size()), e.texts) << count;
    const std::string numbers = line.substr(e.texts.size());
    const size_t separator = numbers.find(';');
    ASSERT_NE(separator, std::string::npos) << line;
    // 1.5e-6 allows for rounding to six decimals (at most 5e-7) plus what the grid loses.
    EXPECT_NEAR(std::stod(numbers.substr(0, separator)), e.lon, 1.5e-6) << line;
    EXPECT_NEAR(std::stod(numbers.substr(separator + 1)), e.lat, 1.5e-6) << line;
  }
  // Equal counts mean the index has no missing lines.
  EXPECT_EQ(count, expected.size());
}

class AtlasIndexOfTextMap : public AtlasIndex, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(AtlasIndexOfTextMap, ListsTheStreetDescriptionsLineByLine) {
  const fs::path source = fs::path(LORIX_FIXTURES_DIR) / "streets_cp1251_crlf.mp";
  ASSERT_TRUE(fs::exists(source));
  uint8_t projection = GetParam();
  // Sets the projection that maps opened afterwards take; the next check confirms the map opened
  // in it.
  ASSERT_TRUE(SetGetTypeProjections(projection, true));
  char name[1024], copyright[1024];
  double west, south, east, north;
  int32_t lowest, highest;
  uint8_t opened;
  std::unique_ptr<MapContext> map = CreateMap(source.string(), MapInfo{name, copyright, &west, &south, &east,
                                                                      &north, &lowest, &highest, &opened});
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(opened, projection);

  const Status written = WriteAtlasFile(*map, dir_ / "streets.mp");
  map.reset();
  ASSERT_TRUE(written.ok()) << written;

  const Expected expected[] = {
      {"улица Ленина;12а;", 37.6103, 55.7502},
      {"проспект Мира; гаражи;;", 37.6125, 55.7522},
      {"7/2;;", (37.6140 + 37.6140 + 37.6150) / 3, (55.7530 + 55.7536 + 55.7536) / 3},
      {"улица Ленина;14;", 37.6173, 55.7552},
      {"Садовая улица;1;", 37.6163, 55.7542},  // level 1 after level 0
  };
  std::istringstream lines(ReadAll(dir_ / "streets.lxa"));
  std::string line;
  size_t count = 0;
  while (std::getline(lines, line)) {
    ASSERT_LT(count, std::size(expected)) << line;
    const Expected& e = expected[count++];
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    const std::string texts = ToCp1251(e.texts);
    ASSERT_EQ(line.substr(0, texts.size()), texts) << count;
    const std::string numbers = line.substr(texts.size());
    const size_t separator = numbers.find(';');
    ASSERT_NE(separator, std::string::npos) << line;
    const std::string lon = numbers.substr(0, separator);
    const std::string lat = numbers.substr(separator + 1);
    // The length from the '.' to the end is 7, a point plus six decimals.
    EXPECT_EQ(lon.size() - lon.find('.'), 7u) << lon;  // six decimals
    EXPECT_EQ(lat.size() - lat.find('.'), 7u) << lat;
    // The grid keeps about 10^-8 degrees; the text keeps six decimals.
    EXPECT_NEAR(std::stod(lon), e.lon, 1.5e-6) << count;
    EXPECT_NEAR(std::stod(lat), e.lat, 1.5e-6) << count;
  }
  EXPECT_EQ(count, std::size(expected));
}

INSTANTIATE_TEST_SUITE_P(Projections, AtlasIndexOfTextMap,
                         ::testing::Values(PlainProjection, MercatorProjection));

// Under a locale with a decimal comma, as a host that takes its user's
// locale runs, a text map reads into the same map as under "C", and its
// index is written byte for byte the same, with decimal points. The last
// polygon's numbers (long ones, exponents) take the reader's general path.
TEST_F(AtlasIndex, ACommaLocaleChangesNeitherTheTextMapReadNorTheIndexWritten) {
  std::string text = testing::ReadText(fs::path(LORIX_FIXTURES_DIR) / "streets_cp1251_crlf.mp");
  ASSERT_FALSE(text.empty());
  // Each vertex is written in a different number form for the same values: latitudes 55.754,
  // 55.754 and 55.7546, longitudes 37.616, 37.616 and 37.617.
  text += "\r\n[POLYGON]\r\nType=0x13\r\nStreetDesc=x\r\nHouseNumber=1\r\n"
          "Data0=(55.75400000000000000001,37.6160),(5.5754e1,3.7616E+1),(55.7546,0.3761700e2)\r\n"
          "[END]\r\n";
  const fs::path source = dir_ / "decimals.mp";
  std::ofstream(source, std::ios::binary) << text;
  // Opening and indexing both run inside the caller's locale scope; the map is returned so the two
  // readings can be compared.
  const auto openAndIndex = [&](const char* index) {
    char name[1024], copyright[1024];
    double west, south, east, north;
    int32_t lowest, highest;
    uint8_t opened;
    std::unique_ptr<MapContext> map = CreateMap(
        source.string(), MapInfo{name, copyright, &west, &south, &east, &north, &lowest, &highest, &opened});
    if (map != nullptr) {
      EXPECT_TRUE(WriteAtlasFile(*map, dir_ / index).ok());
    }
    return map;
  };
  // Kept alive until the end so its stored form can be compared with the comma-locale map.
  const std::unique_ptr<MapContext> underC = openAndIndex("c.lxv");
  ASSERT_NE(underC, nullptr);
  std::unique_ptr<MapContext> underComma;
  {
    testing::CommaDecimalLocale comma;
    if (!comma.Active()) GTEST_SKIP() << testing::CommaDecimalLocale::kMissing;
    underComma = openAndIndex("comma.lxv");
  }
  ASSERT_NE(underComma, nullptr);
  // The maps themselves must match, not only the text written from them.
  EXPECT_TRUE(testing::SameStoredMap(*underC, *underComma));
  const std::string index = ReadAll(dir_ / "c.lxa");
  EXPECT_EQ(ReadAll(dir_ / "comma.lxa"), index);
  // Description x and house number 1 give "x;1;"; the longitude mean (37.616+37.616+37.617)/3 =
  // 37.616333 begins with 37.616.
  EXPECT_NE(index.find("x;1;37.616"), std::string::npos) << index;
}

}  // namespace
}  // namespace brinvel
