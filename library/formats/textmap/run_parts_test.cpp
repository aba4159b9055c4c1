// The pool that walks a text's parts: every part once, and a job's failure
// comes back to the caller after every thread has stopped.
#include "formats/textmap/run_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace brinvel {
namespace {

TEST(RunPartsTest, RunsEveryPartOnce) {
  for (size_t count : {size_t(0), size_t(1), size_t(7), size_t(50)}) {
    for (int threads : {1, 2, 4, 9}) {
      std::vector<std::atomic<int>> runs(count);
      RunParts(count, threads, [&](size_t k) { runs[k]++; });
      for (size_t k = 0; k < count; ++k) EXPECT_EQ(runs[k], 1) << count << " parts on " << threads << " threads";
    }
  }
}

TEST(RunPartsTest, AFailedPartIsThrownAgainAndStopsTheRest) {
  for (int threads : {1, 3}) {
    std::atomic<int> runs{0};
    EXPECT_THROW(RunParts(1000, threads,
                          [&](size_t k) {
                            runs++;
                            if (k == 2) throw std::bad_alloc();
                          }),
                 std::bad_alloc);
    // On one thread, nothing runs behind the failed part.
    if (threads == 1) {
      EXPECT_EQ(runs, 3);
    }
  }
}

}  // namespace
}  // namespace brinvel
