// Saves that meet: a second save of a target being saved is refused at any
// step of the first, the first then completes, and a save killed at any step
// leaves a temporary that the next save clears; also for a caller who may
// write the target but not read it. The moments at which a preempted save
// lets another run are made exact by hooks on the renames and removals of
// temporaries in this test binary.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/common/atomic_file.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "testing/unprivileged_child.h"

namespace {

// Each runs once, just before the next rename or removal of a temporary.
std::function<void()> g_beforeRename;
std::function<void()> g_beforeUnlink;

bool IsTemporary(const char* path) {
  const size_t length = std::strlen(path);
  return length >= 7 && std::strcmp(path + length - 7, ".saving") == 0;
}

void RunOnce(std::function<void()>& hook) {
  if (!hook) return;
  const std::function<void()> run = std::move(hook);
  hook = nullptr;
  run();
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  if (IsTemporary(from)) RunOnce(g_beforeRename);
  return next(from, to);
}

extern "C" int unlink(const char* path) noexcept {
  static const auto next = Next<int (*)(const char*)>("unlink");
  if (IsTemporary(path)) RunOnce(g_beforeUnlink);
  return next(path);
}

namespace brinvel {
namespace {

using testing::ChildChecks;
using testing::TempFolder;

// Files made here get the permissions a plain new file gets.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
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

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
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

Status Save(const std::string& target, const std::string& text) {
  AtomicFile file(target);
  if (Status created = file.Create(); !created) return created;
  file.Write(text.data(), text.size());
  return file.Commit();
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
  kWhileItWrites,
  kJustBeforeItsRename,
  kAsItClearsALinkAtTheTemporary,
};

TEST(AtomicFileRace, ASecondSaveAtAnyStepOfTheFirstIsRefusedAndTheFirstCompletes) {
  struct Case {
    const char* what;
    mode_t mode;  // of the existing target; 0 for none
    Moment moment;
  };
  const Case cases[] = {
      {"write-only target, before the rename", 0200, Moment::kJustBeforeItsRename},
      {"write-only target, while writing", 0200, Moment::kWhileItWrites},
      {"private target, before the rename", 0600, Moment::kJustBeforeItsRename},
      {"shared target, before the rename", 0644, Moment::kJustBeforeItsRename},
      {"new target, before the rename", 0, Moment::kJustBeforeItsRename},
      {"write-only target, clearing a link", 0200, Moment::kAsItClearsALinkAtTheTemporary},
      {"new target, clearing a link", 0, Moment::kAsItClearsALinkAtTheTemporary},
  };
  TempFolder dir;
  ExpectUnprivileged(dir, [&] {
    ChildChecks checks;
    int n = 0;
    for (const Case& c : cases) {
      const std::string target = CaseTarget(dir, n++, c.mode);
      const std::string folder = std::filesystem::path(target).parent_path();
      const std::string whole(3 << 20, 'f');  // more than the buffer holds
      std::optional<AtomicFile> second;
      Status secondCreated;
      const auto intrude = [&] {
        second.emplace(target);
        secondCreated = second->Create();
        if (secondCreated) second->Write("second", 6);
      };
      AtomicFile first(target);
      if (c.moment == Moment::kAsItClearsALinkAtTheTemporary) {
        std::filesystem::create_symlink("elsewhere", AtomicFile::TemporaryPathFor(target));
        g_beforeUnlink = intrude;
      }
      if (c.moment == Moment::kJustBeforeItsRename) g_beforeRename = intrude;
      checks.Expect(first.Create().ok(), std::string(c.what) + ": the first save was refused");
      first.Write(whole.data(), whole.size());
      if (c.moment == Moment::kWhileItWrites) intrude();
      const Status committed = first.Commit();
      g_beforeRename = nullptr;
      g_beforeUnlink = nullptr;
      checks.Expect(secondCreated.refusal == Refusal::kTargetBusy,
                    std::string(c.what) + ": the second save was not refused as busy but " +
                        RefusalName(secondCreated.refusal));
      checks.Expect(committed.ok(), std::string(c.what) + ": the first save failed with " +
                                        RefusalName(committed.refusal));
      checks.Expect(Contents(target) == whole, std::string(c.what) + ": the target is not the first save's");
      checks.Expect(ModeOf(target) == SavedMode(c.mode), std::string(c.what) + ": the target's mode changed");
      second.reset();
      checks.Expect(Save(target, "third").ok() && Contents(target) == "third",
                    std::string(c.what) + ": the next save failed");
      checks.Expect(Entries(folder) == std::vector<std::string>{"m.lxv"},
                    std::string(c.what) + ": a temporary was left");
    }
    return checks.failures();
  });
}

// Two processes save one write-only target over and over, each pausing
// before its rename as a preempted one would, while a third watches the
// target's size (its bytes cannot be read): every save either is refused
// as busy at its start or completes, and the target is always the old file
// or one whole new one.
TEST(AtomicFileRace, TwoProcessesSavingOneTargetNeverLeaveItIncomplete) {
  constexpr int kRounds = 12;
  constexpr size_t kWhole = size_t(3) << 19;  // more than the buffer holds
  TempFolder dir;
  ExpectUnprivileged(dir, [&] {
    ChildChecks checks;
    const std::string target = dir / "m.lxv";
    Plant(target, "old", 0200);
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
        const Status created = file.Create();
        if (created.refusal == Refusal::kTargetBusy) continue;
        if (!created) ::_exit(2);
        file.Write(whole.data(), whole.size());
        g_beforeRename = [] { ::usleep(2000); };
        if (!file.Commit()) ::_exit(3);
      }
      ::_exit(0);
    }
    for (pid_t saver : savers) {
      int status = 0;
      ::waitpid(saver, &status, 0);
      checks.Expect(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                    "a save failed after it began: " + std::to_string(status));
    }
    ::close(stop[1]);
    int status = 0;
    ::waitpid(watcher, &status, 0);
    checks.Expect(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the target was seen incomplete");
    const std::string text = Contents(target);
    checks.Expect(text == std::string(kWhole, 'a') || text == std::string(kWhole, 'b'),
                  "the target is not one whole save");
    checks.Expect(Entries(dir.path()) == std::vector<std::string>{"m.lxv"}, "a temporary was left");
    return checks.failures();
  });
}

TEST(AtomicFileRace, TheNextSaveClearsWhatASaveKilledAtAnyStepLeft) {
  struct Case {
    const char* what;
    mode_t mode;  // of the existing target; 0 for none
    bool beforeRename;  // else killed while it writes
  };
  const Case cases[] = {
      {"write-only target, killed before the rename", 0200, true},
      {"write-only target, killed while writing", 0200, false},
      {"shared target, killed before the rename", 0644, true},
      {"new target, killed before the rename", 0, true},
      {"new target, killed while writing", 0, false},
  };
  TempFolder dir;
  ExpectUnprivileged(dir, [&] {
    ChildChecks checks;
    int n = 0;
    for (const Case& c : cases) {
      const std::string target = CaseTarget(dir, n++, c.mode);
      const std::string folder = std::filesystem::path(target).parent_path();
      const pid_t child = ::fork();
      if (child == 0) {
        AtomicFile file(target);
        if (!file.Create()) ::_exit(1);
        file.Write("half", 4);
        if (!c.beforeRename) ::raise(SIGKILL);
        g_beforeRename = [] { ::raise(SIGKILL); };
        (void)file.Commit();
        ::_exit(2);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      checks.Expect(WIFSIGNALED(status) && Entries(folder).size() == (c.mode != 0 ? 2u : 1u),
                    std::string(c.what) + ": the save was not killed with its temporary in place");
      checks.Expect(Save(target, "new").ok(), std::string(c.what) + ": the next save failed");
      checks.Expect(Contents(target) == "new", std::string(c.what) + ": the target is not the next save's");
      checks.Expect(ModeOf(target) == SavedMode(c.mode),
                    std::string(c.what) + ": the target's mode changed");
      checks.Expect(Entries(folder) == std::vector<std::string>{"m.lxv"},
                    std::string(c.what) + ": a temporary was left");
    }
    return checks.failures();
  });
}

}  // namespace
}  // namespace brinvel
