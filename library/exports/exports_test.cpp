// The export boundary: the 15 functions are found by name in the shared
// library, and a null handle gives the failure result without a crash.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "Brinvel.h"

namespace {

TEST(ExportsTest, EveryExportIsFoundByName) {
  void* library = dlopen(LORIX_BRINVEL_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"CreateMap", "DrawMap", "CloseMapHandle", "PrintPointMap", "SaveToFile", "SetParameters",
        "FunctionSelectingObjectsDll", "PaletteColorSetGet", "InversePointDll", "PrioritySetGet",
        "ImagePointSetGet", "PointInsideCard", "SetGetTypeProjections", "FunctionHKEdition",
        "ChangeProjectionAndPriority"}) {
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  dlclose(library);
}

TEST(ExportsTest, NullHandleGivesTheFailureResult) {
  double x = 7, y = 8;
  int32_t level = 3;
  char text[4] = "abc";
  EXPECT_EQ(DrawMap(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(CloseMapHandle(nullptr), 0);
  EXPECT_EQ(PrintPointMap(nullptr, 1.0, 37.0, 55.0, &x, &y), 0);
  EXPECT_EQ(SaveToFile("/tmp/never_written.lxv", nullptr), 0);
  EXPECT_EQ(SetParameters(nullptr, 0, 0, 1.0, &level, 1000.0), 0);
  EXPECT_EQ(FunctionSelectingObjectsDll(nullptr, nullptr, 1, 1, text), 0);
  EXPECT_EQ(InversePointDll(nullptr, &x, &y, 1.0, 1.0), 0);
  EXPECT_EQ(PointInsideCard(nullptr, 37.0, 55.0), 2);
  EXPECT_EQ(FunctionHKEdition("/tmp/never_written.lxa", nullptr), 0);
  EXPECT_EQ(ChangeProjectionAndPriority(nullptr, 1, 1, 1), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(level, 3);
  EXPECT_STREQ(text, "abc");
}

TEST(ExportsTest, UnreadableFileGivesNoHandleAndLeavesTheOutputs) {
  char name[1024] = "kept", copyright[1024] = "kept";
  double west = 1, south = 2, east = 3, north = 4;
  int32_t lowest = 5, highest = 6;
  uint8_t projection = 7;
  EXPECT_EQ(CreateMap("/nonexistent/folder/map.mp", name, copyright, &west, &south, &east, &north,
                      &lowest, &highest, &projection),
            nullptr);
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(west, 1);
  EXPECT_EQ(projection, 7);
}

}  // namespace
