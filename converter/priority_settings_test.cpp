// The settings file LXVKS.ini: the line pattern, reading into the tables and
// writing them.
#include "priority_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "converter_test_support.h"
#include "program_entry.h"
#include "testing/file_age.h"
#include "testing/file_system_shim.h"
#include "testing/unprivileged_child.h"

namespace brinvel {
namespace {

TEST(ParseSettingsLine, ReadsKindCodeAndPriorityLikeTheLinePattern) {
  const struct {
    const char* line;
    bool read;
    int32_t kind, code, priority;
  } cases[] = {
      {"0; 0x10f13; 9;\r\n", true, 0, 0x10f13, 9},
      {"1; 0xff; 2;", true, 1, 0xff, 2},
      {"0;0x1;9;", true, 0, 1, 9},            // blanks match none
      {"  0;\t 0x1;   300\n", true, 0, 1, 300},  // or any run
      {"0; 0xAb; 1;", true, 0, 0xab, 1},      // hex digits in either case
      {"0; 0x0x10; 5;", true, 0, 0x10, 5},    // %x takes its own prefix too
      {"0; 0x-1; 5;", true, 0, -1, 5},        // and a sign, modulo 2^32
      {"-3; 0x1; -9;", true, -3, 1, -9},
      {"0; 0x1; 9", true, 0, 1, 9},           // nothing is needed after the third value
      {"0; 0x1; 9junk", true, 0, 1, 9},
      {"0; 0x1;", false, 0, 0, 0},            // two values
      {"0; 0X1; 9;", false, 0, 0, 0},         // the literal x is lower-case
      {"0 ; 0x1; 9;", false, 0, 0, 0},        // no blank before a semicolon
      {"0; 1; 9;", false, 0, 0, 0},
      {"; 0x1; 9;", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"\r\n", false, 0, 0, 0},
      {"0; 0x1; 2147483648;", false, 0, 0, 0},  // beyond int32: unreadable
      {"0; 0x100000000; 1;", false, 0, 0, 0},
      {"0; 0x1; -2147483648;", true, 0, 1, INT32_MIN},
  };
  for (const auto& c : cases) {
    int32_t kind = 0, code = 0, priority = 0;
    EXPECT_EQ(ParseSettingsLine(c.line, std::strlen(c.line), kind, code, priority), c.read)
        << c.line;
    if (c.read) {
      EXPECT_EQ(kind, c.kind) << c.line;
      EXPECT_EQ(code, c.code) << c.line;
      EXPECT_EQ(priority, c.priority) << c.line;
    }
  }
  // The length bounds the read: a line cut before its third value is short.
  int32_t kind = 0, code = 0, priority = 0;
  EXPECT_FALSE(ParseSettingsLine("0; 0x1; 9;", 7, kind, code, priority));
}

// The settings file's bytes as plain C reads them (also in a forked child).
std::string FileText(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

size_t LineCount(const std::string& text) {
  size_t count = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

// Well under the 157 lines that a save writes.
constexpr size_t kFullDiskBytes = 1000;
const std::string kOldSettings = "0; 0x1; 3;\r\n";

class SettingsFileTest : public ConverterTest {
 protected:
  std::string Path() const { return QFile::encodeName(SettingsFile()).toStdString(); }
  // Every file in the program folder but the settings file.
  QStringList OtherFiles() const {
    QStringList files = QDir(ProgramFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.removeAll(QStringLiteral("LXVKS.ini"));
    return files;
  }
};

TEST_F(SettingsFileTest, LoadAppliesKnownRowsAndIgnoresTheRest) {
  WriteSettings(
      "0; 0x10f13; 9;\r\n"   // applied
      "2; 0x1; 9;\r\n"       // unknown kind
      "0; 0x4a; 9;\r\n"      // not a line type
      "0; 0x2;\r\n"          // two values
      "1; 0x4b; 300;\r\n"    // the whole value is kept
      "0; 0x3; 5;\n"         // LF only
      "0; 0x3; 6;\r\n"       // a later line wins
      "1; 0xff; 0;");        // catch-all row, no final newline
  ASSERT_TRUE(LoadPriorities());
  EXPECT_EQ(LineTypeTable[50].Priority, 9);
  EXPECT_EQ(LineTypeTable[1].Priority, 7);
  EXPECT_EQ(LineTypeTable[2].Priority, 6);
  EXPECT_EQ(LineTypeTable[3].Priority, 6);
  EXPECT_EQ(PolygonTypeTable[45].Priority, 300);
  EXPECT_EQ(PolygonTypeTable[44].Priority, 2);  // 0x4a polygon untouched
  EXPECT_EQ(PolygonTypeTable[103].Priority, 0);
}

TEST_F(SettingsFileTest, FoundMeansAtLeastOneLineWasRead) {
  const struct {
    const char* content;  // null: no file
    bool found;
  } cases[] = {{nullptr, false}, {"", false}, {"\r\n", true}, {"nothing to read", true}};
  for (const auto& c : cases) {
    QFile::remove(SettingsFile());
    if (c.content) WriteSettings(c.content);
    EXPECT_EQ(LoadPriorities(), c.found) << (c.content ? c.content : "(none)");
  }
  EXPECT_EQ(LineTypeTable[0].Priority, 1);
}

TEST_F(SettingsFileTest, LongLinesAreReadInPiecesOf199Characters) {
  // A 199-character piece of blanks, then the rest as a line of its own.
  QByteArray bytes(199, ' ');
  bytes += "0; 0x1; 3;\r\n";
  // The same line that starts within the first piece is cut and unreadable.
  bytes += QByteArray(195, ' ') + "0; 0x2; 3;\r\n";
  WriteSettings(bytes);
  ASSERT_TRUE(LoadPriorities());
  EXPECT_EQ(LineTypeTable[1].Priority, 3);
  EXPECT_EQ(LineTypeTable[2].Priority, 6);
}

TEST_F(SettingsFileTest, SaveWritesBothTablesAsCrlfLinesThatLoadBack) {
  LineTypeTable[50].Priority = 300;
  PolygonTypeTable[0].Priority = -4;
  PolygonTypeTable[1].Priority = INT32_MIN;  // the longest line
  ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
  const QByteArray written = ReadSettings();
  const QList<QByteArray> lines = written.split('\n');
  ASSERT_EQ(lines.size(), 158);  // 157 lines and nothing after the last
  EXPECT_TRUE(lines.last().isEmpty());
  for (int i = 0; i < 157; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  EXPECT_EQ(lines[0], "0; 0x0; 1;\r");
  EXPECT_EQ(lines[50], "0; 0x10f13; 300;\r");
  EXPECT_EQ(lines[52], "0; 0x10fff; 1;\r");
  EXPECT_EQ(lines[53], "1; 0x0; -4;\r");
  EXPECT_EQ(lines[54], "1; 0x1; -2147483648;\r");
  EXPECT_EQ(lines[156], "1; 0xff; 2;\r");

  LineTypeTable[50].Priority = 4;
  PolygonTypeTable[0].Priority = 2;
  ASSERT_TRUE(LoadPriorities());
  EXPECT_EQ(LineTypeTable[50].Priority, 300);
  EXPECT_EQ(PolygonTypeTable[0].Priority, -4);
}

// A disk that fills up during the save: the save fails, and the settings of
// the last run stay whole, or no file is left where there was none, also
// where the name is a link to a file not yet made (the link stays).
TEST_F(SettingsFileTest, AFullDiskFailsTheSaveAndKeepsTheOldFileWhole) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString linked = elsewhere.filePath(QStringLiteral("settings.ini"));
  enum class Before { kFile, kNothing, kLinkToNothing };
  for (const Before before : {Before::kFile, Before::kNothing, Before::kLinkToNothing}) {
    SCOPED_TRACE(static_cast<int>(before));
    std::remove(Path().c_str());
    if (before == Before::kFile) WriteSettings(QByteArray::fromStdString(kOldSettings));
    if (before == Before::kLinkToNothing) {
      ASSERT_TRUE(QFile::link(linked, SettingsFile()));
    }
    {
      FileSizeLimit fullDisk(kFullDiskBytes);
      EXPECT_EQ(SavePriorities(), WriteResult::kNotWritten);
    }
    EXPECT_EQ(QFile::exists(SettingsFile()), before == Before::kFile);
    if (before == Before::kFile) {
      EXPECT_EQ(FileText(Path()), kOldSettings);
    }
    EXPECT_EQ(QFileInfo(SettingsFile()).isSymLink(), before == Before::kLinkToNothing);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(OtherFiles(), QStringList());
    // With room again, the whole file is written.
    ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
    EXPECT_EQ(LineCount(FileText(Path())), 157u);
    EXPECT_EQ(OtherFiles(), QStringList());
    QFile::remove(linked);
  }
}

// An earlier save with other priorities: longer than the limit of the full
// disk and than the save that replaces it.
std::string LongOldSettings() {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "0; 0x1; 7;\r\n";
  return text;
}

// Where a new file cannot take the settings file's place (it has a second
// name, or another owner, which a new file would not keep), the file is
// rewritten in place: a write that fails there gives the old content back,
// under every name, and the next save with room writes it whole.
TEST_F(SettingsFileTest, AFailedWriteInPlaceGivesTheOldContentBackUnderEveryName) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const std::string second = QFile::encodeName(elsewhere.path()).toStdString() + "/second.ini";
  const struct {
    const char* what;
    bool asRootOnly;
    std::function<void()> make;
  } cases[] = {
      {"a second name", false, [&] { ASSERT_EQ(::link(Path().c_str(), second.c_str()), 0); }},
      {"another owner", true,
       [&] {
         ASSERT_EQ(::chown(Path().c_str(), testing::kUnprivilegedId, testing::kUnprivilegedId), 0);
       }},
  };
  for (const auto& c : cases) {
    if (c.asRootOnly && ::geteuid() != 0) continue;
    for (const std::string& old : {kOldSettings, LongOldSettings()}) {
      SCOPED_TRACE(std::string(c.what) + ", old content of " + std::to_string(old.size()));
      std::remove(Path().c_str());
      std::remove(second.c_str());
      WriteSettings(QByteArray::fromStdString(old));
      c.make();
      struct stat before;
      ASSERT_EQ(::stat(Path().c_str(), &before), 0);
      {
        FileSizeLimit fullDisk(kFullDiskBytes);
        EXPECT_EQ(SavePriorities(), WriteResult::kNotWritten);
      }
      // Compared whole, but reported by size: the texts run to thousands of bytes.
      const std::string kept = FileText(Path());
      EXPECT_TRUE(kept == old) << "holds " << kept.size() << " bytes";
      if (before.st_nlink == 2) {
        const std::string keptThere = FileText(second);
        EXPECT_TRUE(keptThere == old) << "the second name holds " << keptThere.size() << " bytes";
      }
      EXPECT_EQ(OtherFiles(), QStringList());

      ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
      const std::string written = FileText(Path());
      EXPECT_EQ(LineCount(written), 157u);
      struct stat after;
      ASSERT_EQ(::stat(Path().c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_nlink, before.st_nlink);
      EXPECT_EQ(after.st_uid, before.st_uid);
      if (before.st_nlink == 2) {
        EXPECT_EQ(FileText(second), written);
      }
      EXPECT_EQ(OtherFiles(), QStringList());
    }
  }
}

// Runs body in a forked child and returns its wait status.
int StatusOfChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A write beyond the file size limit raises SIGXFSZ, which ends a process
// that takes it as it comes. The converter's entry ignores it: the save then
// fails and says so, and the old settings stay whole with nothing beside
// them. Even a process that the signal ends leaves no half-written fresh
// file behind.
TEST_F(SettingsFileTest, AFileSizeLimitFailsTheSaveWithoutEndingTheConverter) {
  for (bool entrySetUp : {true, false}) {
    SCOPED_TRACE(entrySetUp ? "as the converter's entry sets it up" : "taking the signal");
    WriteSettings(QByteArray::fromStdString(kOldSettings));
    const int status = StatusOfChild([entrySetUp] {
      std::signal(SIGXFSZ, SIG_DFL);
      if (entrySetUp) IgnoreFileSizeSignal();
      struct rlimit limit;
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = kFullDiskBytes;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      return static_cast<int>(SavePriorities());
    });
    if (entrySetUp) {
      EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_TRUE(WIFEXITED(status) &&
                  WEXITSTATUS(status) == static_cast<int>(WriteResult::kNotWritten))
          << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    }
    EXPECT_EQ(FileText(Path()), kOldSettings);
    EXPECT_EQ(OtherFiles(), QStringList());
  }
}

// Where the file system has no unnamed files, the fresh file of a write
// beside has a name, "LXVKS.ini." and six letters, and a write killed there
// (here by the signal of a file size limit) leaves it behind. Later writes
// keep it while it is young, as they would a write in progress, and remove
// it once it is old.
TEST_F(SettingsFileTest, WhatAKilledWriteLeftBesideIsRemovedOnceOld) {
  WriteSettings(QByteArray::fromStdString(kOldSettings));
  const int status = StatusOfChild([] {
    testing::RefuseUnnamedFiles(true);
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kFullDiskBytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return static_cast<int>(SavePriorities());
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(FileText(Path()), kOldSettings);
  const QStringList left = OtherFiles();
  ASSERT_EQ(left.size(), 1);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^LXVKS\\.ini\\.[A-Za-z]{6}$")).match(left[0]).hasMatch())
      << left[0].toStdString();

  ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
  EXPECT_EQ(OtherFiles(), left) << "removed while young";
  ASSERT_TRUE(testing::MakeOld(QFile::encodeName(ProgramFolder() + left[0]).toStdString(),
                               testing::kThreeDays));
  ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
  EXPECT_EQ(OtherFiles(), QStringList());
  EXPECT_EQ(LineCount(FileText(Path())), 157u);
}

// A file of the given content, made by plain C (also in a forked child).
void PlantFile(const std::string& path, const std::string& text) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

// Only a regular file of the user's own, under a fresh file's name of the
// settings file exactly, and last written more than a day and a half ago is
// taken for what a killed write left; it is judged by lstat alone, so its
// mode does not matter. Through a link, the fresh files are those of the
// file it leads to.
TEST_F(SettingsFileTest, OnlyAnOldFileUnderAFreshFilesNameIsRemoved) {
  // Another user's file needs root to make; elsewhere the case is the user's own.
  const bool root = ::geteuid() == 0;
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const std::string victim =
      QFile::encodeName(elsewhere.filePath(QStringLiteral("victim"))).toStdString();
  const struct {
    const char* name;
    time_t age;
    bool removed;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"LXVKS.ini.AbCdEf", testing::kThreeDays, true, nullptr},
      {"LXVKS.ini.zzzzzz", testing::kHours37, true, nullptr},
      {"LXVKS.ini.AbCdEf", testing::kHours35, false, nullptr},
      {"LXVKS.ini.AbCdEf", testing::kOneMinute, false, nullptr},
      {"LXVKS.ini.AbCdEf", -testing::kThreeDays, false, nullptr},
      {"LXVKS.ini.AbCdE", testing::kThreeDays, false, nullptr},
      {"LXVKS.ini.AbCdEfG", testing::kThreeDays, false, nullptr},
      {"LXVKS.ini.AbC1Ef", testing::kThreeDays, false, nullptr},
      {"LXVKS.ini-AbCdEf", testing::kThreeDays, false, nullptr},
      {"other.ini.AbCdEf", testing::kThreeDays, false, nullptr},
      {"LXVKS.ini.AbCdEf", testing::kThreeDays, false,
       [&](const std::string& at) { ::symlink(victim.c_str(), at.c_str()); }},
      {"LXVKS.ini.AbCdEf", testing::kThreeDays, false,
       [](const std::string& at) { ::mkdir(at.c_str(), 0755); }},
      {"LXVKS.ini.AbCdEf", testing::kThreeDays, !root,
       [root](const std::string& at) {
         PlantFile(at, "theirs");
         if (root) {
           ASSERT_EQ(::chown(at.c_str(), testing::kUnprivilegedId, 0), 0);
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.age) + " s old");
    WriteSettings(QByteArray::fromStdString(kOldSettings));
    PlantFile(victim, "v");
    const std::string at = QFile::encodeName(ProgramFolder()).toStdString() + c.name;
    if (c.make) {
      c.make(at);
    } else {
      PlantFile(at, kOldSettings);
      ASSERT_EQ(::chmod(at.c_str(), 0), 0);
    }
    ASSERT_TRUE(testing::MakeOld(at, c.age));
    ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
    EXPECT_EQ(::access(at.c_str(), F_OK) != 0 && errno == ENOENT, c.removed);
    EXPECT_EQ(FileText(victim), "v");
    ::rmdir(at.c_str());
    std::remove(at.c_str());
  }

  // Through a link: beside the file it leads to, not beside the link.
  const QString real = elsewhere.filePath(QStringLiteral("real.ini"));
  const std::string strayThere = QFile::encodeName(real).toStdString() + ".AbCdEf";
  const std::string strayHere = Path() + ".AbCdEf";
  std::remove(Path().c_str());
  ASSERT_TRUE(QFile::link(real, SettingsFile()));
  for (const std::string& stray : {strayThere, strayHere}) {
    PlantFile(stray, kOldSettings);
    ASSERT_TRUE(testing::MakeOld(stray, testing::kThreeDays));
  }
  ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
  EXPECT_EQ(::access(strayThere.c_str(), F_OK), -1);
  EXPECT_EQ(::access(strayHere.c_str(), F_OK), 0);
  EXPECT_EQ(LineCount(FileText(Path())), 157u);
}

// Written beside and renamed, the file keeps its mode, and its group where
// that is not the user's (a change of group that only root may make here).
TEST_F(SettingsFileTest, ASavedFileKeepsItsModeAndGroup) {
  WriteSettings(QByteArray::fromStdString(kOldSettings));
  ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(Path().c_str(), static_cast<uid_t>(-1), testing::kUnprivilegedId), 0);
  }
  struct stat before;
  ASSERT_EQ(::stat(Path().c_str(), &before), 0);
  ASSERT_EQ(SavePriorities(), WriteResult::kWritten);
  struct stat st;
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_NE(st.st_ino, before.st_ino);  // a new file took the name
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_gid, before.st_gid);
  EXPECT_EQ(st.st_uid, before.st_uid);
  EXPECT_EQ(LineCount(FileText(Path())), 157u);
  EXPECT_EQ(OtherFiles(), QStringList());
}

// chattr refuses on some file systems; only this case is skipped there.
TEST_F(SettingsFileTest, AnImmutableFileIsRefusedAndKept) {
  WriteSettings(QByteArray::fromStdString(kOldSettings));
  const std::string immutable = "chattr +i '" + Path() + "' 2>/dev/null";
  if (std::system(immutable.c_str()) != 0) GTEST_SKIP() << "chattr +i not available here";
  const WriteResult saved = SavePriorities();
  std::system(("chattr -i '" + Path() + "'").c_str());
  EXPECT_EQ(saved, WriteResult::kNotWritten);
  EXPECT_EQ(FileText(Path()), kOldSettings);
  EXPECT_EQ(OtherFiles(), QStringList());
}

// As an ordinary user, whom permissions bind: a read-only file is refused
// and kept; a write-only file is written beside, where nothing needs to be
// read. A folder that takes no new file still lets a writable file be
// written, in place, where a full disk leaves the old content, or says
// that the file is damaged when the old content could not be read; a
// missing file in such a folder cannot be created.
TEST_F(SettingsFileTest, PermissionsOfTheFileAndItsFolderAsAnOrdinaryUser) {
  const std::string folder = QFile::encodeName(ProgramFolder()).toStdString();
  const std::string path = Path();
  const auto outcome = testing::RunUnprivileged(folder, [&] {
    testing::ChildChecks checks;
    // Rewritten through the name also in a closed folder, where the file
    // cannot be removed.
    const auto write = [&](const std::string& text, mode_t mode) {
      std::remove(path.c_str());
      ::chmod(path.c_str(), 0600);
      FILE* f = std::fopen(path.c_str(), "wb");
      if (f != nullptr) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
      }
      ::chmod(path.c_str(), mode);
    };
    const auto saveOnFullDisk = [] {
      FileSizeLimit fullDisk(kFullDiskBytes);
      return SavePriorities();
    };
    const auto text = [&] {
      ::chmod(path.c_str(), 0600);
      return FileText(path);
    };
    write(kOldSettings, 0444);
    checks.Expect(SavePriorities() == WriteResult::kNotWritten, "a read-only file was written");
    checks.Expect(FileText(path) == kOldSettings, "a read-only file changed");
    write(kOldSettings, 0200);
    checks.Expect(saveOnFullDisk() == WriteResult::kNotWritten,
                  "a write-only file on a full disk was not reported kept");
    checks.Expect(text() == kOldSettings, "a write-only file on a full disk changed");

    ::chmod(folder.c_str(), 0555);
    write(kOldSettings, 0644);
    checks.Expect(SavePriorities() == WriteResult::kWritten,
                  "a writable file in a closed folder was refused");
    checks.Expect(LineCount(FileText(path)) == 157, "the file was not written whole");
    write(kOldSettings, 0644);
    checks.Expect(saveOnFullDisk() == WriteResult::kNotWritten,
                  "a write in place on a full disk was not reported kept");
    checks.Expect(FileText(path) == kOldSettings, "a failed write in place lost the old content");
    write(kOldSettings, 0200);
    checks.Expect(saveOnFullDisk() == WriteResult::kDamaged,
                  "a write-only file cut in place was not reported damaged");
    write(kOldSettings, 0200);
    checks.Expect(SavePriorities() == WriteResult::kWritten,
                  "a write-only file in a closed folder was refused");
    checks.Expect(LineCount(text()) == 157, "the write-only file was not written whole");

    ::chmod(folder.c_str(), 0755);
    std::remove(path.c_str());
    ::chmod(folder.c_str(), 0555);
    checks.Expect(SavePriorities() == WriteResult::kNotWritten,
                  "a file was made in a closed folder");
    checks.Expect(::access(path.c_str(), F_OK) != 0, "a file is there");
    ::chmod(folder.c_str(), 0755);
    return checks.failures();
  });
  if (outcome.kind == testing::UnprivilegedOutcome::kCannotDropPrivileges) {
    GTEST_SKIP() << outcome.detail;
  }
  ASSERT_EQ(outcome.kind, testing::UnprivilegedOutcome::kRan) << outcome.detail;
  EXPECT_EQ(outcome.failures, "");
}

TEST_F(SettingsFileTest, SaveFailsWhereTheFileCannotBeCreated) {
  host_.exeName = ProgramFolder() + QStringLiteral("no such folder/Tolvane");
  EXPECT_EQ(SavePriorities(), WriteResult::kNotWritten);
  EXPECT_FALSE(LoadPriorities());
}

// Opening a pipe waits for its other end: a settings file that is a pipe
// would hold the program before its window shows, and again at exit.
TEST_F(SettingsFileTest, APipeIsRefusedAtOnceWhenReadingAndWriting) {
  PipeWatch pipe(SettingsFile());
  EXPECT_FALSE(LoadPriorities());
  EXPECT_EQ(SavePriorities(), WriteResult::kNotWritten);
  EXPECT_FALSE(pipe.Released());
}

TEST_F(SettingsFileTest, OnlyARegularFileIsReadOrWritten) {
  const QString target = ProgramFolder() + QStringLiteral("elsewhere.ini");
  const struct {
    const char* what;
    std::function<void()> make;
    bool loads, saves;
  } cases[] = {
      {"folder", [&] { QDir().mkdir(SettingsFile()); }, false, false},
      {"link to a device", [&] { QFile::link(QStringLiteral("/dev/null"), SettingsFile()); },
       false, false},
      {"link to a regular file",
       [&] {
         QFile f(target);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("0; 0x1; 3;\r\n");
         f.close();
         QFile::link(target, SettingsFile());
       },
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(QFile::encodeName(SettingsFile()).constData());
    c.make();
    EXPECT_EQ(LoadPriorities(), c.loads);
    EXPECT_EQ(SavePriorities() == WriteResult::kWritten, c.saves);
  }
  // Written through the link, in place of what the file held; the link stays.
  EXPECT_TRUE(QFileInfo(SettingsFile()).isSymLink());
  EXPECT_EQ(LineTypeTable[1].Priority, 3);
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().count("\r\n"), 157);
}

}  // namespace
}  // namespace brinvel
