// The temporary file of a save: its own, never shared with another save of
// the same target, hidden beside the target while it has a name; what a
// killed save left is removed by a later save once it is old, and nothing
// else found beside the target is followed or stands in the way.
// Each case runs on the file systems of kFileSystemKinds.
#include "formats/common/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/common/atomic_file_testing.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace brinvel {
namespace {

using testing::Entries;
using testing::FileSystemShimScope;
using testing::kFileSystemKinds;
using testing::kHours35;
using testing::kHours37;
using testing::kOneMinute;
using testing::kThreeDays;
using testing::ModeOf;
using testing::Save;
using testing::TempFolder;
using testing::Temporaries;

std::string Text(const std::string& path) { return testing::ReadText(path); }

TEST(AtomicFile, TwoSavesOfOneTargetAtOnceBothSucceedAndTheLastRenamedStays) {
  for (const auto& kind : kFileSystemKinds) {
    for (const bool firstRenamedLast : {true, false}) {
      SCOPED_TRACE(std::string(kind.what) + (firstRenamedLast ? ", first" : ", second") +
                   " renamed last");
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      TempFolder dir;
      const std::string target = dir / "m.lxv";
      ASSERT_TRUE(Save(target, "old"));
      AtomicFile first(target);
      AtomicFile second(target);
      ASSERT_TRUE(first.Create());
      first.Write("first", 5);
      ASSERT_TRUE(second.Create());
      second.Write("second", 6);
      // Each has a temporary of its own: two hidden names, or none.
      const std::vector<std::string> temporaries = Temporaries(dir.path());
      EXPECT_EQ(temporaries.size(), kind.refuseUnnamedFiles ? 2u : 0u);
      for (const std::string& name : temporaries) EXPECT_TRUE(name.starts_with(".m.lxv.")) << name;
      EXPECT_EQ(Text(target), "old");
      AtomicFile& early = firstRenamedLast ? second : first;
      AtomicFile& late = firstRenamedLast ? first : second;
      EXPECT_TRUE(early.Commit());
      EXPECT_TRUE(late.Commit());
      EXPECT_EQ(Text(target), firstRenamedLast ? "first" : "second");
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"});
    }
  }
}

// A save killed while it writes or just before its rename leaves the old
// target whole, and at most a temporary: later saves keep it while it is
// young, as they would a save in progress, and remove it once it is old.
TEST(AtomicFile, WhatAKilledSaveLeftIsRemovedOnceItIsOld) {
  for (const auto& kind : kFileSystemKinds) {
    for (const bool beforeRename : {false, true}) {
      SCOPED_TRACE(std::string(kind.what) +
                   (beforeRename ? ", killed before the rename" : ", killed while writing"));
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      TempFolder dir;
      const std::string target = dir / "m.lxv";
      ASSERT_TRUE(Save(target, "old"));
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        AtomicFile file(target);
        if (!file.Create()) ::_exit(1);
        file.Write("half", 4);
        if (!beforeRename) ::raise(SIGKILL);
        testing::BeforeTemporaryRenamed([] { ::raise(SIGKILL); });
        (void)file.Commit();
        ::_exit(2);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      // An unnamed temporary goes with its save; a named one stays.
      const bool leftBehind = beforeRename || kind.refuseUnnamedFiles;
      const std::vector<std::string> left = Temporaries(dir.path());
      ASSERT_EQ(left.size(), leftBehind ? 1u : 0u);
      EXPECT_EQ(Text(target), "old");

      EXPECT_TRUE(Save(target, "new"));
      EXPECT_EQ(Text(target), "new");
      EXPECT_EQ(Temporaries(dir.path()), left) << "removed while young";
      for (const std::string& name : left) ASSERT_TRUE(testing::MakeOld(dir / name, kThreeDays));
      EXPECT_TRUE(Save(target, "newer"));
      EXPECT_EQ(Text(target), "newer");
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"});
    }
  }
}

// Beside the target, under the names of its temporaries (an earlier
// version's fixed name included), lies what is no temporary of a killed
// save: however old, it is neither followed nor removed, and the save goes on.
TEST(AtomicFile, WhatLiesAtATemporarysNameIsNeitherFollowedNorInTheWay) {
  const std::string names[] = {".m.lxv.saving", ".m.lxv.aB3dE5gH7jK9.saving"};
  struct Case {
    const char* what;
    std::function<void(const std::string& at, const std::string& victim)> plant;
  };
  const Case cases[] = {
      {"a link to another file",
       [](const std::string& at, const std::string& victim) {
         std::filesystem::create_symlink(victim, at);
       }},
      {"a dangling link",
       [](const std::string& at, const std::string& victim) {
         std::filesystem::create_symlink(victim + ".absent", at);
       }},
      {"a FIFO", [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0666); }},
      {"a folder", [](const std::string& at, const std::string&) { ::mkdir(at.c_str(), 0777); }},
  };
  for (const auto& kind : kFileSystemKinds) {
    for (const Case& c : cases) {
      for (const std::string& name : names) {
        SCOPED_TRACE(std::string(kind.what) + ", " + c.what + " at " + name);
        FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
        TempFolder dir;
        TempFolder elsewhere;
        const std::string target = dir / "m.lxv";
        const std::string victim = elsewhere / "victim";
        testing::WriteText(victim, "v");
        ASSERT_TRUE(testing::MakeOld(victim, kThreeDays));
        ASSERT_TRUE(Save(target, "old"));
        c.plant(dir / name, victim);
        ASSERT_TRUE(testing::MakeOld(dir / name, kThreeDays));
        for (int i = 0; i < 2; ++i) {
          EXPECT_TRUE(Save(target, "new" + std::to_string(i)));
          EXPECT_EQ(Text(target), "new" + std::to_string(i));
        }
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{name, "m.lxv"}));
        EXPECT_EQ(Text(victim), "v");
      }
    }
  }
}

// A regular file at a temporary's name of the target, whether of this
// version or of an earlier one with its fixed name, is what a killed save
// left once it was last modified more than a day and a half ago: the next
// save removes it, judging by that time alone (it is never opened, so its
// mode does not matter). A younger one may be a save in progress, on this
// machine or another, and is kept; so is one from the future, which only a
// clock set wrong can make. Temporaries of other targets are not the save's
// to judge.
TEST(AtomicFile, ALeftoverIsRemovedByItsAgeAlone) {
  struct Case {
    const char* name;
    time_t age;
    bool removed;
  };
  const Case cases[] = {
      {".m.lxv.saving", kThreeDays, true},
      {".m.lxv.aB3dE5gH7jK9.saving", kThreeDays, true},
      {".m.lxv.aB3dE5gH7jK9.saving", kHours37, true},
      {".m.lxv.saving", kHours35, false},
      {".m.lxv.aB3dE5gH7jK9.saving", kHours35, false},
      {".m.lxv.aB3dE5gH7jK9.saving", kOneMinute, false},
      {".m.lxv.aB3dE5gH7jK9.saving", -kThreeDays, false},
      {".n.lxv.aB3dE5gH7jK9.saving", kThreeDays, false},
      {".m.lxv.aB3dE5gH7jK.saving", kThreeDays, false},
      {".m.lxv.aB3dE5gH7jK9.saved", kThreeDays, false},
  };
  for (const auto& kind : kFileSystemKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.what) + ", " + c.name + " " + std::to_string(c.age) + " s old");
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      TempFolder dir;
      const std::string target = dir / "m.lxv";
      testing::WriteText(dir / c.name, std::string(5000, 'x'));
      ASSERT_EQ(::chmod((dir / c.name).c_str(), 0), 0);
      ASSERT_TRUE(testing::MakeOld(dir / c.name, c.age));
      ASSERT_TRUE(Save(target, "new"));
      EXPECT_EQ(Text(target), "new");
      const std::vector<std::string> kept{c.name, "m.lxv"};
      EXPECT_EQ(dir.Entries(), c.removed ? std::vector<std::string>{"m.lxv"} : kept);
    }
  }
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissionsOwnerAndGroup) {
  // The owner and group of another user's file can be kept only by root.
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 65534 : ::geteuid();
  const gid_t group = root ? 65534 : ::getegid();
  for (const auto& kind : kFileSystemKinds) {
    for (const mode_t mode : {0200, 0600, 0640, 0604, 0666, 02664}) {
      SCOPED_TRACE(std::string(kind.what) + ", mode " + std::to_string(mode));
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      TempFolder dir;
      const std::string target = dir / "m.lxv";
      testing::WriteText(target, "old");
      ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
      ASSERT_EQ(::chmod(target.c_str(), mode), 0);
      AtomicFile file(target);
      ASSERT_TRUE(file.Create());
      file.Write("new", 3);
      // While written, a named temporary is its owner's alone.
      for (const std::string& name : Temporaries(dir.path())) {
        EXPECT_EQ(ModeOf(dir / name), 0600) << "while written";
      }
      EXPECT_TRUE(file.Commit());
      struct stat st;
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode);
      EXPECT_EQ(st.st_uid, owner);
      EXPECT_EQ(st.st_gid, group);
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"});
    }
  }
}

// Names as long as a folder allows, and names that differ only in their last
// byte, each get a temporary name a folder takes, hidden beside them.
TEST(AtomicFile, SavesTargetsWhoseNamesAreAsLongAsAFolderAllows) {
  const std::string longest(255, 'x');
  const std::string names[] = {longest, longest.substr(1) + "y", longest.substr(0, 234),
                               longest.substr(0, 235)};
  for (const auto& kind : kFileSystemKinds) {
    SCOPED_TRACE(kind.what);
    FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
    TempFolder dir;
    std::deque<AtomicFile> files;
    for (const std::string& name : names) {
      ASSERT_TRUE(files.emplace_back(dir / name).Create()) << name.size();
      files.back().Write(name.data(), name.size());
    }
    for (const std::string& name : Temporaries(dir.path())) {
      EXPECT_EQ(name[0], '.');
      EXPECT_LE(name.size(), 255u);
    }
    for (AtomicFile& file : files) EXPECT_TRUE(file.Commit());
    for (const std::string& name : names) EXPECT_EQ(Text(dir / name), name) << name.size();
    EXPECT_EQ(dir.Entries().size(), std::size(names));
  }
}

}  // namespace
}  // namespace brinvel
