// Whole loads: fixtures with the old section tags, line ends and code page
// 1251 labels, every cut of a file, and the real maps of the shared folder.
#include "formats/textmap/load_text_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "context/object_category.h"
#include "projection/projection.h"
#include "projection/view.h"
#include "testing/code_page.h"
#include "testing/file_bytes.h"
#include "testing/map_comparison.h"
#include "testing/piece_source.h"
#include "testing/real_maps.h"
#include "testing/text_map_loading.h"

namespace brinvel {
namespace {

using namespace testing;

const std::string kFixtures = LORIX_FIXTURES_DIR;

TEST(LoadTextMapFixtureTest, OldSectionTagsWithOriginKeysAndCp1251Labels) {
  auto map = LoadText(ReadText(kFixtures + "/old_tags_cp1251_crlf.mp"));
  EXPECT_EQ(map->Name, ToCp1251("Тестовый город"));
  EXPECT_EQ(map->Copyright, "Lorix, 2024");
  EXPECT_EQ(map->LevelCount, 3);
  EXPECT_EQ(map->LevelScales[0], 120);
  EXPECT_EQ(map->LevelScales[1], 500);
  EXPECT_EQ(map->LevelScales[2], 5000);
  EXPECT_EQ(map->LowestLevel, 0);
  EXPECT_EQ(map->HighestLevel, 2);
  EXPECT_EQ(map->West, 37.6);
  EXPECT_EQ(map->East, 37.63);
  EXPECT_EQ(map->South, 55.74);
  EXPECT_EQ(map->North, 55.76);

  // [RGN10] makes POIs from OriginN=, one per level.
  ASSERT_EQ(map->PoiCount[0], 1);
  ASSERT_EQ(map->PoiCount[1], 1);
  EXPECT_EQ(map->PoiLabels[0][0].str(), ToCp1251("Кафе «Ромашка»"));
  EXPECT_EQ(map->PoiStream[0][kWordType], 0x2a00);

  // [RGN40] polylines: the street (priority 3) before the ring road (7).
  ASSERT_EQ(map->PolylineCount[0], 2);
  EXPECT_EQ(map->PolylineWords[0], 13 + 11);
  EXPECT_EQ(map->PolylineStream[0][kWordType], 0x6);
  EXPECT_EQ(map->PolylineStream[0][13 + kWordType], 0x1);
  EXPECT_EQ(map->PolylineLabels[0][0].str(), ToCp1251("улица Ленина"));
  EXPECT_EQ(map->PolylineLabels[0][1].str(), ToCp1251("МКАД"));
  EXPECT_EQ(map->PolylineCount[1], 1);

  // [RGN80]: a detail building with house number and street, the coverage
  // area on two levels, and a park on level 2. [RGN20] counts nothing.
  ASSERT_EQ(map->DetailCount[0], 1);
  EXPECT_EQ(map->DetailLabels[0][0].str(), ToCp1251("12а"));
  EXPECT_EQ(map->DetailDescriptions[0][0].str(), ToCp1251("улица Ленина"));
  EXPECT_EQ(map->AreaCount[0], 1);
  EXPECT_EQ(map->CoverageCount[0], 1);
  EXPECT_EQ(map->CoverageCount[1], 1);
  ASSERT_EQ(map->AreaCount[2], 1);
  EXPECT_EQ(map->AreaLabels[2][0].str(), ToCp1251("Парк Горького"));
  EXPECT_TRUE(BuildDisplayRecords(*map));
}

TEST(LoadTextMapFixtureTest, LineEndsAndAMissingFinalLineEndGiveTheSameMap) {
  auto crlf = LoadText(ReadText(kFixtures + "/old_tags_cp1251_crlf.mp"));
  auto lf = LoadText(ReadText(kFixtures + "/old_tags_cp1251_lf_no_final_newline.mp"));
  EXPECT_TRUE(SameStoredMap(*crlf, *lf));
  // A lone CR ends lines too.
  std::string cr = ReadText(kFixtures + "/old_tags_cp1251_lf_no_final_newline.mp");
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  EXPECT_TRUE(SameStoredMap(*LoadText(cr), *lf));
}

TEST(LoadTextMapFixtureTest, EveryCutOfAFileLoadsWithinItsReservations) {
  // Each prefix is loaded from an exactly sized buffer; LoadText checks that
  // the object pass wrote exactly what the scan pass reserved.
  const std::string text = ReadText(kFixtures + "/old_tags_cp1251_crlf.mp");
  ASSERT_FALSE(text.empty());
  for (size_t length = 0; length <= text.size(); ++length) {
    auto map = LoadText(text.substr(0, length));
    if (HasFailure()) {
      ADD_FAILURE() << "cut at " << length;
      return;
    }
  }
}

// Any image loads into a whole map; one in which the reader found neither
// the header nor an object is refused as no map text, though.
TEST(LoadTextMapTest, LoadsAnyImage) {
  MapContext empty;
  EXPECT_EQ(LoadTextMap(empty, nullptr, 0).refusal, Refusal::kNoMapText);
  EXPECT_EQ(empty.LowestLevel, 100);
  EXPECT_EQ(empty.HighestLevel, 0);
  const std::string junk("\x00\xff[[[POLY\r\n[END]Data9=(((,,,)))", 31);
  MapContext map;
  EXPECT_EQ(LoadTextMap(map, reinterpret_cast<const unsigned char*>(junk.data()), static_cast<int32_t>(junk.size()))
                .refusal,
            Refusal::kNoMapText);
  EXPECT_TRUE(BuildDisplayRecords(map));
  for (const std::string& text : {junk + "[IMG ID]", junk + "[POI]Data0=(1,2)"}) {
    MapContext opened;
    EXPECT_TRUE(LoadTextMap(opened, reinterpret_cast<const unsigned char*>(text.data()), int32_t(text.size())))
        << text;
  }
}

// A text read from a source in pieces, through a window that starts at
// window bytes.
// With part_bytes, its objects are placed part by part on threads threads.
std::unique_ptr<MapContext> LoadPieces(PieceSource& source, size_t window, Status* status = nullptr,
                                       size_t part_bytes = 0, int threads = 1) {
  auto map = std::make_unique<MapContext>();
  const Status loaded = LoadTextMap(*map, source, window, part_bytes, threads);
  if (status != nullptr) *status = loaded;
  else EXPECT_TRUE(loaded) << loaded;
  return map;
}

// Texts whose keys, tags, values and pairs fall across every piece and
// window boundary when they are read a few bytes at a time.
const char* const kPieceTexts[] = {
    "[IMG ID]\nName=Pieces\r\nCopyright=C\nLevels=2\nLevel0=24\nLevel1:18\n[END-IMG ID]\n"
    "[POLYLINE]\nType=0x1\nLabel=A\nData0=(55.75,37.61),(55.76,37.62)\nData1=(55.75 , 37.61),(x,y),(55.76,37.62)\n[END]"
    "[POLYGON]\nType=0x13\nHouseNumber=12\nStreetDesc=Main\nData0=(1,2),(1,3),(2,2)\n[END]\n"
    "[RGN10]\nType=0x2a00\nOrigin1=(55.0,37.0),(56.0,38.0)\nLabel=late\n[END-RGN10]\n"
    "[POLYGON]\nType=0x0\nType=0x4b\nData2=(55.5,37.5),(55.6,37.7),(55.9,37.9),\n[END]\n",
    "[POI]Data0=(1,2)[END][POI]Data0=(3,4)",  // no line ends at all, no final end tag
    "[POLYLINE]\nData0=(1,2),(3,4",            // the text ends inside a pair
    "[IMG ID]\nName=no end tag\nData0=(1,2)\n",
};

TEST(LoadTextSourceTest, ReadingInPiecesGivesTheSameMapAsTheWholeImage) {
  std::vector<std::string> texts(std::begin(kPieceTexts), std::end(kPieceTexts));
  texts.push_back(ReadText(kFixtures + "/old_tags_cp1251_crlf.mp"));
  texts.push_back(ReadText(kFixtures + "/old_tags_cp1251_lf_no_final_newline.mp"));
  for (const std::string& text : texts) {
    const std::unique_ptr<MapContext> whole = LoadText(text);
    for (size_t window : {1, 2, 5, 16, 4096}) {
      for (size_t piece : {1, 3, 7, 100000}) {
        PieceSource source(text, piece);
        EXPECT_TRUE(SameStoredMap(*whole, *LoadPieces(source, window)))
            << "window " << window << ", pieces of " << piece << ": " << text.substr(0, 60);
        EXPECT_EQ(source.passes(), 2);
      }
    }
  }
}

TEST(LoadTextMapRealTest, RealMapsReadInPiecesGiveTheSameMap) {
  if (!std::filesystem::is_directory(RealMapsFolder())) GTEST_SKIP() << RealMapsAbsent(RealMapsFolder());
  for (const auto& entry : std::filesystem::directory_iterator(RealMapsFolder())) {
    if (entry.path().extension() != ".mp") continue;
    const std::string text = ReadText(entry.path().string());
    PieceSource source(text, 4093);
    EXPECT_TRUE(SameStoredMap(*LoadText(text), *LoadPieces(source, 1000)))
        << entry.path().filename();
  }
}

TEST(LoadTextMapRealTest, RealMapsPlacedPartByPartOnSeveralThreadsGiveTheSameMap) {
  if (!std::filesystem::is_directory(RealMapsFolder())) GTEST_SKIP() << RealMapsAbsent(RealMapsFolder());
  for (const auto& entry : std::filesystem::directory_iterator(RealMapsFolder())) {
    if (entry.path().extension() != ".mp") continue;
    const std::string text = ReadText(entry.path().string());
    const std::unique_ptr<MapContext> whole = LoadText(text);
    for (size_t part_bytes : {size_t(4096), text.size() / 4 + 1}) {
      PieceSource source(text, 1 << 16);
      EXPECT_TRUE(SameStoredMap(*whole, *LoadPieces(source, 1 << 16, nullptr, part_bytes, 4)))
          << entry.path().filename() << ", parts of " << part_bytes;
    }
  }
}

TEST(LoadTextSourceTest, ValuesLongerThanTheWindowWidenIt) {
  std::string pairs = "(55.1,37.1)";
  for (int i = 0; i < 5000; ++i) pairs += ",(55." + std::to_string(i) + ",37." + std::to_string(i) + ")";
  const std::string text = "[IMG ID]\nName=" + std::string(3000, 'n') + "\n[END-IMG ID]\n[POLYLINE]\nLabel=" +
                           std::string(2000, 'l') + "\nData0=" + pairs + "\n[END]\n";
  PieceSource source(text, 512);
  auto map = LoadPieces(source, 64);
  EXPECT_EQ(map->PolylineWords[0], 2 * 5001 + 7);
  EXPECT_EQ(map->Name.size(), 3000u);
  EXPECT_EQ(map->PolylineLabels[0][0].str().size(), 1023u);
  EXPECT_TRUE(SameStoredMap(*LoadText(text), *map));
}

// A file cut while it is read gives the map of the bytes that were there,
// when both passes read the same bytes (cut before its header, no map text).
TEST(LoadTextSourceTest, ASourceEndingEarlyLoadsWhatItHolds) {
  const std::string text = ReadText(kFixtures + "/old_tags_cp1251_crlf.mp");
  for (size_t cut : {size_t(0), size_t(1), text.size() / 3, text.size() / 2, text.size() - 1}) {
    PieceSource source(text.substr(0, cut), 7);
    source.ExpectSize(text.size());
    Status status;
    EXPECT_TRUE(SameStoredMap(*LoadText(text.substr(0, cut)), *LoadPieces(source, 16, &status)))
        << "cut at " << cut;
    EXPECT_EQ(status.refusal, cut <= 1 ? Refusal::kNoMapText : Refusal::kNone) << "cut at " << cut;
  }
}

// The object pass over parts of the text, each walked from its own place
// by its own reader, on one thread or several, places every object where
// the walk over the whole text does.
TEST(LoadTextSourceTest, PlacingObjectsPartByPartGivesTheSameMap) {
  std::vector<std::string> texts(std::begin(kPieceTexts), std::end(kPieceTexts));
  texts.push_back(ReadText(kFixtures + "/old_tags_cp1251_crlf.mp"));
  texts.push_back(ReadText(kFixtures + "/old_tags_cp1251_lf_no_final_newline.mp"));
  // An end tag that ends no section: no walk passes between sections behind it.
  texts.push_back(
      "[IMG ID]\nName=x\n[END-IMG ID]\n[POI]\nLabel=a[END]b[END]\nData0=(1,2)\n[END]\n"
      "[POLYGON]\nLabel=[END-RGN80]\nData0=(1,2),(1,3),(2,2)\n[END]\n[POI]\nData0=(3,4)\n[END]\n");
  // Sections without a valid pair and no header: no map text, whether the
  // text is walked whole or in parts, though parts would see no header.
  texts.push_back("[POI]\nData0=\n[END]\n[POLYLINE]\nData0=(x,y)\n[END]\n[RGN10]\nOrigin0=()\n[END-RGN10]\n");
  for (const std::string& text : texts) {
    const std::unique_ptr<MapContext> whole = LoadText(text);
    MapContext image;
    const Refusal verdict =
        LoadTextMap(image, reinterpret_cast<const unsigned char*>(text.data()), int32_t(text.size())).refusal;
    for (size_t part_bytes : {size_t(1), size_t(7), size_t(60), text.size() / 2 + 1}) {
      for (int threads : {1, 3}) {
        SCOPED_TRACE("parts of " + std::to_string(part_bytes) + " on " + std::to_string(threads) +
                     " threads: " + text.substr(0, 60));
        PieceSource source(text, 7);
        Status status;
        EXPECT_TRUE(SameStoredMap(*whole, *LoadPieces(source, 16, &status, part_bytes, threads)));
        EXPECT_EQ(status.refusal, verdict);
      }
    }
  }
  // The parts are walked by readers of their own.
  PieceSource source(kPieceTexts[0], 1 << 20);
  LoadPieces(source, 4096, nullptr, 1, 2);
  EXPECT_GT(source.readersGiven(), 2u);
}

TEST(LoadTextSourceTest, AFailedReadRefusesTheMapAtTheBytesReadBefore) {
  const std::string text = ReadText(kFixtures + "/old_tags_cp1251_crlf.mp");
  for (size_t at : {size_t(0), size_t(100), text.size() - 1}) {
    PieceSource source(text, 64);
    source.FailAt(at);
    Status status;
    LoadPieces(source, 32, &status);
    EXPECT_EQ(status.refusal, Refusal::kReadFailed) << at;
    EXPECT_EQ(status.offset, int64_t(at));
  }
}

// A file rewritten between the two reads: the object pass must neither
// write outside the room the scan pass reserved nor leave holes in it
// (AddressSanitizer watches these loads); a change that keeps every object's
// room gives a valid map of the second text.
TEST(LoadTextSourceTest, ATextChangedBetweenThePassesIsRefusedOrLoadsWhole) {
  const std::string before =
      "[POLYLINE]\nType=0x1\nData0=(1,2),(1,3)\n[END]\n"
      "[POLYLINE]\nType=0x2\nData0=(1,2),(1,3),(1,4)\n[END]\n"
      "[POLYGON]\nType=0x4b\nData0=(1,2),(1,3),(2,2)\n[END]\n"
      "[POI]\nData0=(1,2)\n[END]\n";
  const struct {
    const char* what;
    std::string after;
    Refusal refusal;
    bool grown_before_open = false;  // size() tells the second text's size
  } cases[] = {
      {"an object fewer", before.substr(0, before.find("[POI]")), Refusal::kReservationNotFilled},
      {"a coverage polygon fewer", "[POLYGON]\nType=0x4a\nData0=(1,2),(1,3),(2,2)\n[END]\n" + before.substr(before.find("[POI]")) +
           before.substr(0, before.find("[POLYGON]")), Refusal::kReservationNotFilled},
      {"cut inside the last object", before.substr(0, before.size() - 10), Refusal::kReservationNotFilled},
      {"a vertex fewer", "[POLYLINE]\nType=0x1\nData0=(1,2)\n[END]\n" + before.substr(before.find("[POLYLINE]\nType=0x2")),
       Refusal::kReservationNotFilled},
      {"a vertex more", "[POLYLINE]\nType=0x1\nData0=(1,2),(1,3),(1,4)\n[END]\n" +
           before.substr(before.find("[POLYLINE]\nType=0x2")), Refusal::kObjectBeyondReservation},
      {"an object more", before + "[POI]\nData0=(5,6)\n[END]\n", Refusal::kObjectBeyondReservation, true},
      // A file that grows after it was opened is read to its size at the open.
      {"grown after the open", before + "[POI]\nData0=(5,6)\n[END]\n", Refusal::kNone},
      {"other coordinates in the same room", "[POLYLINE]\nType=0x1\nData0=(1.5,2),(1,3.5)\n[END]\n" +
           before.substr(before.find("[POLYLINE]\nType=0x2")), Refusal::kNone},
  };
  for (const auto& c : cases) {
    // Walked whole, and part by part from places that the second text may
    // no longer have between its sections: then some object is met twice or
    // never, which is refused as well.
    for (size_t part_bytes : {size_t(0), size_t(1), size_t(30)}) {
      SCOPED_TRACE(std::string(c.what) + ", parts of " + std::to_string(part_bytes));
      PieceSource source(before, 5);
      source.ChangeOnRestart(c.after);
      if (c.grown_before_open) source.ExpectSize(c.after.size());
      Status status;
      auto map = LoadPieces(source, 8, &status, part_bytes, 2);
      if (part_bytes == 0) {
        EXPECT_EQ(status.refusal, c.refusal);
      }
      if (c.refusal != Refusal::kNone) {
        EXPECT_FALSE(status.ok());
      }
      if (status.ok()) {
        EXPECT_TRUE(BuildDisplayRecords(*map));
      } else {
        EXPECT_TRUE(status.refusal == Refusal::kReservationNotFilled ||
                    status.refusal == Refusal::kObjectBeyondReservation ||
                    status.refusal == Refusal::kMorePairsThanScanned ||
                    status.refusal == Refusal::kCoverageBeyondReservation)
            << status;
      }
    }
  }
}

// A header as real maps write it, with one level line that is no key
// ("LEVEL1=": keys are case-sensitive). Level 0 holds the area and the POI,
// level 1 two polylines.
TEST(LoadTextMapTest, UndeclaredLevelsNeverWinTheAutomaticLevelChoice) {
  auto map = LoadText(
      "[IMG ID]\nLevels=4\nLevel0=22\nLEVEL1=21\nLevel2=19\n[END-IMG ID]\n"
      "[POLYGON]\nType=0x4e\nData0=(55.70,37.60),(55.70,37.70),(55.80,37.70)\n[END]\n"
      "[POI]\nType=0x2a00\nData0=(55.75,37.65)\n[END]\n"
      "[POLYLINE]\nType=0x1\nData1=(55.70,37.60),(55.80,37.70)\n[END]\n"
      "[POLYLINE]\nType=0x1\nData1=(55.80,37.60),(55.70,37.70)\n[END]\n");
  const int32_t scales[kLevels] = {500, kUndeclaredLevelScale, 3000, kUndeclaredLevelScale,
                                   kUndeclaredLevelScale, kUndeclaredLevelScale, kUndeclaredLevelScale,
                                   kUndeclaredLevelScale, kUndeclaredLevelScale, kUndeclaredLevelScale};
  for (int level = 0; level < kLevels; ++level) EXPECT_EQ(map->LevelScales[level], scales[level]) << level;
  ASSERT_EQ(map->LowestLevel, 0);
  ASSERT_EQ(map->HighestLevel, 1);
  const struct {
    double scale;
    int32_t level;
  } cases[] = {
      {100, 0},      // more detailed than every declared level: the lowest level
      {500, 0},      // level 0 qualifies
      {2999, 0},
      {3000, 1},     // level 2 qualifies, held to the highest level
      {1e6, 1},
  };
  for (const auto& c : cases) {
    int32_t level = -1;
    SetParameters(*map, 0, 0, 1.0, level, c.scale);
    EXPECT_EQ(level, c.level) << "scale " << c.scale;
  }
}

// An independent count of a well-formed map's objects, line by line: one
// object per DataN=/OriginN= line of an object section that holds a pair.
struct LineCounts {
  int32_t poi[kLevels] = {};
  int32_t line[kLevels] = {};
  int32_t polygon[kLevels] = {};
};
// Whether row holds "(number,number)" with plain decimal numbers.
bool HasPlainPair(const std::string& row) {
  auto number = [&](size_t& i) {
    while (i < row.size() && row[i] == ' ') ++i;
    if (i < row.size() && (row[i] == '-' || row[i] == '+')) ++i;
    size_t digits = 0;
    while (i < row.size() && (std::isdigit(static_cast<unsigned char>(row[i])) || row[i] == '.')) {
      digits += row[i] != '.';
      ++i;
    }
    while (i < row.size() && row[i] == ' ') ++i;
    return digits > 0;
  };
  for (size_t open = row.find('('); open != std::string::npos; open = row.find('(', open + 1)) {
    size_t i = open + 1;
    if (number(i) && i < row.size() && row[i] == ',' && number(++i) && i < row.size() && row[i] == ')') return true;
  }
  return false;
}

LineCounts CountByLines(const std::string& text) {
  LineCounts counts;
  std::istringstream in(text);
  std::string row;
  int32_t* current = nullptr;
  std::string key = "Data";
  while (std::getline(in, row)) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row == "[POI]" || row == "[RGN10]") current = counts.poi;
    if (row == "[POLYLINE]" || row == "[RGN40]") current = counts.line;
    if (row == "[POLYGON]" || row == "[RGN80]") current = counts.polygon;
    if (row == "[RGN10]") key = "Origin";
    if (row.rfind("[END", 0) == 0) current = nullptr, key = "Data";
    if (current && row.rfind(key, 0) == 0 && row.size() > key.size() + 1 && std::isdigit(static_cast<unsigned char>(row[key.size()])) &&
        HasPlainPair(row)) {
      current[row[key.size()] - '0'] += 1;
    }
  }
  return counts;
}

TEST(LoadTextMapRealTest, RealMapsLoadAsTheirLinesSay) {
  if (!std::filesystem::is_directory(RealMapsFolder())) GTEST_SKIP() << RealMapsAbsent(RealMapsFolder());
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RealMapsFolder())) {
    if (entry.path().extension() != ".mp") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = ReadText(entry.path());
    auto map = LoadText(text);
    EXPECT_TRUE(BuildDisplayRecords(*map));
    const LineCounts expected = CountByLines(text);
    for (int level = 0; level < kLevels; ++level) {
      EXPECT_EQ(map->PoiCount[level], expected.poi[level]) << "level " << level;
      EXPECT_EQ(map->PolylineCount[level], expected.line[level]) << "level " << level;
      EXPECT_EQ(map->AreaCount[level] + map->DetailCount[level], expected.polygon[level]) << "level " << level;
    }
    EXPECT_LT(map->West, map->East);
    EXPECT_LT(map->South, map->North);
    ++loaded;
  }
  if (loaded == 0) GTEST_SKIP() << RealMapsAbsent(RealMapsFolder());
}

TEST(LoadTextMapRealTest, HeaderKeysOfRealMaps) {
  const std::filesystem::path luxembourg = RealMap("cloudmade_luxembourg.mp");
  const std::filesystem::path sheet = RealMap("mapsoft2_f_enc1.mp");
  for (const auto& path : {luxembourg, sheet}) {
    if (!std::filesystem::exists(path)) GTEST_SKIP() << RealMapsAbsent(path);
  }
  auto lux = LoadText(ReadText(luxembourg));
  EXPECT_EQ(lux->Name, "My Very Special Map");
  EXPECT_EQ(lux->LevelCount, 5);
  const int32_t scales[] = {120, 800, 5000, 50000, 300000};  // Level0=24 ... Level4=12
  for (int level = 0; level < 5; ++level) EXPECT_EQ(lux->LevelScales[level], scales[level]);

  // "LEVEL1=21" is no key: keys are case-sensitive.
  auto enc = LoadText(ReadText(sheet));
  EXPECT_EQ(enc->LevelCount, 4);
  EXPECT_EQ(enc->LevelScales[0], 500);  // Level0=22
  EXPECT_EQ(enc->LevelScales[1], kUndeclaredLevelScale);
  EXPECT_EQ(enc->LevelScales[2], 3000);
}

}  // namespace
}  // namespace brinvel
