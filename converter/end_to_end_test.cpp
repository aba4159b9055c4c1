// The road of one conversion with the real library and real maps: open a
// text map, save it in the own format, open that file again, and the
// settings file reaching the library. Skipped where the maps are absent.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "converter_test_support.h"
#include "unit1_globals.h"

namespace brinvel {
namespace {

const QString kRealMap = QStringLiteral(LORIX_TESTDATA_DIR "/mapsoft2_n37-075.mp");

class RealLibraryTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    if (!QFile::exists(kRealMap)) GTEST_SKIP() << "real maps absent";
    InstallLibrary(Library::Real);
  }
};

TEST_F(RealLibraryTest, OpensARealMapSavesItAndOpensTheSavedFile) {
  ShowMainWindow();
  ASSERT_NE(LibraryHandle, nullptr);
  form1_->Memo1->clear();
  Open(kRealMap);
  ASSERT_EQ(LogLines(), (QStringList{QStringLiteral("Проекция установлена"),
                                     QStringLiteral("Считанная проекция:"),
                                     QStringLiteral("Обычная проекция"), kRealMap,
                                     QStringLiteral("Карта открыта!")}));
  EXPECT_TRUE(host_.boxes.empty());

  // A name with another extension is written with the own one, which the
  // log names.
  form1_->Memo1->clear();
  const QString typed = ProgramFolder() + QStringLiteral("n37.dat");
  const QString written = ProgramFolder() + QStringLiteral("n37.lxv");
  Save(typed);
  EXPECT_EQ(LogLines(), (QStringList{written, QStringLiteral("Сохранение прошло успешно.")}));
  EXPECT_TRUE(QFileInfo(written).size() > 0);
  EXPECT_FALSE(QFile::exists(typed));

  // The saved file opens again, re-sorted on request.
  form1_->CheckBox1->setChecked(true);
  form1_->Memo1->clear();
  Open(written);
  EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("Предыдущая карта удалена."),
                                     QStringLiteral("Проекция установлена"),
                                     QStringLiteral("Считанная проекция:"),
                                     QStringLiteral("Обычная проекция"), written,
                                     QStringLiteral("Карта открыта!")}));
  // Saving right after proposes the same name.
  host_.answers.push_back(std::nullopt);
  form1_->Button3->click();
  EXPECT_EQ(host_.dialogs.back().FileName, written);
  EXPECT_EQ(beeps_.size(), 3u);
}

TEST_F(RealLibraryTest, MercatorChosenBeforeOpeningIsTheMapsProjection) {
  ShowMainWindow();
  form1_->ComboBox1->setCurrentIndex(1);
  emit form1_->ComboBox1->activated(1);
  form1_->Memo1->clear();
  Open(kRealMap);
  EXPECT_EQ(LogLines().value(2), QStringLiteral("Проекция Меркатора"));
  EXPECT_EQ(LibraryProjection, 1);
  EXPECT_TRUE(form1_->Button3->isEnabled());
}

// An own-format file keeps the projection it was saved in; CheckBox2 moves
// it to the chosen one, and the save keeps that.
TEST_F(RealLibraryTest, OwnFormatMapIsReProjectedOnlyWithCheckBox2) {
  ShowMainWindow();
  Open(kRealMap);
  const QString plain = ProgramFolder() + QStringLiteral("plain.lxv");
  Save(plain);
  ASSERT_TRUE(QFile::exists(plain));

  form1_->ComboBox1->setCurrentIndex(1);
  emit form1_->ComboBox1->activated(1);
  const struct {
    bool checked;
    const char* logged;
  } cases[] = {{false, "Обычная проекция"}, {true, "Проекция Меркатора"}};
  for (const auto& c : cases) {
    form1_->CheckBox2->setChecked(c.checked);
    form1_->Memo1->clear();
    Open(plain);
    const QStringList log = LogLines();
    EXPECT_EQ(log.value(log.indexOf(QStringLiteral("Считанная проекция:")) + 1),
              QString::fromUtf8(c.logged));
  }
  const QString mercator = ProgramFolder() + QStringLiteral("mercator.lxv");
  Save(mercator);
  form1_->CheckBox2->setChecked(false);
  form1_->ComboBox1->setCurrentIndex(0);
  emit form1_->ComboBox1->activated(0);
  form1_->Memo1->clear();
  Open(mercator);
  EXPECT_EQ(LogLines().value(3), QStringLiteral("Проекция Меркатора"));
}

TEST_F(RealLibraryTest, FailuresAreReportedAndAnOpenMapSurvivesAFailedSave) {
  ShowMainWindow();
  Open(ProgramFolder() + QStringLiteral("absent.mp"));
  EXPECT_EQ(LogLines().last(), QStringLiteral("Карта не открыта!"));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text, QStringLiteral("Карту открыть не удалось."));

  Open(kRealMap);
  ASSERT_EQ(MapOpened, 1);
  // A "folder" that is a plain file cannot hold the saved map.
  WriteSettings("");
  const QString unwritable = SettingsFile() + QStringLiteral("/map.lxv");
  form1_->Memo1->clear();
  Save(unwritable);
  EXPECT_EQ(LogLines(), QStringList{QStringLiteral("Карту сохранить не удалось.")});
  ASSERT_EQ(host_.boxes.size(), 2u);
  EXPECT_EQ(host_.boxes[1].text, QStringLiteral("Карту сохранить не удалось."));
  EXPECT_EQ(host_.boxes[1].caption, QStringLiteral("Ошибка"));
  // The map is still open: the next save succeeds.
  Save(ProgramFolder() + QStringLiteral("again.lxv"));
  EXPECT_EQ(LogLines().last(), QStringLiteral("Сохранение прошло успешно."));
  EXPECT_TRUE(QFile::exists(ProgramFolder() + QStringLiteral("again.lxv")));
}

TEST_F(RealLibraryTest, SettingsFileChangesTheLibrarysPriorities) {
  WriteSettings("0; 0x10f13; 9;\r\n1; 0x4b; 300;\r\n2; 0x1; 9;\r\n0; 0x4a; 9;\r\n");
  ShowMainWindow();
  ASSERT_NE(Brinvel.PrioritySetGet, nullptr);
  const struct {
    int32_t code;
    uint8_t kind;
    int32_t priority;
  } cases[] = {{0x10f13, 0, 9}, {0x4b, 1, 44}, {0x1, 0, 7}, {0x1, 1, 1}, {0x4a, 1, 2}};
  for (const auto& c : cases) {
    int32_t priority = -1;
    EXPECT_TRUE(Brinvel.PrioritySetGet(c.code, &priority, c.kind, 0)) << c.code;
    EXPECT_EQ(priority, c.priority) << c.code;
  }
}

}  // namespace
}  // namespace brinvel
