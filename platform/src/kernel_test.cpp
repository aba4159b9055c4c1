// MulDiv rounding, the beep handler, local blocks and run-time loading.
#include "platform/kernel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct MulDivCase {
  int32_t a, b, c, expected;
};

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndRefusesLikeThePlatform) {
  // Halves round away from zero: 3 / 2 gives 2 and 5 / -2 gives -3. A zero divisor gives -1, and
  // so does a result beyond int32. INT_MIN * -1 is 2^31, and INT_MAX * INT_MAX / 2^30 is about
  // 2^32, so both give -1.
  const MulDivCase cases[] = {
      {3, 1, 2, 2},       {-3, 1, 2, -2},     {3, -1, 2, -2},      {-3, -1, 2, 2},
      {5, 1, -2, -3},     {1, 1, 3, 0},       {2, 1, 3, 1},        {-2, 1, 3, -1},
      {7, 1, 7, 1},       {0, 5, 3, 0},       {10, 10, 0, -1},     {0, 0, 0, -1},
      {INT_MAX, 2, 1, -1}, {INT_MIN, -1, 1, -1}, {INT_MIN, 1, 1, INT_MIN}, {INT_MIN, 1, -1, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {INT_MAX, INT_MAX, 1 << 30, -1},
  };
  for (const MulDivCase& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

// Each size is (base + steps[level]) * 96 / 72, rounded. Size 5 at level 13 is 18 * 96 / 72 = 24.
TEST(MulDivTest, LabelHeightsInPixelsFromPoints) {
  // Points to pixels at 96 dpi for font sizes 5 and 8 plus the label size
  // steps of scale levels 1 to 13.
  const int steps[14] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 5, 9, 11, 13};
  const int size5[14] = {0, 7, 7, 7, 7, 7, 7, 7, 8, 11, 13, 19, 21, 24};
  const int size8[14] = {0, 11, 11, 11, 11, 11, 11, 11, 12, 15, 17, 23, 25, 28};
  for (int level = 1; level <= 13; ++level) {
    // At level 1, 5 * 96 / 72 = 6.67, which rounds to 7.
    EXPECT_EQ(-MulDiv(5 + steps[level], 96, 72), -size5[level]) << level;
    EXPECT_EQ(-MulDiv(8 + steps[level], 96, 72), -size8[level]) << level;
  }
}

TEST(BeepTest, GoesToTheInstalledHandler) {
  std::vector<std::pair<uint32_t, uint32_t>> heard;
  // The previous handler is kept and put back at the end, so later tests see the handler they had.
  platform::BeepHandler previous =
      platform::SetBeepHandler([&](uint32_t f, uint32_t ms) { heard.emplace_back(f, ms); });
  EXPECT_TRUE(Beep(500, 50));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_pair(500u, 50u));
  // Clearing the handler returns the one this test installed, which shows it was held.
  platform::BeepHandler mine = platform::SetBeepHandler(nullptr);
  EXPECT_TRUE(mine);
  // Beep reports success even when no handler is installed.
  EXPECT_TRUE(Beep(440, 10)) << "silent without a handler";
  EXPECT_EQ(heard.size(), 1u);
  platform::SetBeepHandler(previous);
}

TEST(BeepTest, HandlerMayReplaceItself) {
  int calls = 0;
  // This works only because Beep calls a copy of the handler after releasing the mutex. Otherwise
  // SetBeepHandler would lock a mutex already held. The second Beep finds no handler.
  platform::SetBeepHandler([&](uint32_t, uint32_t) {
    ++calls;
    platform::SetBeepHandler(nullptr);
  });
  Beep(1, 1);
  Beep(1, 1);
  EXPECT_EQ(calls, 1);
}

TEST(LocalAllocTest, BlocksAreZeroFilled) {
  // A request for 0 bytes still returns a non-null block, because LocalAlloc asks calloc for 1
  // byte.
  for (size_t bytes : {size_t(0), size_t(1), size_t(64), size_t(4096)}) {
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, bytes));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(LocalFree(block), nullptr);
  }
  // free does nothing with a null pointer, and LocalFree returns null.
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/platform_lib_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(LibraryTest, DllNameFindsTheSharedObjectBesideIt) {
  // A copy of this very library, named as the platform names it.
  std::filesystem::copy_file(LORIX_PLATFORM_LIBRARY, folder + "/libProbe.so");
  HMODULE module = LoadLibraryA((folder + "/Probe.dll").c_str());
  ASSERT_NE(module, nullptr);
  using MulDivFn = int32_t (*)(int32_t, int32_t, int32_t);
  // MulDiv has C++ linkage, so it is exported under its Itanium-mangled name for (int, int, int).
  auto fn = reinterpret_cast<MulDivFn>(GetProcAddress(module, "_Z6MulDiviii"));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn(5, 96, 72), 7);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LibraryTest, MissingLibrariesAndNullsAreRefused) {
  // Neither Missing.dll nor libMissing.so exists, so dlopen is never given a real file.
  EXPECT_EQ(LoadLibraryA((folder + "/Missing.dll").c_str()), nullptr);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "MulDiv"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
