// Saves that meet, as an ordinary user for whom permissions bind: a second
// save at any step of the first succeeds and the one renamed last stays; two
// processes saving one target over and over always succeed and never leave
// it incomplete, whatever the file system's locks; what a save killed at any
// step left never stands in the way of the next and is removed once old, and
// other users' leftovers in a shared folder are removed where the folder
// lets the saver remove them. The moments at which a preempted save lets
// another run are made exact by the file system shim's hooks.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/common/atomic_file.h"
#include "formats/common/atomic_file_testing.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "testing/unprivileged_child.h"

namespace brinvel {
namespace {

using testing::ChildChecks;
using testing::Entries;
using testing::FileSystemShimScope;
using testing::kFileSystemKinds;
using testing::kOneMinute;
using testing::kThreeDays;
using testing::ModeOf;
using testing::Save;
using testing::TempFolder;
using testing::Temporaries;

// Files made here get the permissions a plain new file gets.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The bytes of a file of this user's that it may not read: read with the
// owner's read permission added for the moment.
std::string Contents(const std::string& path) {
  const mode_t mode = ModeOf(path);
  ::chmod(path.c_str(), mode | S_IRUSR);
  const std::string text = testing::ReadText(path);
  ::chmod(path.c_str(), mode);
  return text;
}

// A file of the given mode holding text.
void Plant(const std::string& path, const std::string& text, mode_t mode) {
  testing::WriteText(path, text);
  ::chmod(path.c_str(), mode);
}

// The target of one case in a folder of its own (case<n>/m.lxv), planted
// with "old" in the given mode unless that is 0 (no target yet).
std::string CaseTarget(const TempFolder& dir, int n, mode_t mode) {
  const std::string folder = dir / ("case" + std::to_string(n));
  std::filesystem::create_directory(folder);
  const std::string target = folder + "/m.lxv";
  if (mode != 0) Plant(target, "old", mode);
  return target;
}

// The mode a saved target has: the old target's, or a new file's.
mode_t SavedMode(mode_t oldMode) { return oldMode != 0 ? oldMode : NewFileMode(); }

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// Runs check as an unprivileged user, for whom permissions bind, with dir as
// that user's folder, and expects it to report nothing.
void ExpectUnprivileged(const TempFolder& dir, const std::function<std::string()>& check) {
  const auto outcome = testing::RunUnprivileged(dir.path(), check);
  if (outcome.kind == testing::UnprivilegedOutcome::kCannotDropPrivileges) {
    GTEST_SKIP() << outcome.detail;
  }
  ASSERT_EQ(outcome.kind, testing::UnprivilegedOutcome::kRan) << outcome.detail;
  EXPECT_EQ(outcome.failures, "");
}

// The moment of the first save at which the second one comes.
enum class Moment {
  kJustAfterItIsMade,  // its temporary just made, under a name (never an unnamed one)
  kWhileItWrites,
  kJustBeforeItIsLinkedIn,  // an unnamed temporary only
  kJustBeforeItsRename,
};

const char* MomentName(Moment moment) {
  switch (moment) {
    case Moment::kJustAfterItIsMade: return "just after it is made";
    case Moment::kWhileItWrites: return "while it writes";
    case Moment::kJustBeforeItIsLinkedIn: return "just before it is linked in";
    case Moment::kJustBeforeItsRename: return "just before its rename";
  }
  return "";
}

TEST(AtomicFileRace, ASecondSaveAtAnyStepOfTheFirstSucceedsAndTheFirstIsRenamedLast) {
  const mode_t modes[] = {0200, 0600, 0644, 0};  // 0: no target yet
  const Moment moments[] = {Moment::kJustAfterItIsMade, Moment::kWhileItWrites,
                            Moment::kJustBeforeItIsLinkedIn, Moment::kJustBeforeItsRename};
  TempFolder dir;
  ExpectUnprivileged(dir, [&] {
    ChildChecks checks;
    int n = 0;
    for (const auto& kind : kFileSystemKinds) {
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      for (const mode_t mode : modes) {
        for (const Moment moment : moments) {
          const std::string what = std::string(kind.what) + ", mode " + std::to_string(mode) +
                                   ", " + MomentName(moment) + ": ";
          const std::string target = CaseTarget(dir, n++, mode);
          const std::string whole(3 << 20, 'f');  // more than the buffer holds
          Status second;
          bool secondRan = false;
          const auto intrude = [&] {
            secondRan = true;
            second = Save(target, "second");
          };
          AtomicFile first(target);
          if (moment == Moment::kJustAfterItIsMade) testing::AfterTemporaryCreated(intrude);
          if (moment == Moment::kJustBeforeItIsLinkedIn) testing::BeforeTemporaryLinked(intrude);
          if (moment == Moment::kJustBeforeItsRename) testing::BeforeTemporaryRenamed(intrude);
          checks.Expect(first.Create().ok(), what + "the first save was refused");
          first.Write(whole.data(), whole.size());
          if (moment == Moment::kWhileItWrites) intrude();
          const Status committed = first.Commit();
          testing::AfterTemporaryCreated(nullptr);
          testing::BeforeTemporaryLinked(nullptr);
          testing::BeforeTemporaryRenamed(nullptr);
          // Unnamed temporaries alone are linked in, named ones alone made
          // under a name.
          if (!secondRan) {
            const bool named = kind.refuseUnnamedFiles;
            checks.Expect(
                moment == (named ? Moment::kJustBeforeItIsLinkedIn : Moment::kJustAfterItIsMade),
                what + "the second save never came");
            continue;
          }
          checks.Expect(second.ok(),
                        what + "the second save failed with " + RefusalName(second.refusal));
          checks.Expect(committed.ok(),
                        what + "the first save failed with " + RefusalName(committed.refusal));
          checks.Expect(Contents(target) == whole, what + "the target is not the first save's");
          checks.Expect(ModeOf(target) == SavedMode(mode), what + "the target's mode changed");
          checks.Expect(Entries(FolderOf(target)) == std::vector<std::string>{"m.lxv"},
                        what + "a temporary was left");
        }
      }
    }
    return checks.failures();
  });
}

// Two processes save one write-only target over and over, each pausing
// before its rename as a preempted one would, while a third watches the
// target's size (its bytes cannot be read): every save succeeds, and the
// target is always the old file or one whole new one. So too where locks
// hold on one machine only, as two machines saving into one shared folder
// see them, or where there are none.
TEST(AtomicFileRace, TwoProcessesSavingOneTargetAlwaysSucceedAndNeverLeaveItIncomplete) {
  constexpr int kRounds = 200;
  constexpr size_t kWhole = size_t(3) << 19;  // more than the buffer holds
  TempFolder dir;
  ExpectUnprivileged(dir, [&] {
    ChildChecks checks;
    int n = 0;
    for (const auto& kind : kFileSystemKinds) {
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      const std::string target = CaseTarget(dir, n++, 0200);
      int stop[2];
      if (::pipe(stop) != 0) return std::string("no pipe\n");
      const pid_t watcher = ::fork();
      if (watcher == 0) {
        ::close(stop[1]);
        pollfd done = {stop[0], POLLIN, 0};
        while (::poll(&done, 1, 0) == 0) {
          struct stat st;
          if (::stat(target.c_str(), &st) == 0 && st.st_size != 3 && size_t(st.st_size) != kWhole) {
            ::_exit(1);
          }
        }
        ::_exit(0);
      }
      ::close(stop[0]);
      pid_t savers[2];
      for (int s = 0; s < 2; ++s) {
        savers[s] = ::fork();
        if (savers[s] != 0) continue;
        const std::string whole(kWhole, char('a' + s));
        for (int round = 0; round < kRounds; ++round) {
          AtomicFile file(target);
          if (!file.Create()) ::_exit(2);
          file.Write(whole.data(), whole.size());
          testing::BeforeTemporaryRenamed([] { ::usleep(2000); });
          if (!file.Commit()) ::_exit(3);
        }
        ::_exit(0);
      }
      const std::string what = std::string(kind.what) + ": ";
      for (pid_t saver : savers) {
        int status = 0;
        ::waitpid(saver, &status, 0);
        checks.Expect(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                      what + "a save failed: " + std::to_string(status));
      }
      ::close(stop[1]);
      int status = 0;
      ::waitpid(watcher, &status, 0);
      checks.Expect(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                    what + "the target was seen incomplete");
      const std::string text = Contents(target);
      checks.Expect(text == std::string(kWhole, 'a') || text == std::string(kWhole, 'b'),
                    what + "the target is not one whole save");
      checks.Expect(Entries(FolderOf(target)) == std::vector<std::string>{"m.lxv"},
                    what + "a temporary was left");
    }
    return checks.failures();
  });
}

// A save killed at any step leaves the old target whole; the next saves of
// the same user succeed and keep what the killed one left while it is
// young, then remove it once it is old, also where it is a file its own
// user cannot open (made under a umask that takes every permission).
TEST(AtomicFileRace, WhatASaveKilledAtAnyStepLeftNeverStandsInTheWayAndGoesOnceOld) {
  struct Case {
    const char* what;
    mode_t mode;  // of the existing target; 0 for none
    mode_t umask;
    Moment moment;
  };
  const Case cases[] = {
      {"write-only target, killed while writing", 0200, 022, Moment::kWhileItWrites},
      {"write-only target, killed before the link", 0200, 022, Moment::kJustBeforeItIsLinkedIn},
      {"write-only target, killed before the rename", 0200, 022, Moment::kJustBeforeItsRename},
      {"shared target, killed before the rename", 0644, 022, Moment::kJustBeforeItsRename},
      {"new target, killed while writing", 0, 022, Moment::kWhileItWrites},
      {"new target, killed before the rename", 0, 022, Moment::kJustBeforeItsRename},
      {"new target under umask 0777, killed while writing", 0, 0777, Moment::kWhileItWrites},
      {"new target under umask 0777, killed before the rename", 0, 0777,
       Moment::kJustBeforeItsRename},
  };
  TempFolder dir;
  ExpectUnprivileged(dir, [&] {
    ChildChecks checks;
    int n = 0;
    for (const auto& kind : kFileSystemKinds) {
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      for (const Case& c : cases) {
        const std::string what = std::string(kind.what) + ", " + c.what + ": ";
        const std::string target = CaseTarget(dir, n++, c.mode);
        const std::string folder = FolderOf(target);
        const pid_t child = ::fork();
        if (child == 0) {
          ::umask(c.umask);
          AtomicFile file(target);
          if (!file.Create()) ::_exit(1);
          file.Write("half", 4);
          if (c.moment == Moment::kWhileItWrites) ::raise(SIGKILL);
          const auto kill = [] { ::raise(SIGKILL); };
          if (c.moment == Moment::kJustBeforeItIsLinkedIn) testing::BeforeTemporaryLinked(kill);
          if (c.moment == Moment::kJustBeforeItsRename) testing::BeforeTemporaryRenamed(kill);
          (void)file.Commit();
          ::_exit(2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
          // Named temporaries are never linked in: no kill at that moment.
          checks.Expect(c.moment == Moment::kJustBeforeItIsLinkedIn && kind.refuseUnnamedFiles &&
                            WIFEXITED(status) && WEXITSTATUS(status) == 2,
                        what + "the save was not killed");
          continue;
        }
        const std::vector<std::string> left = Temporaries(folder);
        checks.Expect(c.mode == 0 || Contents(target) == "old", what + "the old target changed");
        for (int round = 0; round < 2; ++round) {
          checks.Expect(Save(target, "new").ok(), what + "a later save failed");
        }
        checks.Expect(Contents(target) == "new", what + "the target is not the later save's");
        checks.Expect(ModeOf(target) == SavedMode(c.mode), what + "the target's mode changed");
        checks.Expect(Temporaries(folder) == left, what + "a young leftover was removed");
        for (const std::string& name : left) {
          checks.Expect(testing::MakeOld(folder + "/" + name, kThreeDays), what + "not aged");
        }
        checks.Expect(Save(target, "newer").ok(), what + "the save after the ageing failed");
        checks.Expect(Contents(target) == "newer", what + "the target is not the last save's");
        checks.Expect(Temporaries(folder).empty(), what + "an old leftover was kept");
      }
    }
    return checks.failures();
  });
}

// In shared folders lie what killed saves of the same target left, the
// saver's own and another user's, of any mode, under a temporary's name of
// this version or of an earlier one. A young one may be a save in progress
// and is kept; an old one is removed where the folder lets the saver remove
// it: always its own, another user's only in a folder without the sticky
// bit. Nothing kept stands in a save's way.
TEST(AtomicFileRace, LeftoversInASharedFolderGoOnceOldWhereTheSaverMayRemoveThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's files needs root";
  constexpr uid_t kOtherUser = 4242;
  struct Leftover {
    std::string name;
    mode_t folderMode;
    uid_t owner;
    bool old;
    bool removed;
  };
  TempFolder dir;
  std::vector<std::vector<Leftover>> kinds;
  int n = 0;
  for (size_t k = 0; k < std::size(kFileSystemKinds); ++k) {
    std::vector<Leftover>& leftovers = kinds.emplace_back();
    for (const mode_t folderMode : {01777, 0777}) {
      for (const uid_t owner : {testing::kUnprivilegedId, kOtherUser}) {
        for (const bool old : {false, true}) {
          for (const mode_t leftoverMode : {0644, 0600, 0000}) {
            for (const char* form : {".m.lxv.saving", ".m.lxv.aB3dE5gH7jK9.saving"}) {
              const std::string folder = dir / ("shared" + std::to_string(n++));
              std::filesystem::create_directory(folder);
              ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
              const std::string target = folder + "/m.lxv";
              Plant(target, "old", 0644);
              ASSERT_EQ(::chown(target.c_str(), testing::kUnprivilegedId, testing::kUnprivilegedId),
                        0);
              const std::string name = folder + "/" + form;
              Plant(name, "theirs", leftoverMode);
              ASSERT_EQ(::chown(name.c_str(), owner, owner), 0);
              ASSERT_TRUE(testing::MakeOld(name, old ? kThreeDays : kOneMinute));
              const bool removable = owner == testing::kUnprivilegedId || folderMode == 0777;
              leftovers.push_back({name, folderMode, owner, old, old && removable});
            }
          }
        }
      }
    }
  }
  ExpectUnprivileged(dir, [&] {
    ChildChecks checks;
    for (size_t k = 0; k < std::size(kFileSystemKinds); ++k) {
      const auto& kind = kFileSystemKinds[k];
      FileSystemShimScope fileSystem(kind.refuseUnnamedFiles, kind.locks);
      for (const Leftover& leftover : kinds[k]) {
        const std::string folder = FolderOf(leftover.name);
        const std::string what = std::string(kind.what) + ", " + leftover.name + " of " +
                                 std::to_string(leftover.owner) + (leftover.old ? ", old" : "") +
                                 " in a folder of mode " + std::to_string(leftover.folderMode) +
                                 ": ";
        for (int round = 0; round < 3; ++round) {
          const std::string text = "new" + std::to_string(round);
          checks.Expect(Save(folder + "/m.lxv", text).ok(), what + "a save was refused");
          checks.Expect(Contents(folder + "/m.lxv") == text, what + "the target is not the save's");
        }
        const bool kept = std::filesystem::exists(std::filesystem::symlink_status(leftover.name));
        checks.Expect(kept != leftover.removed, what + (kept ? "kept" : "removed"));
        checks.Expect(Entries(folder).size() == (kept ? 2u : 1u), what + "other entries");
      }
    }
    return checks.failures();
  });
}

}  // namespace
}  // namespace brinvel
