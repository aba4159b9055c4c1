// The temporary file of a save: one name per target beside it, removed by
// the next save when a killed save left it, never shared by a save in
// progress, and never followed when something else lies at its name.
#include "formats/common/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace brinvel {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

std::string Text(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

Status Save(const std::string& target, const std::string& text) {
  AtomicFile file(target);
  if (Status created = file.Create(); !created) return created;
  file.Write(text.data(), text.size());
  return file.Commit();
}

TEST(AtomicFile, EveryTargetHasItsOwnHiddenTemporaryBesideIt) {
  const std::string longName(255, 'x');
  const std::string targets[] = {
      "m.lxv",
      "n.lxv",
      "m.lxa",
      "a/m.lxv",
      "b/m.lxv",
      ".m.lxv",
      "/tmp/m.lxv",
      longName,
      longName.substr(1) + "y",        // differs only in the last byte
      longName.substr(0, 247),         // the longest name kept whole
      longName.substr(0, 248),
      "a/" + longName,
  };
  std::set<std::string> seen;
  for (const std::string& target : targets) {
    const std::string temporary = AtomicFile::TemporaryPathFor(target);
    const std::filesystem::path t(target);
    const std::filesystem::path tmp(temporary);
    EXPECT_EQ(tmp.parent_path(), t.parent_path()) << target;
    const std::string name = tmp.filename().string();
    EXPECT_EQ(name[0], '.') << target;
    EXPECT_LE(name.size(), 255u) << target;
    EXPECT_NE(name, t.filename().string()) << target;
    EXPECT_EQ(AtomicFile::TemporaryPathFor(target), temporary) << "the same for every save";
    EXPECT_TRUE(seen.insert(temporary).second) << target << " shares " << temporary;
  }
}

TEST(AtomicFile, WhateverLiesAtTheTemporaryNameIsReplacedNotFollowed) {
  struct Case {
    const char* what;
    std::function<void(const std::string& temporary, const std::string& victim)> plant;
  };
  const Case cases[] = {
      {"a stale file", [](const std::string& t, const std::string&) {
         testing::WriteBytes(t, std::vector<unsigned char>(5000, 0x33));
       }},
      {"a read-only stale file", [](const std::string& t, const std::string&) {
         testing::WriteBytes(t, std::vector<unsigned char>(10, 0x33));
         ::chmod(t.c_str(), 0444);
       }},
      {"a link to another file", [](const std::string& t, const std::string& victim) {
         std::filesystem::create_symlink(victim, t);
       }},
      {"a dangling link", [](const std::string& t, const std::string& victim) {
         std::filesystem::create_symlink(victim + ".absent", t);
       }},
      {"a FIFO", [](const std::string& t, const std::string&) { ::mkfifo(t.c_str(), 0666); }},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    TempFolder elsewhere;
    const std::string target = dir / "m.lxv";
    const std::string victim = elsewhere / "victim";
    testing::WriteBytes(victim, {'v'});
    ASSERT_TRUE(Save(target, "old"));
    c.plant(AtomicFile::TemporaryPathFor(target), victim);
    EXPECT_TRUE(Save(target, "new")) << c.what;
    EXPECT_EQ(Text(target), "new") << c.what;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"}) << c.what;
    EXPECT_EQ(Text(victim), "v") << c.what;
  }
}

TEST(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeft) {
  TempFolder dir;
  const std::string target = dir / "m.lxv";
  ASSERT_TRUE(Save(target, "old"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file(target);
    if (!file.Create()) ::_exit(1);
    file.Write("half", 4);
    ::raise(SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_EQ(dir.Entries().size(), 2u) << "the killed save left its temporary";
  EXPECT_EQ(Text(target), "old");

  EXPECT_TRUE(Save(target, "new"));
  EXPECT_EQ(Text(target), "new");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"});
}

TEST(AtomicFile, ASecondSaveOfATargetBeingSavedFailsAndSparesTheFirst) {
  TempFolder dir;
  const std::string target = dir / "m.lxv";
  AtomicFile first(target);
  ASSERT_TRUE(first.Create());
  first.Write("first", 5);
  EXPECT_EQ(Save(target, "second").refusal, Refusal::kTargetBusy);
  EXPECT_TRUE(first.Commit());
  EXPECT_EQ(Text(target), "first");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"m.lxv"});
  // Another target in the same folder is saved meanwhile without hindrance.
  AtomicFile third(target);
  ASSERT_TRUE(third.Create());
  EXPECT_TRUE(Save(dir / "other.lxv", "other"));
  EXPECT_TRUE(third.Commit());
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissionsOwnerAndGroupAndItsTemporaryShowsNoMore) {
  // The owner and group of another user's file can be kept only by root.
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 65534 : ::geteuid();
  const gid_t group = root ? 65534 : ::getegid();
  for (const mode_t mode : {0200, 0600, 0640, 0604, 0666, 02664}) {
    TempFolder dir;
    const std::string target = dir / "m.lxv";
    testing::WriteText(target, "old");
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    AtomicFile file(target);
    ASSERT_TRUE(file.Create());
    file.Write("new", 3);
    struct stat st;
    ASSERT_EQ(::stat(AtomicFile::TemporaryPathFor(target).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, (mode & 0777) | 0600) << std::oct << mode << ": while written";
    EXPECT_TRUE(file.Commit());
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(st.st_uid, owner) << std::oct << mode;
    EXPECT_EQ(st.st_gid, group) << std::oct << mode;
  }
}

TEST(AtomicFile, SavesATargetWhoseNameIsAsLongAsAFolderAllows) {
  TempFolder dir;
  const std::string longest(255, 'x');
  EXPECT_TRUE(Save(dir / longest, "long"));
  EXPECT_EQ(Text(dir / longest), "long");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{longest});
}

}  // namespace
}  // namespace brinvel
