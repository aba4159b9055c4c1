// Opening map files: the reader chosen by extension and marker, the beep on
// a refused own-format file, the reported outputs, and closing a handle.
#include "opening/open_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "context/object_category.h"
#include "formats/textmap/load_text_map.h"
#include "formats/vector/load_vector_map.h"
#include "formats/vector/save_vector_map.h"
#include "formats/vector/vector_format.h"
#include "opening/map_file.h"
#include "platform/kernel.h"
#include "projection/projection.h"
#include "testing/file_bytes.h"
#include "testing/map_builder.h"
#include "testing/map_comparison.h"
#include "testing/map_outputs.h"
#include "testing/style_tables_guard.h"
#include "testing/temp_folder.h"
#include "testing/vector_form.h"

namespace brinvel {
namespace {

using testing::TempFolder;

using Outputs = testing::MapOutputs;

// Counts the beeps the library sounds while a test runs; the default
// projection that tests set is put back.
class OpenMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetBeepHandler([this](uint32_t hz, uint32_t ms) {
      beeps_.push_back({hz, ms});
    });
  }
  void TearDown() override { platform::SetBeepHandler(previous_); }

  // Saves the sample map under name (the writer's name is always .lxv) and
  // renames it to name exactly.
  std::string SavedSample(const std::string& name, MapContext* map = nullptr) {
    auto sample = testing::SampleMap();
    if (map == nullptr) map = sample.get();
    EXPECT_TRUE(SaveToFile((dir_ / "saved.lxv").c_str(), *map));
    std::filesystem::rename(dir_ / "saved.lxv", dir_ / name);
    return dir_ / name;
  }
  std::string TextFile(const std::string& name, const std::string& text) {
    testing::WriteBytes(dir_ / name, std::vector<unsigned char>(text.begin(), text.end()));
    return dir_ / name;
  }

  testing::StyleTablesGuard tables_;
  TempFolder dir_{"open"};
  std::vector<std::pair<uint32_t, uint32_t>> beeps_;
  platform::BeepHandler previous_;
};

const char kTextMap[] =
    "[IMG ID]\r\nName=Text sample\r\nLevels=1\r\nLevel0=24\r\n[END-IMG ID]\r\n"
    "[POI]\r\nType=0x2a00\r\nLabel=Cafe\r\nData0=(55.75,37.61)\r\n[END]\r\n";

TEST_F(OpenMapTest, ChoosesTheReaderByExtensionInEitherCase) {
  struct Case {
    std::string name;
    bool vector;  // the file holds a saved map, else a text map
    bool opens;
  };
  const Case cases[] = {
      {"a.mp", false, true},   {"b.MP", false, true},  {"c.Mp", false, true},
      {"d.lxv", true, true},   {"e.LXV", true, true},  {"f.Lxv", true, true},
      {"g.mpx", false, false}, {"h.txt", false, false}, {"noext", false, false},
      {"i.lxv.bak", true, false}, {"j.", false, false},  {"k.xlv", true, false},
      // An own-format image under a text-map name is not parsed as text.
      {"l.mp", true, false},   {"m.MP", true, false},
  };
  for (const Case& c : cases) {
    const std::string path = c.vector ? SavedSample(c.name) : TextFile(c.name, kTextMap);
    Outputs out;
    const std::unique_ptr<MapContext> map = CreateMap(path, out.info());
    EXPECT_EQ(map != nullptr, c.opens) << c.name;
    if (map) {
      EXPECT_EQ(std::string(out.name), c.vector ? "Test map" : "Text sample") << c.name;
    } else {
      EXPECT_TRUE(out.Untouched()) << c.name;
    }
  }
  EXPECT_TRUE(beeps_.empty()) << "no reader refused a file";
}

TEST_F(OpenMapTest, SmallTextMapsAreNotTestedForTheMarker) {
  // 40 bytes with the marker at offset 8: too short to carry it.
  std::string small = "[IMG ID]            [END-IMG ID]";
  small.resize(40, ' ');
  const uint32_t marker = 0x89ABCDEFu;
  std::memcpy(small.data() + 8, &marker, 4);
  Outputs out;
  EXPECT_NE(CreateMap(TextFile("small.mp", small), out.info()), nullptr);

  small.push_back(' ');  // 41 bytes: now the marker counts
  EXPECT_EQ(CreateMap(TextFile("larger.mp", small), out.info()), nullptr);
  EXPECT_TRUE(beeps_.empty());
}

TEST_F(OpenMapTest, ARefusedOwnFormatFileBeepsOnceAndWritesNothing) {
  const std::string path = SavedSample("bad.lxv");
  auto image = testing::ReadBytes(path);
  testing::SetWordAt(image, 4 * kHdrCheckWord, 12345);
  testing::WriteBytes(path, image);
  Outputs out;
  EXPECT_EQ(CreateMap(path, out.info()), nullptr);
  ASSERT_EQ(beeps_.size(), 1u);
  EXPECT_EQ(beeps_[0], std::make_pair(500u, 50u));
  EXPECT_TRUE(out.Untouched());

  // A file too short to be one beeps as well.
  testing::WriteBytes(dir_ / "short.lxv", std::vector<unsigned char>(100, 0));
  EXPECT_EQ(CreateMap(dir_ / "short.lxv", out.info()), nullptr);
  EXPECT_EQ(beeps_.size(), 2u);
}

TEST_F(OpenMapTest, EmptyFilesReachTheirReaderSafely) {
  // An empty text is no map text, which opens nothing, silently (see
  // ATextWithoutHeaderAndObjectsIsNoMap); the own-format reader refuses an
  // empty file, with a beep.
  testing::WriteBytes(dir_ / "empty.mp", {});
  Outputs out;
  EXPECT_EQ(CreateMap(dir_ / "empty.mp", out.info()), nullptr);
  EXPECT_TRUE(beeps_.empty());
  EXPECT_TRUE(out.Untouched());
  testing::WriteBytes(dir_ / "empty.lxv", {});
  Outputs untouched;
  EXPECT_EQ(CreateMap(dir_ / "empty.lxv", untouched.info()), nullptr);
  EXPECT_EQ(beeps_.size(), 1u);
  EXPECT_TRUE(untouched.Untouched());
}

// A file that is no map is not opened as an empty one: a text in which the
// reader finds neither the header nor any object it places gives no map,
// writes no output and does not beep, as a name whose extension names no
// reader. A header alone, or objects alone, make a map.
TEST_F(OpenMapTest, ATextWithoutHeaderAndObjectsIsNoMap) {
  std::mt19937 random(20240607);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const struct {
    const char* what;
    std::string text;
    bool opens;
    int32_t objects;
  } cases[] = {
      {"0 bytes", "", false, 0},
      {"5000 random bytes", noise, false, 0},
      {"a text without header and objects", "Notes\r\nName=Not a map\r\n[RGN20]\r\nData0=(55.7,37.6)\r\n", false, 0},
      {"sections without a valid pair, no header",
       "[POLYLINE]\nType=0x1\nData0=(x,y),(55.1)\n[END]\n[POI]\nData0=\n[END]\n[RGN10]\nOrigin0=()\n[END-RGN10]\n",
       false, 0},
      {"a header only", "[IMG ID]\nName=Header\n[END-IMG ID]\n", true, 0},
      {"a header without its end tag", "[IMG ID]\nName=Header\n", true, 0},
      {"objects without a header", "[POI]\nData0=(55.75,37.61)\n[END]\n[POLYLINE]\nData1=(55.7,37.6),(55.8,37.7)\n",
       true, 2},
  };
  for (const auto& c : cases) {
    Outputs out;
    const std::unique_ptr<MapContext> map = CreateMap(TextFile("t.mp", c.text), out.info());
    EXPECT_EQ(map != nullptr, c.opens) << c.what;
    EXPECT_EQ(out.Untouched(), !c.opens) << c.what;
    if (map) {
      EXPECT_EQ(map->PoiCount[0] + map->PolylineCount[1], c.objects) << c.what;
    }
  }
  EXPECT_TRUE(beeps_.empty());
}

TEST_F(OpenMapTest, UnreadableFilesGiveNoMapAndNoBeep) {
  std::filesystem::create_directory(dir_ / "folder.lxv");
  Outputs out;
  EXPECT_EQ(CreateMap(dir_ / "missing.lxv", out.info()), nullptr);
  EXPECT_EQ(CreateMap(dir_ / "folder.lxv", out.info()), nullptr);
  EXPECT_TRUE(beeps_.empty());
  EXPECT_TRUE(out.Untouched());
}

TEST_F(OpenMapTest, APipeUnderAMapNameIsRefusedWithoutWaitingForAWriter) {
  // Opening a pipe for reading waits for a writer that never comes; the
  // alarm turns such a hang into a failed test.
  const std::string pipe = dir_ / "pipe.mp";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EXIT(
      {
        ::alarm(20);
        Outputs out;
        MapFile file;
        const bool refused = CreateMap(pipe, out.info()) == nullptr &&
                             file.Open(pipe).refusal == Refusal::kNotARegularFile && out.Untouched();
        std::_Exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A text map large enough to be cut into parts, walked on several threads
// by readers of the file of their own: the map is the one its whole image
// gives.
TEST_F(OpenMapTest, ALargeTextMapOpensAsItsWholeImageDoes) {
  std::string text = "[IMG ID]\nName=Large\nLevels=2\nLevel0=24\nLevel1=20\n[END-IMG ID]\n";
  for (int i = 0; text.size() < kSmallestPartedText + (size_t(1) << 20); ++i) {
    const std::string lat = "55." + std::to_string(100000 + i % 90000);
    const std::string lon = "37." + std::to_string(200000 + (i * 7) % 90000);
    text += "[POLYLINE]\nType=0x" + std::to_string(1 + i % 9) + "\nLabel=Street " + std::to_string(i % 500) +
            "\nData" + std::to_string(i % 2) + "=(" + lat + "," + lon + "),(" + lon.substr(1) + "," + lat.substr(1) +
            ")\n[END]\n[POLYGON]\nType=0x" + std::to_string(0x13 + i % 3) + "\nData0=(" + lat + "," + lon + "),(" +
            lat + ",37.3),(55.3," + lon + ")\n[END]\n[POI]\nType=0x2a00\nLabel=P" + std::to_string(i) +
            "\nData0=(" + lat + "," + lon + ")\n[END]\n";
  }
  const std::string path = TextFile("large.mp", text);
  MapContext whole;
  ASSERT_TRUE(LoadTextMap(whole, reinterpret_cast<const unsigned char*>(text.data()), int32_t(text.size())));
  Outputs out;
  const std::unique_ptr<MapContext> map = CreateMap(path, out.info());
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(testing::SameStoredMap(whole, *map));
  EXPECT_GT(map->PoiCount[0] + map->PoiCount[1], 30000);
  EXPECT_TRUE(beeps_.empty());
}

// An own-format file is read block by block, not as one image: large
// streams straight from the file, labels through a window. The map is the
// one its whole image gives.
TEST_F(OpenMapTest, AnOwnFormatFileOpensAsItsWholeImageDoes) {
  testing::MapBuilder builder;
  builder.SampleHeader();
  testing::Points line;
  for (int32_t i = 0; i < 100000; ++i) line.push_back({i, i % 511});
  builder.Polyline(0, 0x01, line, "Long road");
  for (int32_t i = 0; i < 3000; ++i) builder.Poi(1, 0x2a00 + i % 3, i, i, std::string(100, char('a' + i % 26)));
  builder.Area(1, 0x4b, {{0, 0}, {9, 0}, {9, 9}});
  auto saved = builder.Build();
  const std::string path = SavedSample("large.lxv", saved.get());
  const auto image = testing::ReadBytes(path);
  MapContext fromImage;
  ASSERT_TRUE(LoadVectorMap(fromImage, image.data(), int32_t(image.size())));

  Outputs out;
  const std::unique_ptr<MapContext> map = CreateMap(path, out.info());
  ASSERT_NE(map, nullptr);
  for (int l = 0; l < kLevels; ++l) {
    for (ObjectCategory category : kAllCategories) {
      const ConstCategoryLevel a = CategoryAt(std::as_const(fromImage), category, l);
      const ConstCategoryLevel b = CategoryAt(std::as_const(*map), category, l);
      ASSERT_EQ(a.words, b.words);
      ASSERT_EQ(a.count, b.count);
      EXPECT_TRUE(std::equal(a.stream.get(), a.stream.get() + a.words, b.stream.get())) << l;
      for (int32_t i = 0; i < a.count; ++i) {
        ASSERT_EQ(a.labels[i], b.labels[i]) << l << " #" << i;
        ASSERT_EQ(a.display[i].styleRow, b.display[i].styleRow) << l << " #" << i;
      }
    }
    ASSERT_EQ(fromImage.CoverageCount[l], map->CoverageCount[l]);
  }
  EXPECT_EQ(map->Coverage[1][0], 0);
  EXPECT_TRUE(beeps_.empty());
}

// Another program cuts the file after it was opened and measured: the
// reader meets its end early and refuses it, as the opener does, with a
// beep; nothing is read past the end and the host goes on.
TEST_F(OpenMapTest, AnOwnFormatFileCutWhileItIsReadIsRefused) {
  const std::string path = SavedSample("m.lxv");
  const size_t full = testing::ReadBytes(path).size();
  for (size_t cut : {size_t(0), size_t(100), size_t(kHeaderBytes), full / 2, full - 1}) {
    MapFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(file.size(), full);
    std::filesystem::resize_file(path, cut);
    MapContext map;
    const Status loaded = LoadVectorMap(map, file, int32_t(file.size()));
    EXPECT_EQ(loaded.refusal, Refusal::kCutBlock) << "cut at " << cut;
    EXPECT_FALSE(file.failed()) << "the end of a file is no failed read";
    SavedSample("m.lxv");
  }
}

TEST_F(OpenMapTest, ReportsTheStoredMapWithItsOwnProjection) {
  DefaultProjection = 0;
  Outputs out;
  const std::unique_ptr<MapContext> map = CreateMap(SavedSample("m.lxv"), out.info());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(std::string(out.name), "Test map");
  EXPECT_EQ(std::string(out.copyright), "Lorix test");
  EXPECT_EQ(out.west, 37.5);
  EXPECT_EQ(out.south, 55.5);
  EXPECT_EQ(out.east, 37.75);
  EXPECT_EQ(out.north, 55.625);
  EXPECT_EQ(out.lowest, 0);
  EXPECT_EQ(out.highest, 1);
  EXPECT_EQ(out.projection, 1) << "the file's projection, not the default";
  EXPECT_EQ(map->CurrentLevel, out.lowest);
  EXPECT_EQ(map->AllLevels, 0);
  EXPECT_TRUE(testing::SameStoredMap(*testing::SampleMap(), *map, testing::VectorForm()));
}

TEST_F(OpenMapTest, EveryOpenComputesTheThresholdsAndResetsTheView) {
  const std::string paths[] = {TextFile("t.mp", kTextMap), SavedSample("m.lxv")};
  for (const std::string& path : paths) {
    Outputs out;
    const std::unique_ptr<MapContext> map = CreateMap(path, out.info());
    ASSERT_NE(map, nullptr) << path;
    EXPECT_EQ(map->OriginX, 0) << path;
    EXPECT_EQ(map->OriginY, 0) << path;
    EXPECT_EQ(map->Zoom, 1.0) << path;
    EXPECT_GT(map->UnitsPerPixel, 0.0) << path;
    int32_t opened[kZoomThresholdCount];
    std::memcpy(opened, map->ZoomThresholds, sizeof opened);
    // The thresholds the open left are the ones the scale fields give.
    ComputeZoomThresholds(*map);
    for (int i = 0; i < kZoomThresholdCount; ++i) EXPECT_EQ(opened[i], map->ZoomThresholds[i]) << i;
    EXPECT_NE(opened[0], 0) << path;
  }
}

TEST_F(OpenMapTest, ATextMapTakesTheDefaultProjection) {
  for (uint8_t projection : {uint8_t(0), uint8_t(1)}) {
    DefaultProjection = projection;
    Outputs out;
    ASSERT_NE(CreateMap(TextFile("t.mp", kTextMap), out.info()), nullptr);
    EXPECT_EQ(out.projection, projection);
  }
}

TEST_F(OpenMapTest, TextBuffersAreFilledWholeAndCutAt1023) {
  struct Case {
    std::string name;
    std::string reported;
  };
  const Case cases[] = {
      {"", ""},
      {std::string(1023, 'n'), std::string(1023, 'n')},
  };
  for (const Case& c : cases) {
    auto map = testing::SampleMap();
    map->Name = c.name;
    map->Copyright = "";
    Outputs out;
    ASSERT_NE(CreateMap(SavedSample("m.lxv", map.get()), out.info()), nullptr);
    EXPECT_EQ(std::string(out.name), c.reported);
    for (size_t i = c.reported.size(); i < 1024; ++i) {
      ASSERT_EQ(out.name[i], 0) << "name byte " << i;
    }
    for (size_t i = 0; i < 1024; ++i) ASSERT_EQ(out.copyright[i], 0) << "copyright byte " << i;
  }

  // A longer text in a map (a merged or text map may hold one) is cut.
  auto map = testing::SampleMap();
  map->Name = std::string(2000, 'x');
  Outputs out;
  ReportMapInfo(*map, out.info());
  EXPECT_EQ(std::string(out.name), std::string(1023, 'x'));
  EXPECT_EQ(out.name[1023], 0);
}

TEST_F(OpenMapTest, ExtensionTextIsTakenFromTheFileName) {
  struct Case {
    std::string path;
    std::string extension;
  };
  const Case cases[] = {
      {"/maps/a.mp", ".mp"}, {"/maps.d/a", ""}, {"a.tar.lxv", ".lxv"}, {"/x/.mp", ".mp"},
      {"noext", ""},         {"a.", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(MapExtension(c.path), c.extension) << c.path;
}

// A map file read in order hands out every byte once and then nothing; read
// at an offset, the bytes there, whatever the reads in order have reached.
TEST_F(OpenMapTest, AMapFileReadsInOrderAndAtAnyOffset) {
  std::vector<unsigned char> bytes(300001);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  testing::WriteBytes(dir_ / "f.bin", bytes);
  MapFile file;
  ASSERT_TRUE(file.Open(dir_ / "f.bin"));
  ASSERT_EQ(file.size(), bytes.size());
  std::vector<unsigned char> read(bytes.size() + 10);
  EXPECT_EQ(file.Read(read.data(), 1000), 1000u);
  EXPECT_EQ(file.Read(read.data() + 1000, read.size() - 1000), bytes.size() - 1000);
  read.resize(bytes.size());
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(file.Read(read.data(), 10), 0u);
  EXPECT_FALSE(file.failed());
  unsigned char word[4];
  ASSERT_EQ(file.ReadAt(5, word, sizeof word), 4);
  EXPECT_TRUE(std::equal(word, word + 4, bytes.begin() + 5));

  testing::WriteBytes(dir_ / "empty.bin", {});
  MapFile empty;
  ASSERT_TRUE(empty.Open(dir_ / "empty.bin"));
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(empty.Read(word, sizeof word), 0u);
  EXPECT_FALSE(empty.failed());
}

TEST_F(OpenMapTest, TheFileReaderSaysWhyItCannotReadAFile) {
  std::filesystem::create_directory(dir_ / "folder.mp");
  // A file of 2 GiB, sparse so that it takes no room.
  const std::string large = dir_ / "large.mp";
  testing::WriteBytes(large, {});
  std::filesystem::resize_file(large, uintmax_t(1) << 31);
  const struct {
    std::string path;
    Refusal refusal;
  } cases[] = {
      {dir_ / "missing.mp", Refusal::kCannotOpenFile},
      {dir_ / "folder.mp", Refusal::kNotARegularFile},
      {large, Refusal::kFileTooLarge},
  };
  for (const auto& c : cases) {
    MapFile file;
    EXPECT_EQ(file.Open(c.path).refusal, c.refusal) << c.path;
  }
}

}  // namespace
}  // namespace brinvel
