// A text loaded in parts on several threads while memory runs out, at any
// allocation: on a worker, in the start of a thread or in the caller. The
// load then fails with std::bad_alloc, or, where only a thread could not be
// started, gives the same map with fewer threads; nothing leaks and no
// thread is left running.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "context/map_context.h"
#include "formats/textmap/load_text_map.h"
#include "testing/failing_allocator.h"
#include "testing/map_comparison.h"
#include "testing/piece_source.h"

namespace brinvel {
namespace {

using testing::AllocationFailure;
using testing::FailingAllocations;

// Six sections behind a header: cut into parts of 60 bytes, they make
// several parts for three threads.
const std::string kText =
    "[IMG ID]\nName=Parts\nLevels=2\nLevel0=24\nLevel1=18\n[END-IMG ID]\n"
    "[POLYLINE]\nType=0x1\nLabel=A\nData0=(55.75,37.61),(55.76,37.62)\n[END]\n"
    "[POLYGON]\nType=0x4b\nData0=(55.7,37.6),(55.7,37.7),(55.8,37.7)\n[END]\n"
    "[POI]\nType=0x2a00\nLabel=Cafe\nData1=(55.75,37.65)\n[END]\n"
    "[POLYLINE]\nType=0x2\nData0=(55.71,37.61),(55.72,37.62),(55.73,37.64)\n[END]\n"
    "[POLYGON]\nType=0x13\nHouseNumber=7\nStreetDesc=Main\nData0=(55.74,37.6),(55.74,37.61),(55.75,37.61)\n[END]\n"
    "[POI]\nType=0x2f00\nData0=(55.76,37.66)\n[END]\n";

constexpr size_t kPartBytes = 60;
constexpr int kThreads = 3;

std::unique_ptr<MapContext> LoadInParts() {
  testing::PieceSource source(kText, 7);
  auto map = std::make_unique<MapContext>();
  if (!LoadTextMap(*map, source, 16, kPartBytes, kThreads)) return nullptr;
  return map;
}

TEST(LoadInPartsMemoryTest, RunningOutOfMemoryAnywhereFailsCleanlyOrGivesTheSameMap) {
  const std::unique_ptr<MapContext> whole = LoadInParts();
  ASSERT_NE(whole, nullptr);
  long attempts = 0;
  {
    FailingAllocations none(1L << 40, AllocationFailure::kOnce);
    LoadInParts();
    attempts = none.attempts();
  }
  ASSERT_GT(attempts, 20);
  for (AllocationFailure mode : {AllocationFailure::kOnce, AllocationFailure::kFromThenOn}) {
    for (long at = 0; at < attempts; ++at) {
      SCOPED_TRACE("allocation " + std::to_string(at) +
                   (mode == AllocationFailure::kOnce ? " fails" : " and every later one fail"));
      const long live = testing::LiveAllocations();
      std::unique_ptr<MapContext> map;
      bool threw = false;
      {
        FailingAllocations failing(at, mode);
        try {
          map = LoadInParts();
        } catch (const std::bad_alloc&) {
          threw = true;
        }
      }
      if (!threw) {
        // A refused allocation that only cost a thread: the same map.
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(testing::SameStoredMap(*whole, *map));
      }
      map.reset();
      EXPECT_EQ(testing::LiveAllocations(), live);
    }
  }
}

}  // namespace
}  // namespace brinvel
