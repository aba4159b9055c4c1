// Temporary folders of the tests are made under TMPDIR and leave nothing
// behind, whatever a test put in them.
#include "testing/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace brinvel {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsMadeUnderTmpdirAndRemovedWithEverythingInIt) {
  testing::TempFolder outer("outer");
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous ? previous : "";
  ::setenv("TMPDIR", outer.path().c_str(), 1);
  fs::path made;
  {
    testing::TempFolder folder("inner");
    made = folder.path();
    EXPECT_EQ(made.parent_path(), outer.path());
    EXPECT_EQ(made.filename().string().rfind("lorix-inner-", 0), 0u) << made;
    // A file, a folder that may no longer be written, and a link out.
    std::ofstream(folder / "file") << "x";
    fs::create_directories(folder / "locked" / "deep");
    std::ofstream(folder / "locked" / "deep" / "kept") << "y";
    ::chmod((folder / "locked" / "deep").c_str(), 0555);
    ::chmod((folder / "locked").c_str(), 0555);
    fs::create_directory_symlink(outer.path(), folder / "link");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"file", "link", "locked"}));
  }
  if (previous) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(outer.path())) << "the link was not followed";
}

}  // namespace
}  // namespace brinvel
