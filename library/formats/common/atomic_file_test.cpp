// The temporary file of a save: its own, never shared with another save of
// the same target, hidden beside the target while it has a name; what a
// killed save left is removed by a later save only where it is proved stale,
// and nothing else found beside the target is followed or stands in the way.
// Each case runs on the file systems of kFileSystemKinds.
#include "formats/common/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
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
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.refuseReadOnlyLocks);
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
// target whole, and at most a temporary that the next save removes.
TEST(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeft) {
  for (const auto& kind : kFileSystemKinds) {
    for (const bool beforeRename : {false, true}) {
      SCOPED_TRACE(std::string(kind.what) + (beforeRename ? ", killed before the rename"
                                                          : ", killed while writing"));
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.refuseReadOnlyLocks);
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
      EXPECT_EQ(Temporaries(dir.path()).size(), leftBehind ? 1u : 0u);
      EXPECT_EQ(Text(target), "old");

      EXPECT_TRUE(Save(target, "new"));
      EXPECT_EQ(Text(target), "new");
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"});
    }
  }
}

// Beside the target, under the names of its temporaries (an earlier
// version's fixed name included), lies what is no temporary of a killed
// save: it is neither followed nor removed, and the save goes on.
TEST(AtomicFile, WhatLiesAtATemporarysNameIsNeitherFollowedNorInTheWay) {
  const std::string names[] = {".m.lxv.saving", ".m.lxv.aB3dE5gH7jK9.saving"};
  // A file that a live process holds locked, as a save in progress does.
  const auto lockedByAnother = [](const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return pid_t(-1);
    const pid_t holder = ::fork();
    if (holder == 0) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      (void)!::write(ready[1], "", 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return holder;
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& at, const std::string& victim)> plant;
  };
  std::vector<pid_t> holders;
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
      {"a file locked by a save in progress",
       [&](const std::string& at, const std::string&) { holders.push_back(lockedByAnother(at)); }},
  };
  for (const auto& kind : kFileSystemKinds) {
    for (const Case& c : cases) {
      for (const std::string& name : names) {
        SCOPED_TRACE(std::string(kind.what) + ", " + c.what + " at " + name);
        FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.refuseReadOnlyLocks);
        TempFolder dir;
        TempFolder elsewhere;
        const std::string target = dir / "m.lxv";
        const std::string victim = elsewhere / "victim";
        testing::WriteText(victim, "v");
        ASSERT_TRUE(Save(target, "old"));
        c.plant(dir / name, victim);
        for (int i = 0; i < 2; ++i) {
          EXPECT_TRUE(Save(target, "new" + std::to_string(i)));
          EXPECT_EQ(Text(target), "new" + std::to_string(i));
        }
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{name, "m.lxv"}));
        EXPECT_EQ(Text(victim), "v");
        for (const pid_t holder : holders) {
          ::kill(holder, SIGKILL);
          ::waitpid(holder, nullptr, 0);
        }
        holders.clear();
      }
    }
  }
}

// A file at a temporary's name that no process holds locked is what a killed
// save left, whether of this version or of an earlier one with its fixed
// name: the next save removes it.
TEST(AtomicFile, AnUnlockedFileAtATemporarysNameIsRemoved) {
  const std::string names[] = {".m.lxv.saving", ".m.lxv.aB3dE5gH7jK9.saving"};
  for (const auto& kind : kFileSystemKinds) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(kind.what) + ", " + name);
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.refuseReadOnlyLocks);
      TempFolder dir;
      const std::string target = dir / "m.lxv";
      testing::WriteText(dir / name, std::string(5000, 'x'));
      ASSERT_TRUE(Save(target, "new"));
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"});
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
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.refuseReadOnlyLocks);
      TempFolder dir;
      const std::string target = dir / "m.lxv";
      testing::WriteText(target, "old");
      ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
      ASSERT_EQ(::chmod(target.c_str(), mode), 0);
      AtomicFile file(target);
      ASSERT_TRUE(file.Create());
      file.Write("new", 3);
      // While written, a named temporary grants others no more than the
      // target, and its owner reading and writing.
      for (const std::string& name : Temporaries(dir.path())) {
        EXPECT_EQ(ModeOf(dir / name), (mode & 0777) | 0600) << "while written";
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
    FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.refuseReadOnlyLocks);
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
