// The writer: header words, the byte layout, output paths, and saving that
// never reports a failed write as success or damages the existing file.
#include "formats/vector/save_vector_map.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/vector/vector_format.h"
#include "opening/open_map.h"
#include "testing/file_bytes.h"
#include "testing/map_builder.h"
#include "testing/temp_folder.h"
#include "testing/unprivileged_child.h"

namespace brinvel {
namespace {

using testing::ReadBytes;
using testing::SampleMap;
using testing::TempFolder;
using testing::WordAt;

// Saves the sample map and compares every one of the kHeaderWords header words, read
// little-endian, against a table built without the writer's header code.
TEST(SaveToFile, WritesEveryHeaderWordAsListed) {
  TempFolder dir;
  auto map = SampleMap();
  ASSERT_TRUE(SaveToFile((dir / "m.lxv").c_str(), *map));
  const auto bytes = ReadBytes(dir / "m.lxv");
  ASSERT_GE(bytes.size(), size_t(kHeaderBytes));

  // Any word that no put() call sets must be written as zero.
  std::vector<int32_t> expected(kHeaderWords, 0);
  auto put = [&](int at, std::initializer_list<int32_t> values) {
    for (int32_t v : values) expected[at++] = v;
  };
  // put() fills consecutive words from an offset; the per-level tables start ten words apart, one
  // word per level, so level 1 of each table sits one word after level 0.
  put(0, {0xF5AB, 0, int32_t(0x89ABCDEFu)});
  put(3, {28, 13});                           // AreaWords: 13 + 15, then 13
  put(13, {26});                              // DetailWords
  put(23, {11, 13});                          // PolylineWords
  put(33, {9, 9});                            // PoiWords
  put(43, {2, 1});                            // AreaCount
  put(53, {2});                               // DetailCount
  put(63, {1, 1});                            // PolylineCount
  put(73, {1, 1});                            // PoiCount
  put(83, {1, 1});                            // CoverageCount
  // Label byte counts include each label's 0x00, so the single empty area label on level 1 counts
  // 1.
  put(93, {5 + 1, 1});                        // area label bytes
  put(103, {3 + 1});                          // detail labels "12", ""
  put(113, {11 + 1});                         // descriptions: 10 bytes, ""
  put(123, {8, 1});                           // polyline labels
  put(133, {5, 1});                           // POI labels
  put(143, {0, 1});                           // LowestLevel, HighestLevel
  put(145, {377500000, 556250000, 375000000, 555000000, 376250000, 555625000});
  // Only the level-0 word counts of the four streams enter the check word: 28, 26, 11 and 9.
  put(151, {28 + 26 + 11 + 9});               // check word
  put(152, {9, 11});                          // "Test map", "Lorix test" plus 1
  put(154, {2147483647, 1, 3});               // UnitsPerDegree, Projection, LevelCount
  for (int i = 0; i < kHeaderWords; ++i) {
    EXPECT_EQ(WordAt(bytes, size_t(4 * i)), expected[size_t(i)]) << "word " << i;
  }
}

// Appends what the format says, in its order, for an independent picture of
// the bytes that must follow the header.
struct ExpectedBytes {
  std::vector<unsigned char> bytes;
  // Low byte first, so the expected bytes follow the file's little-endian layout whatever the
  // host's byte order.
  void Word(int32_t w) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(w) >> (8 * i)));
  }
  void Words(const std::vector<int32_t>& ws) {
    for (int32_t w : ws) Word(w);
  }
  // Takes the string as stored, already transformed, and adds the terminating 0x00.
  void String(const std::string& stored) {
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    bytes.push_back(0);
  }
};

// Builds one object of each category on level 0 and one POI on level 1, then compares every byte
// after the header with ExpectedBytes, so any reordering, missing block or padding fails.
TEST(SaveToFile, LaysOutTextsScalesAndTheTenPartsOfEachLevel) {
  auto map = testing::MapBuilder()
                 .SampleHeader()
                 .Area(0, 0x4b, {{1, 2}, {3, 4}}, "a")
                 .Detail(0, 0x13, {{5, 6}}, "b", "c")
                 .Polyline(0, 0x01, {{7, 8}}, "d")
                 .Poi(0, 0x2a00, 9, 10, "e")
                 .Poi(1, 0x2a01, 11, 12)
                 .Build();
  map->Name = "abc";
  map->Copyright = "";
  TempFolder dir;
  ASSERT_TRUE(SaveToFile((dir / "m").c_str(), *map));
  const auto bytes = ReadBytes(dir / "m.lxv");

  ExpectedBytes e;
  e.String("\x9e\x9d\x9c");  // "abc"
  e.String("");
  // Ten scale words, one per level, written whether or not that level gets a block.
  e.Words({24, 22, 20, 18, 16, 14, 12, 10, 8, 6});
  // Level 0: coverage, area labels, area stream, detail labels, detail
  // descriptions, detail stream, polyline labels and stream, POI labels and stream.
  e.Words({0});
  e.String("\x9e");
  // A record is seven fixed words plus two per vertex: two vertices give 11 words, one vertex
  // gives 9.
  e.Words({0x4b, 2, 0, 1, 2, 3, 4, 1, 2, 3, 4});
  e.String("\x9d");
  e.String("\x9c");
  e.Words({0x13, 1, 0, 5, 6, 5, 6, 5, 6});
  e.String("\x9b");
  e.Words({0x01, 1, 0, 7, 8, 7, 8, 7, 8});
  e.String("\x9a");
  e.Words({0x2a00, 1, 0, 9, 10, 9, 10, 9, 10});
  // Level 1: only one POI, without a label.
  e.String("");
  e.Words({0x2a01, 1, 0, 11, 12, 11, 12, 11, 12});

  // The size check rules out trailing bytes before the contents are compared.
  ASSERT_EQ(bytes.size(), size_t(kHeaderBytes) + e.bytes.size());
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + kHeaderBytes, bytes.end()), e.bytes);
}

TEST(SaveToFile, LengthWordsCountTheBytesStoredAfterTheCutAt1023) {
  // One POI with a label of the given length, and a name and copyright of
  // that length: the file is the header, these three strings, the scales
  // and the POI record, so each length word must be the size of its string.
  const size_t lengths[] = {0, 1, 1022, 1023, 1024, 1100, 3000};
  // The lengths straddle the 1023-byte cut: 1022 and 1023 are stored whole, while 1024 and longer
  // lose their tail.
  for (size_t n : lengths) {
    auto map = testing::MapBuilder().SampleHeader().Poi(0, 0x2a00, 1, 1, std::string(n, 'x')).Build();
    map->Name = std::string(n, 'n');
    map->Copyright = std::string(n, 'c');
    TempFolder dir;
    ASSERT_TRUE(SaveToFile((dir / "m.lxv").c_str(), *map)) << n;
    const auto bytes = ReadBytes(dir / "m.lxv");
    // For example, n = 3000 stores 1023 bytes plus the 0x00, so the length word is 1024.
    const int32_t stored = int32_t(std::min<size_t>(n, 1023)) + 1;
    EXPECT_EQ(WordAt(bytes, 4 * kHdrNameLength), stored) << n;
    EXPECT_EQ(WordAt(bytes, 4 * kHdrCopyrightLength), stored) << n;
    EXPECT_EQ(WordAt(bytes, 4 * kHdrPoiLabelBytes), stored) << n;
    // 40 bytes are the ten scale words and 36 the nine-word POI record; no other category has
    // objects, so nothing else is written.
    ASSERT_EQ(bytes.size(), size_t(kHeaderBytes + 3 * stored + 40 + 36)) << n;
    // The name comes first after the header, so its terminator lies stored - 1 bytes in.
    EXPECT_EQ(bytes[kHeaderBytes + size_t(stored) - 1], 0) << n;
    if (n > 0) {
      // The byte before the terminator is the last kept name byte, stored as 'n' XOR 0xFF.
      EXPECT_EQ(bytes[kHeaderBytes + size_t(stored) - 2], uint8_t('n' ^ 0xFF)) << n;
    }
  }
}

TEST(SaveToFile, AMapWithALongNameOrCopyrightOpensAgain) {
  struct Case {
    size_t name;
    size_t copyright;
  };
  const Case cases[] = {{2000, 10}, {10, 3000}, {5000, 5000}};
  for (const Case& c : cases) {
    auto map = testing::MapBuilder().SampleHeader().Poi(0, 0x2a00, 1, 1, "Cafe").Build();
    map->Name = std::string(c.name, 'n');
    map->Copyright = std::string(c.copyright, 'c');
    TempFolder dir;
    ASSERT_TRUE(SaveToFile((dir / "m.lxv").c_str(), *map));
    // 1024-byte buffers hold the 1023 stored bytes plus the terminator.
    char name[1024], copyright[1024];
    double west, south, east, north;
    int32_t lowest, highest;
    uint8_t projection;
    const std::unique_ptr<MapContext> opened = CreateMap(
        dir / "m.lxv", MapInfo{name, copyright, &west, &south, &east, &north, &lowest, &highest, &projection});
    ASSERT_NE(opened, nullptr) << c.name << " " << c.copyright;
    EXPECT_EQ(std::string(name), std::string(std::min<size_t>(c.name, 1023), 'n'));
    EXPECT_EQ(std::string(copyright), std::string(std::min<size_t>(c.copyright, 1023), 'c'));
    EXPECT_EQ(opened->PoiLabels[0][0].str(), "Cafe");
  }
}

// Only the extension of the last path component is replaced, and the result must be a regular
// file.
TEST(SaveToFile, ChangesTheExtensionOfTheFileNameOnly) {
  struct Case {
    std::string given;
    std::string written;
  };
  const Case cases[] = {
      {"map.mp", "map.lxv"},
      {"map", "map.lxv"},
      {"map.tar.mp", "map.tar.lxv"},
      {"map.LXV", "map.lxv"},
      {"a.b/map", "a.b/map.lxv"},  // the only dot lies in a folder name
      {"a.b/map.txt", "a.b/map.lxv"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "a.b");
    auto map = SampleMap();
    ASSERT_TRUE(SaveToFile((dir / c.given).c_str(), *map)) << c.given;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / c.written)) << c.given;
    // No file may appear under the given name as well, unless that name is the written one.
    EXPECT_FALSE(std::filesystem::exists(dir / c.given) && c.given != c.written) << c.given;
  }
}

// Each refusal must happen before anything is created, so the folder stays empty.
TEST(SaveToFile, RefusesPathsItCannotHonour) {
  TempFolder dir;
  auto map = SampleMap();
  const struct {
    std::string path;
    Refusal refusal;
  } cases[] = {
      {"", Refusal::kEmptyPath},
      {dir / "missing/map.mp", Refusal::kCannotCreateTarget},
      // Longer than 2047 characters once the extension is changed.
      {dir / (std::string(2047 - dir.path().string().size() - 4, 'x') + ".mp"), Refusal::kPathTooLong},
  };
  // The too-long case gives a path of exactly 2047 characters: folder, slash, 2043 minus the
  // folder's length in x's, and ".mp". Changing to ".lxv" adds one, so 2048 exceeds the limit.
  for (const auto& c : cases) EXPECT_EQ(SaveToFile(c.path, *map).refusal, c.refusal) << c.path;
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveToFile, LevelRangeDecidesWhichBlocksAreWritten) {
  TempFolder dir;
  auto map = SampleMap();
  map->HighestLevel = -1;
  ASSERT_TRUE(SaveToFile((dir / "none.lxv").c_str(), *map));
  EXPECT_EQ(ReadBytes(dir / "none.lxv").size(), size_t(kHeaderBytes + 9 + 11 + 40));

  // Outside -1..9 there is no sound file to write: nothing is created.
  for (int32_t highest : {-2, 10, 1000}) {
    map->HighestLevel = highest;
    EXPECT_EQ(SaveToFile(dir / "bad.lxv", *map).refusal, Refusal::kLevelOutOfRange) << highest;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.lxv")) << highest;
  }
}

TEST(SaveToFile, RefusesAMapWhoseCountsHaveNoArrays) {
  TempFolder dir;
  auto map = SampleMap();
  // PolylineWords[1] keeps its positive value, so the stream now lacks its array.
  map->PolylineStream[1].reset();
  EXPECT_EQ(SaveToFile(dir / "m.lxv", *map).refusal, Refusal::kMissingArray);
  map = SampleMap();
  map->AreaCount[0] = -1;
  EXPECT_EQ(SaveToFile(dir / "m.lxv", *map).refusal, Refusal::kCountOutOfRange);
  // Both checks run before the file is created, so neither refusal leaves an entry.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveToFile, ReplacesAnExistingFileWhole) {
  TempFolder dir;
  testing::WriteBytes(dir / "m.lxv", std::vector<unsigned char>(100000, 0x55));
  ::chmod((dir / "m.lxv").c_str(), 0640);
  auto map = SampleMap();
  ASSERT_TRUE(SaveToFile((dir / "m.mp").c_str(), *map));
  const auto bytes = ReadBytes(dir / "m.lxv");
  // The old file had 100000 bytes; a result under 2000 shows it was replaced, not overwritten in
  // place with its tail left over.
  EXPECT_LT(bytes.size(), 2000u);
  EXPECT_EQ(WordAt(bytes, 0), kVectorMagic);
  struct stat st;
  ASSERT_EQ(::stat((dir / "m.lxv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"}) << "no temporary left";
}

// The link itself must survive, and the file it points to must receive the new map.
TEST(SaveToFile, SavingToALinkUpdatesTheFileItLeadsTo) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "real");
  testing::WriteBytes(dir / "real/data.lxv", std::vector<unsigned char>(10, 1));
  std::filesystem::create_symlink(dir / "real/data.lxv", dir / "m.lxv");
  auto map = SampleMap();
  ASSERT_TRUE(SaveToFile((dir / "m.mp").c_str(), *map));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "m.lxv"));
  EXPECT_EQ(WordAt(ReadBytes(dir / "real/data.lxv"), 0), kVectorMagic);
}

// The links of a case: each name (relative to the test folder) and what it
// holds, where "@" stands for the test folder's absolute path.
struct Link {
  const char* name;
  const char* contents;
};

// Each case builds its links in a fresh folder holding sub, other and old.lxv, then saves through
// the first link under a .mp name. It checks the refusal, the written file, that every link
// survives and that no stray or temporary entry appears.
TEST(SaveToFile, SavingToALinkWritesTheFileItNamesAndKeepsTheLink) {
  struct Case {
    const char* what;
    std::vector<Link> links;  // the first is the one saved to, as m.lxv
    const char* written;      // the file the save writes; null when refused
    Refusal refusal;
  };
  const Case cases[] = {
      {"to a missing file beside it", {{"m.lxv", "data.lxv"}}, "data.lxv", Refusal::kNone},
      {"absolute, to a missing file", {{"m.lxv", "@/data.lxv"}}, "data.lxv", Refusal::kNone},
      {"to a missing file in another folder", {{"sub/m.lxv", "../other/data.lxv"}},
       "other/data.lxv", Refusal::kNone},
      {"a chain of two, each relative to its own folder",
       {{"m.lxv", "other/l2"}, {"other/l2", "data.lxv"}}, "other/data.lxv", Refusal::kNone},
      {"a chain of two to an existing file", {{"m.lxv", "l2"}, {"l2", "@/old.lxv"}}, "old.lxv",
       Refusal::kNone},
      {"a loop", {{"m.lxv", "l2"}, {"l2", "m.lxv"}}, nullptr, Refusal::kCannotCreateTarget},
      {"to itself", {{"m.lxv", "m.lxv"}}, nullptr, Refusal::kCannotCreateTarget},
      {"into a missing folder", {{"m.lxv", "absent/data.lxv"}}, nullptr,
       Refusal::kCannotCreateTarget},
      {"to a folder", {{"m.lxv", "other"}}, nullptr, Refusal::kTargetNotReplaceable},
      {"to a device", {{"m.lxv", "/dev/null"}}, nullptr, Refusal::kTargetNotReplaceable},
  };
  auto map = SampleMap();
  for (const Case& c : cases) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory(dir / "other");
    const std::vector<unsigned char> old(10, 1);
    testing::WriteBytes(dir / "old.lxv", old);
    for (const Link& link : c.links) {
      std::string contents = link.contents;
      // '@' becomes the folder's absolute path for the absolute-link cases.
      if (contents[0] == '@') contents = dir.path().string() + contents.substr(1);
      std::filesystem::create_symlink(contents, dir / link.name);
    }
    const std::string saved = dir / c.links[0].name;
    // Swapping .lxv for .mp makes SaveToFile's extension change lead back to the link's own name.
    const Status status = SaveToFile(saved.substr(0, saved.size() - 4) + ".mp", *map);
    EXPECT_EQ(status.refusal, c.refusal) << c.what;
    if (c.written != nullptr) {
      const auto bytes = ReadBytes(dir / c.written);
      // A file of four bytes or fewer compares as 0 and fails, instead of reading a word past its
      // end.
      EXPECT_EQ(bytes.size() > 4 ? WordAt(bytes, 0) : 0, kVectorMagic) << c.what;
    }
    for (const Link& link : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir / link.name)) << c.what << ": " << link.name;
    }
    // Nothing but the written file is new, and no temporary is left.
    std::vector<std::string> expected{"old.lxv", "other", "sub"};
    // Links inside subfolders are not top-level entries; the written file is added only when it is
    // top-level and new.
    for (const Link& link : c.links) {
      if (std::strchr(link.name, '/') == nullptr) expected.push_back(link.name);
    }
    if (c.written != nullptr && std::strchr(c.written, '/') == nullptr &&
        std::string(c.written) != "old.lxv") {
      expected.push_back(c.written);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Entries(), expected) << c.what;
    // Subfolders may hold only the case's link names and data.lxv, so a temporary left there is
    // caught.
    for (const char* folder : {"sub", "other"}) {
      for (const auto& entry : std::filesystem::directory_iterator(dir / folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "m.lxv" || name == "l2" || name == "data.lxv") << c.what << ": " << name;
      }
    }
    // old.lxv must keep its bytes in every case that does not write it.
    if (c.written == nullptr || std::string(c.written) != "old.lxv") {
      EXPECT_EQ(ReadBytes(dir / "old.lxv"), old) << c.what;
    }
  }
}

// Runs the permission cases in an unprivileged child, since root may write a 0444 file; the child
// returns its failures as a string built by ChildChecks.
TEST(SaveToFile, AFileTheCallerMayNotWriteIsRefusedAndKept) {
  TempFolder dir;
  auto map = SampleMap();
  const std::vector<unsigned char> old(3000, 0x42);
  const auto outcome = testing::RunUnprivileged(dir.path(), [&] {
    testing::ChildChecks checks;
    for (const char* name : {"ro.lxv", "rw.lxv"}) testing::WriteBytes(dir / name, old);
    ::chmod((dir / "ro.lxv").c_str(), 0444);
    std::filesystem::create_symlink("ro.lxv", dir / "link.lxv");
    struct Case {
      const char* given;
      const char* written;
      Refusal refusal;
    };
    const Case cases[] = {
        {"ro.mp", "ro.lxv", Refusal::kTargetNotReplaceable},
        // through a link to the read-only file
        {"link.mp", "ro.lxv", Refusal::kTargetNotReplaceable},
        {"rw.mp", "rw.lxv", Refusal::kNone},  // the folder itself takes the save
        {"new.mp", "new.lxv", Refusal::kNone},
    };
    for (const Case& c : cases) {
      const Status saved = SaveToFile(dir / c.given, *map);
      checks.Expect(saved.refusal == c.refusal,
                    std::string(c.given) + ": refused as " + RefusalName(saved.refusal));
      const auto bytes = ReadBytes(dir / c.written);
      // A successful save must start with the magic, and a refused one must leave the 3000 old
      // bytes.
      checks.Expect(saved ? WordAt(bytes, 0) == kVectorMagic : bytes == old,
                    std::string(c.written) + ": wrong content");
    }
    struct stat st;
    checks.Expect(::stat((dir / "ro.lxv").c_str(), &st) == 0 && (st.st_mode & 0777) == 0444,
                  "ro.lxv lost its mode");
    checks.Expect(std::filesystem::is_symlink(dir / "link.lxv"), "the link is gone");
    checks.Expect(dir.Entries() == std::vector<std::string>{"link.lxv", "new.lxv", "ro.lxv",
                                                            "rw.lxv"},
                  "a temporary file was left");
    return checks.failures();
  });
  // Where privileges cannot be dropped, the read-only cases cannot be shown, so the test is
  // skipped.
  if (outcome.kind == testing::UnprivilegedOutcome::kCannotDropPrivileges) {
    GTEST_SKIP() << outcome.detail;
  }
  ASSERT_EQ(outcome.kind, testing::UnprivilegedOutcome::kRan) << outcome.detail;
  EXPECT_EQ(outcome.failures, "");
  // The parent checks again after the child has finished.
  EXPECT_EQ(ReadBytes(dir / "ro.lxv"), old);
  if (::geteuid() == 0) {
    // Root may write any file, so its save replaces the read-only one.
    EXPECT_TRUE(SaveToFile((dir / "ro.mp").c_str(), *map));
    EXPECT_EQ(WordAt(ReadBytes(dir / "ro.lxv"), 0), kVectorMagic);
  }
}

// A FIFO, a folder and a link to the FIFO named as targets must each be refused and left as it
// was, with no entry added.
TEST(SaveToFile, ATargetThatIsNoRegularFileIsRefusedAndKept) {
  TempFolder dir;
  ASSERT_EQ(::mkfifo((dir / "fifo.lxv").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.lxv");
  std::filesystem::create_symlink("fifo.lxv", dir / "tofifo.lxv");
  const std::vector<std::string> before = dir.Entries();
  auto map = SampleMap();
  for (const char* given : {"fifo.mp", "folder.mp", "tofifo.mp"}) {
    EXPECT_EQ(SaveToFile(dir / given, *map).refusal, Refusal::kTargetNotReplaceable) << given;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.lxv"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.lxv"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "tofifo.lxv"));
  EXPECT_EQ(dir.Entries(), before) << "no temporary left";
}

// Holds the process's file size limit low, as a full disk would, and
// ignores the signal that exceeding it raises.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered, so the destructor can raise it back to the saved value without
  // privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit low = saved_;
    low.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &low);
  }
  // Restores both the limit and the handler, so later tests run without them.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(SaveToFile, AFailedWriteIsAFailureAndLeavesTheOldFileWhole) {
  TempFolder dir;
  const std::vector<unsigned char> old(3000, 0x42);
  testing::WriteBytes(dir / "m.lxv", old);
  testing::MapBuilder builder;
  builder.SampleHeader();
  // 40 labels of 500 bytes store 40 × 501 = 20040 bytes, well past the 8192-byte limit, so the
  // write must fail partway.
  for (int i = 0; i < 40; ++i) builder.Poi(0, 0x2a00, i, i, std::string(500, 'p'));
  auto map = builder.Build();
  {
    // The limit lives only in this block, so the retry below runs with the saved limit.
    FileSizeLimit limit(8192);
    EXPECT_EQ(SaveToFile(dir / "m.mp", *map).refusal, Refusal::kWriteFailed);
  }
  // The partial output must not have replaced the old file.
  EXPECT_EQ(ReadBytes(dir / "m.lxv"), old);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"}) << "no temporary left";
  // Without the limit the same save succeeds.
  EXPECT_TRUE(SaveToFile((dir / "m.mp").c_str(), *map));
  // 20000 is below the label bytes alone, so a truncated file would fail here.
  EXPECT_GT(ReadBytes(dir / "m.lxv").size(), 20000u);
}

}  // namespace
}  // namespace brinvel
