// Path helpers, folder enumeration and the notify-event form.
#include "platform/sysutils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Each row lists a path and the expected results of the four helpers for it.
struct PathCase {
  const char* path;
  const char* changed;  // ChangeFileExt(path, ".lxv")
  const char* folder;
  const char* ext;
  const char* name;
};

// The dot is only searched for after the last '/'. So "/maps.v2/city" has no extension, while
// "city." has "." as its extension. A path ending in '/' has an empty name, and the empty path
// changes to just ".lxv".
TEST(PathHelpersTest, TakeTheExtensionFromTheLastComponentOnly) {
  const PathCase cases[] = {
      {"/maps/city.mp", "/maps/city.lxv", "/maps/", ".mp", "city.mp"},
      {"/maps/city", "/maps/city.lxv", "/maps/", "", "city"},
      {"/maps.v2/city", "/maps.v2/city.lxv", "/maps.v2/", "", "city"},
      {"/maps/city.v2.MP", "/maps/city.v2.lxv", "/maps/", ".MP", "city.v2.MP"},
      {"city.mp", "city.lxv", "", ".mp", "city.mp"},
      {"/maps/", "/maps/.lxv", "/maps/", "", ""},
      {"/maps/city.", "/maps/city.lxv", "/maps/", ".", "city."},
      {"", ".lxv", "", "", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChangeFileExt(c.path, ".lxv"), c.changed);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
  }
  EXPECT_EQ(ChangeFileExt("/maps/city.mp", ""), "/maps/city");
}

TEST(ListFolderFilesTest, ListsVisibleFilesOnly) {
  char pattern[] = "/tmp/platform_list_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  // The hidden file and the directory named "sub.mp" must be left out. The link to a file must
  // count, and the link to a folder must not.
  for (const char* name : {"a.mp", "b.lxv", ".hidden.mp"}) std::ofstream(folder + "/" + name) << "x";
  std::filesystem::create_directory(folder + "/sub.mp");
  std::filesystem::create_symlink(folder + "/a.mp", folder + "/link.mp");
  std::filesystem::create_directory_symlink(folder + "/sub.mp", folder + "/dirlink");

  // Both spellings must give the same list, since a '/' is added only when the folder lacks one.
  // The names are sorted because readdir returns them in no fixed order.
  for (const std::string& asked : {folder, folder + "/"}) {
    std::vector<std::string> names = platform::ListFolderFiles(asked);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.mp", "b.lxv", "link.mp"})) << asked;
  }
  EXPECT_TRUE(platform::ListFolderFiles(folder + "/missing").empty());
  // Both a missing folder and a plain file fail to open as folders, so each gives an empty list.
  EXPECT_TRUE(platform::ListFolderFiles(folder + "/a.mp").empty());
  std::filesystem::remove_all(folder);
}

struct Counter {
  int calls = 0;
  // This starts at a value no call passes here, so reading nullptr afterwards proves the sender
  // reached the code.
  void* lastSender = reinterpret_cast<void*>(1);
};

void CountCall(void* self, void* sender) {
  auto* counter = static_cast<Counter*>(self);
  ++counter->calls;
  counter->lastSender = sender;
}

TEST(NotifyEventTest, CallsTheCodeOnItsObjectWithTheSender) {
  Counter counter;
  // The event stores the code and the object, and calling it passes that object as self along with
  // the sender.
  TNotifyEvent event{CountCall, &counter};
  event(nullptr);
  event(nullptr);
  EXPECT_EQ(counter.calls, 2);
  EXPECT_EQ(counter.lastSender, nullptr);
  TNotifyEvent unassigned;
  unassigned(nullptr);  // no code: nothing happens
}

}  // namespace
