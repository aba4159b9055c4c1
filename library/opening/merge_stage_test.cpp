// Memory running out while CreateMap opens a map and merges further maps
// into it: whatever allocation fails, no map leaks, a 0 result writes no
// output, and a returned map is whole and is the map its outputs describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>

#include "formats/vector/save_vector_map.h"
#include "opening/open_map.h"
#include "projection/projection.h"
#include "testing/failing_allocator.h"
#include "testing/file_bytes.h"
#include "testing/map_outputs.h"
#include "testing/temp_folder.h"

namespace brinvel {
namespace {

namespace fs = std::filesystem;
using testing::AllocationFailure;
using testing::FailingAllocations;
using testing::LiveAllocations;

// One map file of the set: a labelled polyline across its box.
struct Piece {
  const char* label;
  const char* file;  // relative to the map folder
  double south, west, north, east;
};

// The open city, two atlas maps (one in the own format), and an extension
// map further west.
constexpr Piece kPieces[] = {
    {"city", "city.mp", 55.74, 37.60, 55.76, 37.63},
    {"north", "Atlas/city/north.mp", 55.80, 37.61, 55.81, 37.62},
    {"east", "Atlas/city/east.lxv", 55.75, 37.70, 55.76, 37.71},
    {"west", "city_ext0.mp", 55.70, 36.90, 55.72, 36.95},
};

std::string PieceText(const Piece& p) {
  return "[IMG ID]\nName=" + std::string(p.label) + "\nCopyright=(c) " + p.label +
         "\n[END-IMG ID]\n[POLYLINE]\nType=0x0\nLabel=" + p.label + "\nData0=(" +
         std::to_string(p.south) + "," + std::to_string(p.west) + "),(" +
         std::to_string(p.north) + "," + std::to_string(p.east) + ")\n[END]\n";
}

using Outputs = testing::MapOutputs;

// Which pieces a map holds, one bit per piece of kPieces in its order;
// kNoMap for no map at all. Found without allocating, so that the block
// counts around a run see the library's blocks only.
using Pieces = unsigned;
constexpr Pieces kNoMap = 1u << 31;

constexpr Pieces PiecesOf(std::initializer_list<const char*> labels) {
  Pieces pieces = 0;
  for (const char* label : labels)
    for (size_t i = 0; i < std::size(kPieces); ++i)
      if (std::string_view(kPieces[i].label) == label) pieces |= 1u << i;
  return pieces;
}

Pieces PiecesIn(const MapContext& map) {
  Pieces pieces = 0;
  for (int l = 0; l < kLevels; ++l)
    for (int32_t i = 0; i < map.PolylineCount[l]; ++i)
      pieces |= PiecesOf({map.PolylineLabels[l][i].c_str()});
  return pieces;
}

class CreateMapOutOfMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Piece& p : kPieces) {
      const fs::path file = fs::path(dir_.path()) / p.file;
      fs::create_directories(file.parent_path());
      if (file.extension() != ".lxv") {
        std::ofstream(file, std::ios::binary) << PieceText(p);
        continue;
      }
      const std::string source = dir_ / "source.mp";
      std::ofstream(source, std::ios::binary) << PieceText(p);
      Outputs out;
      std::unique_ptr<MapContext> map = CreateMap(source, out.info());
      ASSERT_NE(map, nullptr);
      ASSERT_TRUE(SaveToFile(file.c_str(), *map));
      fs::remove(source);
    }
    // A first open fills whatever the library keeps for its lifetime, so
    // that the block counts below see only what one open leaves behind.
    Outputs out;
    CreateMap(City(), out.info()).reset();
  }
  std::string City() const { return dir_ / "city.mp"; }

  // Opens the city with the allocations failing as asked, checks what one
  // run must always hold, and gives the labels of the map that came back
  // (kNoMap for none). Sets refused when an allocation was refused.
  Pieces OpenWithFailure(long failAt, AllocationFailure mode, bool& refused) {
    Outputs out;
    const long blocksBefore = LiveAllocations();
    std::unique_ptr<MapContext> map;
    bool threw = false;
    {
      FailingAllocations failing(failAt, mode);
      try {
        map = CreateMap(City(), out.info());
      } catch (const std::bad_alloc&) {
        threw = true;  // the first map did not open; the export boundary gives 0
      }
      refused = failing.refused();
    }
    // A passing check allocates nothing, so the counts stay the library's.
    const Pieces pieces = map == nullptr ? kNoMap : PiecesIn(*map);
    if (map == nullptr) {
      EXPECT_TRUE(out.Untouched()) << "failing at " << failAt << (threw ? " (threw)" : "");
    } else {
      EXPECT_FALSE(threw);
      ExpectOutputsDescribe(*map, out, pieces, failAt);
    }
    map.reset();
    EXPECT_EQ(LiveAllocations(), blocksBefore) << "blocks leaked when failing at " << failAt;
    return pieces;
  }

  // The map holds the city and whole further maps only, its box is theirs,
  // and the outputs report that map.
  static void ExpectOutputsDescribe(const MapContext& map, const Outputs& out, Pieces pieces,
                                    long failAt) {
    EXPECT_TRUE(pieces & PiecesOf({"city"})) << failAt;
    double west = 180, south = 90, east = -180, north = -90;
    for (size_t i = 0; i < std::size(kPieces); ++i) {
      if (!(pieces & (1u << i))) continue;
      const Piece& p = kPieces[i];
      west = std::min(west, p.west), south = std::min(south, p.south);
      east = std::max(east, p.east), north = std::max(north, p.north);
    }
    EXPECT_EQ(map.West, west) << failAt;
    EXPECT_EQ(map.South, south) << failAt;
    EXPECT_EQ(map.East, east) << failAt;
    EXPECT_EQ(map.North, north) << failAt;
    EXPECT_EQ(out.west, map.West) << failAt;
    EXPECT_EQ(out.south, map.South) << failAt;
    EXPECT_EQ(out.east, map.East) << failAt;
    EXPECT_EQ(out.north, map.North) << failAt;
    EXPECT_STREQ(out.name, "city") << failAt;
    EXPECT_STREQ(out.copyright, "(c) city") << failAt;
    EXPECT_EQ(out.lowest, map.LowestLevel) << failAt;
    EXPECT_EQ(out.highest, map.HighestLevel) << failAt;
    EXPECT_EQ(out.projection, map.Projection) << failAt;
    EXPECT_EQ(map.CurrentLevel, map.LowestLevel) << failAt;
  }

  testing::TempFolder dir_;
};

// Memory runs out at every possible allocation in turn, from the first
// file's read to the last merge.
TEST_F(CreateMapOutOfMemoryTest, ExhaustedMemoryKeepsTheMapOpenSoFar) {
  std::set<Pieces> outcomes;
  bool refused = true;
  for (long failAt = 0; refused; ++failAt) {
    outcomes.insert(OpenWithFailure(failAt, AllocationFailure::kFromThenOn, refused));
    if (!refused) {
      EXPECT_EQ(outcomes.count(PiecesOf({"city", "north", "east", "west"})), 1u);
    }
    ASSERT_LT(failAt, 100000) << "the sweep does not end";
  }
  // No map while the city opens; the city alone when its first merge runs
  // out (the merge hands back the map it was given).
  EXPECT_EQ(outcomes.count(kNoMap), 1u);
  EXPECT_EQ(outcomes.count(PiecesOf({"city"})), 1u);
}

// A single allocation fails: a failed atlas merge is skipped and the scan
// goes on with the next entry, as for a file that yields no map.
TEST_F(CreateMapOutOfMemoryTest, OneFailedAllocationSkipsOnlyThatMerge) {
  std::set<Pieces> outcomes;
  bool refused = true;
  for (long failAt = 0; refused; ++failAt) {
    outcomes.insert(OpenWithFailure(failAt, AllocationFailure::kOnce, refused));
    ASSERT_LT(failAt, 100000) << "the sweep does not end";
  }
  EXPECT_EQ(outcomes.count(kNoMap), 1u);
  EXPECT_EQ(outcomes.count(PiecesOf({"city", "north", "west"})), 1u);
  EXPECT_EQ(outcomes.count(PiecesOf({"city", "east", "west"})), 1u);
  EXPECT_EQ(outcomes.count(PiecesOf({"city", "north", "east"})), 1u);  // the extension chain ends
  EXPECT_EQ(outcomes.count(PiecesOf({"city", "north", "east", "west"})), 1u);
}

}  // namespace
}  // namespace brinvel
