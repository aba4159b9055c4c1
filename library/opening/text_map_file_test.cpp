// Reading a text map file in pieces: every byte in order, twice, and never
// more than the file held when it was opened.
#include "opening/text_map_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace brinvel {
namespace {

using testing::TempFolder;

std::vector<unsigned char> ReadAll(TextMapFile& file, size_t room) {
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> piece(room);
  while (size_t got = file.Read(piece.data(), room)) bytes.insert(bytes.end(), piece.begin(), piece.begin() + got);
  return bytes;
}

std::vector<unsigned char> Pattern(size_t size) {
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 13 + i / 251);
  return bytes;
}

TEST(TextMapFileTest, ReadsEveryByteInOrderAndAgainAfterARestart) {
  TempFolder dir;
  const std::vector<unsigned char> bytes = Pattern(300007);
  testing::WriteBytes(dir / "map.mp", bytes);
  TextMapFile file;
  ASSERT_TRUE(file.Open(dir / "map.mp"));
  EXPECT_EQ(file.size(), bytes.size());
  for (size_t room : {size_t(1) << 20, size_t(4096), size_t(7)}) {
    file.Restart();
    EXPECT_EQ(ReadAll(file, room), bytes) << room;
  }
  EXPECT_FALSE(file.failed());

  // A reader from an offset starts there, and restarts there.
  const std::unique_ptr<TextSource> reader = file.ReaderFrom(1000);
  const std::vector<unsigned char> rest(bytes.begin() + 1000, bytes.end());
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<unsigned char> got(bytes.size());
    size_t size = 0;
    while (size_t n = reader->Read(got.data() + size, 4096)) size += n;
    got.resize(size);
    EXPECT_EQ(got, rest) << "pass " << pass;
    reader->Restart();
  }
}

// Another program changes the file while it is open: a file that grows is
// read to its size at the open, one that is cut simply ends early. Neither
// is a failed read, and neither can fault the process as a mapping could.
TEST(TextMapFileTest, AFileChangedAfterTheOpenIsReadToItsSizeAtTheOpenOrEndsEarly) {
  TempFolder dir;
  const std::string path = dir / "map.mp";
  const std::vector<unsigned char> bytes = Pattern(100000);
  testing::WriteBytes(path, bytes);
  TextMapFile file;
  ASSERT_TRUE(file.Open(path));

  std::vector<unsigned char> grown = bytes;
  grown.resize(150000, 'x');
  testing::WriteBytes(path, grown);
  EXPECT_EQ(ReadAll(file, 4096), bytes);

  std::filesystem::resize_file(path, 30000);
  file.Restart();
  EXPECT_EQ(ReadAll(file, 4096), std::vector<unsigned char>(bytes.begin(), bytes.begin() + 30000));
  EXPECT_FALSE(file.failed());
}

TEST(TextMapFileTest, RefusesWhatAMapFileRefuses) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder.mp");
  TextMapFile file;
  EXPECT_EQ(file.Open(dir / "missing.mp").refusal, Refusal::kCannotOpenFile);
  EXPECT_EQ(file.Open(dir / "folder.mp").refusal, Refusal::kNotARegularFile);
}

}  // namespace
}  // namespace brinvel
