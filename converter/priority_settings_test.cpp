// The settings file LXVKS.ini: the line pattern, reading into the tables and
// writing them.
#include "priority_settings.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <functional>

#include "converter_test_support.h"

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

using SettingsFileTest = ConverterTest;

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
  ASSERT_TRUE(SavePriorities());
  const QByteArray written = ReadSettings();
  const QList<QByteArray> lines = written.split('\n');
  ASSERT_EQ(lines.size(), 158);  // 157 lines and nothing after the last
  EXPECT_TRUE(lines.last().isEmpty());
  for (int i = 0; i < 157; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  EXPECT_EQ(lines[0], "0; 0x0; 1;\r");
  EXPECT_EQ(lines[50], "0; 0x10f13; 300;\r");
  EXPECT_EQ(lines[52], "0; 0x10fff; 1;\r");
  EXPECT_EQ(lines[53], "1; 0x0; -4;\r");
  EXPECT_EQ(lines[156], "1; 0xff; 2;\r");

  LineTypeTable[50].Priority = 4;
  PolygonTypeTable[0].Priority = 2;
  ASSERT_TRUE(LoadPriorities());
  EXPECT_EQ(LineTypeTable[50].Priority, 300);
  EXPECT_EQ(PolygonTypeTable[0].Priority, -4);
}

TEST_F(SettingsFileTest, SaveFailsWhereTheFileCannotBeCreated) {
  host_.exeName = ProgramFolder() + QStringLiteral("no such folder/Tolvane");
  EXPECT_FALSE(SavePriorities());
  EXPECT_FALSE(LoadPriorities());
}

// Opening a pipe waits for its other end: a settings file that is a pipe
// would hold the program before its window shows, and again at exit.
TEST_F(SettingsFileTest, APipeIsRefusedAtOnceWhenReadingAndWriting) {
  PipeWatch pipe(SettingsFile());
  EXPECT_FALSE(LoadPriorities());
  EXPECT_FALSE(SavePriorities());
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
    EXPECT_EQ(SavePriorities(), c.saves);
  }
  // Written through the link, in place of what the file held.
  EXPECT_EQ(LineTypeTable[1].Priority, 3);
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().count("\r\n"), 157);
}

}  // namespace
}  // namespace brinvel
