// The main window against a stand-in library: binding, the instruction
// lines, opening, re-projection and re-sorting requests, saving, the save
// button's states, the window while long library calls run, the settings
// file at show and at exit, and the clock.
#include "unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <fcntl.h>
#include <qpa/qwindowsysteminterface.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "blocking_call.h"
#include "converter_test_support.h"
#include "form_fonts.h"
#include "testing/unprivileged_child.h"
#include "unit1_globals.h"

namespace brinvel {
namespace {

const QStringList kInstructionLines = {
    QStringLiteral("Векторный компонент открыт. Откройте карту."),
    QStringLiteral("1. Выберете проекцию и приоритеты для *.mp."),
    QStringLiteral("2. Откройте карту."),
    QStringLiteral("3. Выберете способ конвертирования карты."),
    QStringLiteral("4. Сохраните карту.")};
const QString kNoIni = QStringLiteral("*.ini файл не найден.");

// One notch of the wheel turned towards the operator over a widget.
void TurnWheel(QWidget* widget) {
  const QPointF at = QRectF(widget->rect()).center();
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
}

class MainWindowTest : public ConverterTest {
 protected:
  // Shows the window with the stand-in library and forgets the start's log.
  void StartReady() {
    InstallLibrary(Library::Fake);
    ShowMainWindow();
    form1_->Memo1->clear();
    fake().calls.clear();
  }
  // The operator picks an item of the projection box.
  void ChooseProjection(int index) {
    form1_->ComboBox1->setCurrentIndex(index);
    emit form1_->ComboBox1->activated(index);
  }
};

TEST_F(MainWindowTest, MissingLibraryLeavesOneLineAndEveryControlDisabled) {
  for (Library library : {Library::None, Library::FakeWithoutSave}) {
    SCOPED_TRACE(static_cast<int>(library));
    QFile::remove(ProgramFolder() + "libBrinvel.so");
    InstallLibrary(library);
    ShowMainWindow();
    EXPECT_EQ(LogLines(),
              QStringList{QStringLiteral("Неверно указан путь к векторному компоненту.")});
    for (QWidget* w : std::initializer_list<QWidget*>{form1_->Button2, form1_->Button3,
                                                      form1_->Button4, form1_->ComboBox1,
                                                      form1_->RadioButton1}) {
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_EQ(LibraryHandle, nullptr);
    EXPECT_TRUE(host_.boxes.empty());
    PrioritiesShown = 1;  // even so, nothing is written without a library
    CloseMainWindow();
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_TRUE(fake().calls.empty());
  }
}

// A pipe under the settings file's or the library's name is refused at
// once: the window comes up as it does without that file, and the exit does
// not wait on the pipe either.
TEST_F(MainWindowTest, PipesBesideTheProgramAreRefusedWithoutWaiting) {
  {
    PipeWatch library(ProgramFolder() + "libBrinvel.so");
    ShowMainWindow();
    EXPECT_EQ(LogLines(),
              QStringList{QStringLiteral("Неверно указан путь к векторному компоненту.")});
    EXPECT_FALSE(library.Released());
  }
  QFile::remove(ProgramFolder() + "libBrinvel.so");
  InstallLibrary(Library::Fake);
  PipeWatch settings(SettingsFile());
  ShowMainWindow();
  EXPECT_TRUE(form1_->isVisible());
  EXPECT_EQ(LogLines(), kInstructionLines + QStringList{kNoIni});
  form2_->show();
  form2_->close();
  CloseMainWindow();
  EXPECT_FALSE(settings.Released());
}

TEST_F(MainWindowTest, ShowBindsTheLibraryAndWritesTheInstructions) {
  InstallLibrary(Library::Fake);
  fake().libraryProjection = 1;
  ShowMainWindow();
  EXPECT_EQ(LogLines(), kInstructionLines + QStringList{kNoIni});
  EXPECT_NE(LibraryHandle, nullptr);
  EXPECT_TRUE(form1_->Button2->isEnabled());
  EXPECT_TRUE(form1_->ComboBox1->isEnabled());
  EXPECT_TRUE(form1_->Button4->isEnabled());
  EXPECT_FALSE(form1_->Button3->isEnabled());
  EXPECT_FALSE(form1_->RadioButton1->isEnabled());
  EXPECT_TRUE(form1_->RadioButton1->isChecked());
  // The projection is read back; the box keeps its stored selection.
  EXPECT_EQ(fake().calls, std::vector<std::string>{"GetProjection"});
  EXPECT_EQ(LibraryProjection, 1);
  EXPECT_EQ(form1_->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form1_->Label1->text(), QStringLiteral("09:05:07"));
  EXPECT_EQ(form1_->OpenDialog1.InitialDir, ProgramFolder());
  EXPECT_EQ(form1_->SaveDialog1.InitialDir, ProgramFolder());
  // Without a settings file the library keeps its own priorities.
  EXPECT_TRUE(fake().prioritySets.empty());
}

TEST_F(MainWindowTest, TheWindowsFormAsStored) {
  InstallLibrary(Library::Fake);
  ShowMainWindow();
  EXPECT_EQ(form1_->windowTitle(), QStringLiteral("Orvanta 1.0.7"));
  // Both forms' "MS Sans Serif" shows in the installed face of close metrics.
  EXPECT_EQ(QFontInfo(form1_->font()).family(), QString::fromLatin1(kFormFontStandIn));
  EXPECT_EQ(QFontInfo(form2_->font()).family(), QString::fromLatin1(kFormFontStandIn));
  // Fixed size, system menu and minimize; no maximize.
  EXPECT_TRUE(form1_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form1_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form1_->minimumSize(), form1_->maximumSize());
  // The dialog: system menu and close box only.
  EXPECT_FALSE(form2_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form2_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form2_->windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(form2_->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(form2_->size(), QSize(626, 385));
  EXPECT_EQ(form2_->PageControl1->geometry(), QRect(0, 0, 626, 345));
  EXPECT_EQ(form1_->ComboBox1->count(), 2);
  EXPECT_EQ(form1_->ComboBox1->itemText(0), QStringLiteral("Обычная проекция"));
  EXPECT_EQ(form1_->ComboBox1->itemText(1), QStringLiteral("Проекция Меркатора"));
  EXPECT_EQ(form1_->Button2->text(), QStringLiteral("Открыть карту"));
  EXPECT_EQ(form1_->Button3->text(), QStringLiteral("СОХРАНИТЬ КАРТУ"));
  EXPECT_EQ(form1_->Button4->text(), QStringLiteral("Приоритеты"));
  EXPECT_EQ(form1_->CheckBox1->text(), QStringLiteral("Изменить приоритеты *.lxv"));
  EXPECT_EQ(form1_->CheckBox2->text(), QStringLiteral("Изменить проекцию *.lxv"));
  EXPECT_FALSE(form1_->CheckBox1->isChecked());
  EXPECT_FALSE(form1_->CheckBox2->isChecked());
  EXPECT_TRUE(form1_->Memo1->isReadOnly());
  EXPECT_EQ(form1_->Timer1->interval(), 1000);
  EXPECT_TRUE(form1_->Timer1->isActive());
  // Rows top to bottom: title, step 1, check boxes, step 2, 3, 4, log, about.
  const QWidget* order[] = {form1_->GroupBox1, form1_->ComboBox1,    form1_->CheckBox2,
                            form1_->Button2,   form1_->RadioButton1, form1_->Button3,
                            form1_->GroupBox2, form1_->GroupBox4};
  for (size_t i = 1; i < std::size(order); ++i) {
    EXPECT_LT(order[i - 1]->geometry().bottom(), order[i]->geometry().top())
        << order[i]->objectName().toStdString();
  }
  // The open dialog offers both formats together first.
  EXPECT_EQ(form1_->OpenDialog1.Filter,
            QStringLiteral("Lorix формат (*.lxv)|*.lxv|Польский формат (*.mp)|*.mp|"
                           "Все поддерживаемые форматы|*.lxv; *.mp"));
  EXPECT_EQ(form1_->OpenDialog1.FilterIndex, 3);
}

TEST_F(MainWindowTest, SettingsFilePushedAtShowReachesTheLibrary) {
  WriteSettings("0; 0x10f13; 9;\r\n1; 0x4b; 0;\r\n");
  InstallLibrary(Library::Fake);
  ShowMainWindow();
  EXPECT_EQ(LogLines(), kInstructionLines);  // found: no "*.ini" line
  EXPECT_EQ((fake().priorities[{0, 0x10f13}]), 9);
  EXPECT_EQ((fake().priorities[{1, 0x4b}]), 0);
  // Every row but the two catch-all rows is sent once.
  EXPECT_EQ(fake().prioritySets.size(), size_t(52 + 103));
  for (const auto& [code, value] : fake().prioritySets) {
    EXPECT_NE(code, 0x10fff);
    EXPECT_NE(code, 0xff);
  }
}

TEST_F(MainWindowTest, OpeningLogsEachStepInOrder) {
  StartReady();
  const QString first = MapPath("first.mp");
  Open(first);
  EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("Проекция установлена"),
                                     QStringLiteral("Считанная проекция:"),
                                     QStringLiteral("Обычная проекция"), first,
                                     QStringLiteral("Карта открыта!")}));
  EXPECT_EQ(beeps_, (std::vector<std::pair<uint32_t, uint32_t>>{{500, 50}}));
  EXPECT_EQ(fake().calls,
            (std::vector<std::string>{"CloseMapHandle 0", "SetProjection 0",
                                      "CreateMap " + first.toStdString(),
                                      "ChangeProjectionAndPriority", "GetProjection"}));
  ASSERT_EQ(host_.dialogs.size(), 1u);
  EXPECT_EQ(host_.dialogs[0].FilterIndex, 3);
  EXPECT_EQ(form1_->Label3->text(), first);  // a short path fits whole
  EXPECT_EQ(form1_->Label3->textFormat(), Qt::PlainText);  // a path is never read as markup
  EXPECT_EQ(form1_->SaveDialog1.FileName, MapPath("first.lxv"));
  EXPECT_TRUE(form1_->Button3->isEnabled());
  EXPECT_TRUE(form1_->RadioButton1->isEnabled());
  EXPECT_EQ(MapOpened, 1);
  EXPECT_TRUE(host_.boxes.empty());

  // A second open releases the first map before anything else.
  form1_->Memo1->clear();
  const QString second = MapPath("second.lxv");
  Open(second);
  EXPECT_EQ(LogLines().mid(0, 2), (QStringList{QStringLiteral("Предыдущая карта удалена."),
                                               QStringLiteral("Проекция установлена")}));
  EXPECT_EQ(fake().openMaps, 1);
}

TEST_F(MainWindowTest, PathsReachTheLibraryInTheFileSystemsBytes) {
  StartReady();
  const QString path = ProgramFolder() + QStringLiteral("карты/Москва.lxv");
  Open(path);
  EXPECT_EQ(fake().calls.at(2), "CreateMap " + std::string(path.toUtf8().constData()));
  EXPECT_EQ(LogLines().value(3), path);
  EXPECT_EQ(form1_->SaveDialog1.FileName, ProgramFolder() + QStringLiteral("карты/Москва.lxv"));
  host_.answers.push_back(ProgramFolder() + QStringLiteral("Тверь.lxv"));
  form1_->Button3->click();
  EXPECT_EQ(fake().calls.back(),
            "SaveToFile " + std::string((ProgramFolder() + QStringLiteral("Тверь.lxv")).toUtf8().constData()));
}

TEST_F(MainWindowTest, LongPathIsShortenedToTheLabelsWidth) {
  StartReady();
  const QString deep = QStringLiteral("/home/operator/maps/region/very long folder name/"
                                      "another long folder name/city_of_somewhere.mp");
  Open(deep);
  const QString shown = form1_->Label3->text();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/city_of_somewhere.mp"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("..."))) << shown.toStdString();
  EXPECT_LE(QFontMetrics(form1_->Label3->font()).horizontalAdvance(shown), 250);
  EXPECT_TRUE(LogLines().contains(deep));  // the log keeps the whole name
}

TEST_F(MainWindowTest, FailedOpenReportsAndDisablesSaving) {
  StartReady();
  Open(MapPath("good.mp"));
  form1_->Memo1->clear();
  fake().createSucceeds = false;
  Open(MapPath("missing.mp"));
  EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("Предыдущая карта удалена."),
                                     QStringLiteral("Проекция установлена"),
                                     QStringLiteral("Карта не открыта!")}));
  EXPECT_EQ(form1_->Label3->text(), QStringLiteral("Ошибка при открытии."));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text, QStringLiteral("Карту открыть не удалось."));
  EXPECT_EQ(host_.boxes[0].caption, QStringLiteral("Ошибка"));
  EXPECT_EQ(host_.boxes[0].flags, MB_OK | MB_ICONERROR);
  EXPECT_FALSE(form1_->Button3->isEnabled());
  EXPECT_FALSE(form1_->RadioButton1->isEnabled());
  EXPECT_EQ(MapOpened, 0);
  EXPECT_EQ(MapHandle, nullptr);
  EXPECT_EQ(fake().openMaps, 0);
  EXPECT_EQ(beeps_.size(), 1u);  // only the good open beeped

  // After a failed open no projection choice enables saving.
  for (int index : {1, 0, 1, 0}) {
    ChooseProjection(index);
    EXPECT_FALSE(form1_->Button3->isEnabled()) << index;
  }
  // Nor is a save possible without a map.
  form1_->Memo1->clear();
  host_.answers.push_back(MapPath("out.lxv"));
  form1_->Button3Click();
  EXPECT_EQ(LogLines(), QStringList{QStringLiteral("Карта не открыта!")});
  EXPECT_EQ(host_.boxes.size(), 1u);
}

TEST_F(MainWindowTest, CancelledDialogsChangeNothing) {
  StartReady();
  Open(MapPath("kept.mp"));
  const QStringList log = LogLines();
  const QString label = form1_->Label3->text();
  fake().calls.clear();
  host_.answers.push_back(std::nullopt);
  form1_->Button2->click();
  host_.answers.push_back(std::nullopt);
  form1_->Button3->click();
  EXPECT_TRUE(fake().calls.empty());
  EXPECT_EQ(LogLines(), log);
  EXPECT_EQ(form1_->Label3->text(), label);
  EXPECT_EQ(fake().openMaps, 1);
  EXPECT_TRUE(form1_->Button3->isEnabled());
  EXPECT_EQ(beeps_.size(), 1u);
}

TEST_F(MainWindowTest, ReSortIsAskedOnlyForOwnFormatFilesWithCheckBox1) {
  const struct {
    const char* name;
    bool checked;
    uint8_t changePriorities;
  } cases[] = {
      {"A.LXV", true, 1}, {"A.LXV", false, 0}, {"b.lxv", true, 1}, {"c.LxV", true, 1},
      {"map.mp", true, 0}, {"map.MP", true, 0}, {"map.lxv.mp", true, 0}, {"lxv", true, 0},
  };
  StartReady();
  for (const auto& c : cases) {
    form1_->CheckBox1->setChecked(c.checked);
    Open(MapPath(c.name));
    ASSERT_FALSE(fake().changes.empty());
    EXPECT_EQ(fake().changes.back().changePriorities, c.changePriorities) << c.name;
    EXPECT_EQ(fake().changes.back().changeProjection, 0) << c.name;
  }
}

TEST_F(MainWindowTest, CheckBox2AsksForTheChosenProjectionOnlyWhenItDiffers) {
  const struct {
    uint8_t mapProjection;
    int chosen;
    bool checked;
    uint8_t changeProjection;
    uint8_t passedProjection;
    const char* logged;
  } cases[] = {
      {0, 0, true, 0, 0, "Обычная проекция"},   {0, 1, true, 1, 1, "Проекция Меркатора"},
      {0, 1, false, 0, 0, "Обычная проекция"},  {1, 1, true, 0, 1, "Проекция Меркатора"},
      {1, 0, true, 1, 0, "Обычная проекция"},   {1, 0, false, 0, 1, "Проекция Меркатора"},
      {7, 0, false, 0, 7, "Неизвестная проекция"},
  };
  StartReady();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.mapProjection) << "/" << c.chosen << "/" << c.checked);
    fake().projectionOfMaps = c.mapProjection;
    form1_->CheckBox2->setChecked(c.checked);
    ChooseProjection(c.chosen);
    form1_->Memo1->clear();
    Open(MapPath("any.lxv"));
    EXPECT_EQ(fake().changes.back().changeProjection, c.changeProjection);
    EXPECT_EQ(fake().changes.back().newProjection, c.passedProjection);
    EXPECT_EQ(MapProjection, c.passedProjection);
    const QStringList log = LogLines();
    const qsizetype at = log.indexOf(QStringLiteral("Считанная проекция:"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(log.value(at + 1), QString::fromUtf8(c.logged));
    // The box shows the library's projection after the open.
    EXPECT_EQ(form1_->ComboBox1->currentIndex(), c.chosen);
  }
}

TEST_F(MainWindowTest, ProjectionChoiceGatesTheSaveButton) {
  StartReady();
  Open(MapPath("plain.mp"));
  form1_->Memo1->clear();
  ChooseProjection(1);
  EXPECT_FALSE(form1_->Button3->isEnabled());
  ChooseProjection(0);
  EXPECT_TRUE(form1_->Button3->isEnabled());
  EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("Установлена проекция Меркатора"),
                                     QStringLiteral("Установлена обычная проекция")}));
  // A refused projection still gates the button by the chosen value.
  fake().projectionAccepted = false;
  form1_->Memo1->clear();
  ChooseProjection(1);
  EXPECT_EQ(LogLines(), QStringList{QStringLiteral("Проекция не установлена")});
  EXPECT_FALSE(form1_->Button3->isEnabled());
  // During an open a refused projection writes no line and the open goes on.
  form1_->Memo1->clear();
  Open(MapPath("next.mp"));
  EXPECT_EQ(LogLines().value(1), QStringLiteral("Считанная проекция:"));
  EXPECT_EQ(LogLines().last(), QStringLiteral("Карта открыта!"));
}

TEST_F(MainWindowTest, SavingReportsSuccessAndFailure) {
  StartReady();
  Open(MapPath("town.mp"));
  host_.answers.push_back(std::nullopt);
  form1_->Button3->click();
  ASSERT_EQ(host_.dialogs.size(), 2u);
  const FileDialog& asked = host_.dialogs[1];
  EXPECT_EQ(asked.DialogKind, FileDialog::Kind::Save);
  EXPECT_EQ(asked.Filter, QStringLiteral("Lorix формат (*.lxv)|*.lxv"));
  EXPECT_EQ(asked.FilterIndex, 1);
  EXPECT_EQ(asked.DefaultExt, QStringLiteral("lxv"));
  EXPECT_EQ(asked.WrittenExt, QStringLiteral(".lxv"));
  EXPECT_EQ(asked.FileName, MapPath("town.lxv"));
  EXPECT_EQ(asked.InitialDir, ProgramFolder());

  // The library is given the name as chosen and writes it with the own
  // extension: the log names the file written.
  const struct {
    const char* chosen;
    const char* written;
    const char* folder;
  } saves[] = {
      {"sub/map.dat", "sub/map.lxv", "sub/"},
      {"sub/map.lxv", "sub/map.lxv", "sub/"},
      {"sub/MAP.LXV", "sub/MAP.lxv", "sub/"},
      {"sub.v2/map", "sub.v2/map.lxv", "sub.v2/"},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.chosen);
    form1_->Memo1->clear();
    beeps_.clear();
    const QString chosen = MapPath(save.chosen);
    const QString written = MapPath(save.written);
    host_.answers.push_back(chosen);
    form1_->Button3->click();
    EXPECT_EQ(fake().calls.back(), "SaveToFile " + chosen.toStdString());
    EXPECT_EQ(LogLines(), (QStringList{written, QStringLiteral("Сохранение прошло успешно.")}));
    EXPECT_EQ(beeps_, (std::vector<std::pair<uint32_t, uint32_t>>{{500, 50}}));
    // The next save starts in the folder of the file written, with the own
    // extension.
    EXPECT_EQ(form1_->SaveDialog1.InitialDir, MapPath(save.folder));
    host_.answers.push_back(std::nullopt);
    form1_->Button3->click();
    EXPECT_EQ(host_.dialogs.back().FileName, written);
  }

  beeps_.clear();
  const QString typed = MapPath("sub/map.dat");
  fake().saveSucceeds = false;
  form1_->Memo1->clear();
  host_.answers.push_back(typed);
  form1_->Button3->click();
  EXPECT_EQ(LogLines(), QStringList{QStringLiteral("Карту сохранить не удалось.")});
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text, QStringLiteral("Карту сохранить не удалось."));
  EXPECT_EQ(host_.boxes[0].caption, QStringLiteral("Ошибка"));
  EXPECT_EQ(host_.boxes[0].flags, MB_OK | MB_ICONERROR);
  EXPECT_TRUE(beeps_.empty());
  EXPECT_EQ(fake().openMaps, 1);  // the map stays open and can be saved again
  EXPECT_TRUE(form1_->Button3->isEnabled());
}

// The library writes a typed name with the own extension: the save dialog is
// told so and asks about that file itself, once, in the desktop's own dialog
// run here; "Нет" keeps the dialog open, and a cancel then saves and logs
// nothing.
TEST_F(MainWindowTest, SavingUnderAnotherExtensionAsksOnceAboutTheLxvFile) {
  QtRussianTexts russian;
  StartReady();
  Open(MapPath("town.mp"));
  for (const char* name : {"map.dat", "map.lxv"}) {
    QFile old(MapPath(name));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  }
  host_.desktopDialogs = true;
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Да" : "Нет");
    form1_->Memo1->clear();
    fake().calls.clear();
    beeps_.clear();
    QuestionAnswerer answerer(answer);
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      TypeFileName(box, QStringLiteral("map.dat"));
      if (box->isVisible()) box->reject();  // after "Нет"
    });
    form1_->Button3->click();
    EXPECT_EQ(host_.dialogs.back().WrittenExt, QStringLiteral(".lxv"));
    ASSERT_EQ(answerer.questions.size(), 1u);
    EXPECT_EQ(answerer.questions[0].text, QStringLiteral("map.lxv уже существует.\nЗаменить его?"));
    EXPECT_TRUE(host_.boxes.empty());  // the window asks nothing more
    if (answer == QMessageBox::Yes) {
      const QString typed = MapPath("map.dat");
      EXPECT_EQ(fake().calls, std::vector<std::string>{"SaveToFile " + typed.toStdString()});
      EXPECT_EQ(LogLines(),
                (QStringList{MapPath("map.lxv"), QStringLiteral("Сохранение прошло успешно.")}));
      EXPECT_EQ(beeps_.size(), 1u);
    } else {
      EXPECT_TRUE(fake().calls.empty());
      EXPECT_TRUE(LogLines().isEmpty());
      EXPECT_TRUE(beeps_.empty());
    }
  }
}

// Runs f on the user-interface thread and waits for it; false (f not run)
// when called on that thread itself, where waiting would never end.
template <typename F>
bool OnUiThread(F f) {
  if (QThread::currentThread() == qApp->thread()) return false;
  return QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

bool IsLongCall(const std::string& call) {
  return call.starts_with("CreateMap") || call.starts_with("CloseMapHandle") ||
         call.starts_with("ChangeProjectionAndPriority") || call.starts_with("SaveToFile");
}

// Opening, re-projecting, saving and releasing a map may take long: each such
// call runs while the window is served (a repaint asked for during the call
// is painted before it returns) under the busy cursor, also when it fails or
// throws; no box is shown under it.
TEST_F(MainWindowTest, LongLibraryCallsRunUnderTheBusyCursorWhileTheWindowIsServed) {
  StartReady();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1_.get()));
  PaintCounter paints(form1_.get());
  struct Seen {
    std::string call;
    bool served = false;  // the call was made while the window was served
    bool busy = false;
    bool painted = false;
  };
  std::vector<Seen> seen;
  fake().onCall = [&](const std::string& call) {
    if (!IsLongCall(call)) return;
    Seen s{call};
    int paintsAsked = 0;
    s.served = OnUiThread([&] {
      s.busy = BusyCursorShown();
      paintsAsked = paints.count;
      form1_->update();
    });
    for (int i = 0; s.served && !s.painted && i < 500; ++i) {
      OnUiThread([&] { s.painted = paints.count > paintsAsked; });
      if (!s.painted) QThread::msleep(10);
    }
    seen.push_back(s);
  };
  Open(MapPath("a.mp"));
  form1_->CheckBox2->setChecked(true);
  ChooseProjection(1);
  Open(MapPath("b.lxv"));  // re-projected
  host_.answers.push_back(MapPath("b.lxv"));
  form1_->Button3->click();
  fake().saveSucceeds = false;
  host_.answers.push_back(MapPath("b.lxv"));
  form1_->Button3->click();
  fake().createSucceeds = false;
  Open(MapPath("missing.mp"));
  fake().createSucceeds = true;
  Open(MapPath("c.mp"));
  fake().createThrows = true;  // out of memory in the library
  Open(MapPath("huge.mp"));
  CloseMainWindow();

  for (const Seen& s : seen) {
    EXPECT_TRUE(s.served) << s.call;
    EXPECT_TRUE(s.busy) << s.call;
    EXPECT_TRUE(s.painted) << s.call;
  }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(host_.boxes.size(), 2u);  // the failed save and the failed open
  EXPECT_EQ(host_.exceptions, QStringList{QStringLiteral("std::bad_alloc")});
  EXPECT_EQ(host_.reportsUnderBusyCursor, 0);
  // The map released before the open that threw is not released again at exit.
  EXPECT_EQ(fake().openMaps, 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().call, "CloseMapHandle 0");
}

// Keys, clicks and the window manager's close request that arrive while a
// long call runs wait in the platform's queue: none is taken during the
// call, and all are taken after it, in their order.
TEST_F(MainWindowTest, InputThatArrivesDuringALongCallIsTakenAfterIt) {
  StartReady();
  form1_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1_.get()));
  form1_->CheckBox1->setFocus();
  QWindow* window = form1_->windowHandle();
  bool served = false;
  bool checkedDuring = true;
  bool visibleDuring = false;
  size_t callsDuring = 0;
  fake().onCall = [&](const std::string& call) {
    if (!call.starts_with("CreateMap")) return;
    // Queued as the platform queues them: Space on the focused check box,
    // then the close box.
    served = OnUiThread([&] {
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
          window, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
          window, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
      QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
          window);
    });
    // Two turns of the event loop: the queue has been looked at since.
    for (int turn = 0; served && turn < 2; ++turn) OnUiThread([] {});
    OnUiThread([&] {
      checkedDuring = form1_->CheckBox1->isChecked();
      visibleDuring = form1_->isVisible();
      callsDuring = fake().calls.size();
    });
  };
  Open(MapPath("a.mp"));
  ASSERT_TRUE(served);
  EXPECT_FALSE(checkedDuring);
  EXPECT_TRUE(visibleDuring);
  EXPECT_EQ(LogLines().last(), QStringLiteral("Карта открыта!"));  // the open went to its end
  const size_t callsAfterOpen = fake().calls.size();
  EXPECT_GT(callsAfterOpen, callsDuring);

  QCoreApplication::processEvents();
  EXPECT_TRUE(form1_->CheckBox1->isChecked());
  EXPECT_FALSE(form1_->isVisible());
  EXPECT_EQ(LibraryHandle, nullptr);  // closed: the map and the library released
  EXPECT_EQ(fake().openMaps, 0);
}

// The window that was active when the operator's dialog came up is active
// again once the dialog, and the question it asked, have closed: by the time
// the long call that follows runs, and while it runs (the activation is not
// held back as the operator's input is), or once the dialog is gone when no
// call follows.
TEST_F(MainWindowTest, TheWindowIsActiveAgainAfterItsDialogsAlsoDuringTheCallThatFollows) {
  QtRussianTexts russian;
  StartReady();
  Open(MapPath("town.mp"));
  {
    QFile existing(MapPath("town.lxv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  }
  host_.desktopDialogs = true;
  const struct {
    const char* name;
    QPushButton* button;
    QString typed;  // into the file dialog; empty: the priorities dialog, left by "Выход"
    std::string call;  // the first long call after the dialog; empty: none follows
  } cases[] = {
      {"open", form1_->Button2, QStringLiteral("town.mp"), "CloseMapHandle"},
      {"save over an existing file, Да", form1_->Button3, QStringLiteral("town.lxv"),
       "SaveToFile"},
      {"priorities", form1_->Button4, QString(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form1_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1_.get()));
    QuestionAnswerer answerer(QMessageBox::Yes);
    QTimer::singleShot(0, [&] {
      if (c.typed.isEmpty()) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form2_.get()));
        form2_->Button2->click();
        return;
      }
      auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      TypeFileName(box, c.typed);
    });
    std::string firstCall;
    bool activeDuringCall = false;
    fake().onCall = [&](const std::string& call) {
      if (!firstCall.empty() || !IsLongCall(call)) return;
      firstCall = call;
      for (int i = 0; !activeDuringCall && i < 200; ++i) {
        OnUiThread([&] { activeDuringCall = form1_->isActiveWindow(); });
        if (!activeDuringCall) QThread::msleep(10);
      }
    };
    c.button->click();
    fake().onCall = nullptr;
    EXPECT_EQ(firstCall.substr(0, firstCall.find(' ')), c.call);
    if (c.call.empty()) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(form1_.get(), 2000));
    } else {
      EXPECT_TRUE(activeDuringCall);
    }
  }
  EXPECT_EQ(LogLines().filter(QStringLiteral("Сохранение прошло успешно.")).size(), 1);
}

// Log lines, beeps and boxes come in the same order as when the calls held
// the user-interface thread; a beep of the library sounds on that thread,
// before what the converter does after the call.
TEST_F(MainWindowTest, LogLinesBeepsAndBoxesKeepTheirOrderAroundLongCalls) {
  StartReady();
  std::vector<std::pair<qsizetype, QString>> effects;  // (log lines before it, effect)
  const auto lines = [this] { return LogLines().size(); };
  platform::SetBeepHandler([&](uint32_t hz, uint32_t ms) {
    if (QThread::currentThread() != qApp->thread()) {
      effects.emplace_back(-1, QStringLiteral("beep off the UI thread"));
      return;
    }
    effects.emplace_back(lines(), QStringLiteral("beep %1 %2").arg(hz).arg(ms));
  });
  host_.onReport = [&](const QString& text) {
    effects.emplace_back(lines(), QStringLiteral("box ") + text);
  };
  // The log with the other effects placed where they came.
  const auto story = [&] {
    QStringList told;
    const QStringList log = LogLines();
    for (qsizetype i = 0; i <= log.size(); ++i) {
      for (const auto& [at, effect] : effects) {
        if (at == i || (at == -1 && i == 0)) told << effect;
      }
      if (i < log.size()) told << log[i];
    }
    effects.clear();
    form1_->Memo1->clear();
    return told;
  };
  const QString good = MapPath("good.mp");
  const QString out = MapPath("out.lxv");
  fake().beepOnRefusal = true;

  Open(good);
  EXPECT_EQ(story(), (QStringList{"Проекция установлена", "Считанная проекция:",
                                  "Обычная проекция", good, "Карта открыта!", "beep 500 50"}));
  host_.answers.push_back(out);
  form1_->Button3->click();
  EXPECT_EQ(story(), (QStringList{out, "Сохранение прошло успешно.", "beep 500 50"}));
  fake().saveSucceeds = false;
  host_.answers.push_back(out);
  form1_->Button3->click();
  EXPECT_EQ(story(), (QStringList{"Карту сохранить не удалось.",
                                  "box Карту сохранить не удалось."}));
  fake().createSucceeds = false;
  Open(MapPath("refused.lxv"));
  EXPECT_EQ(story(), (QStringList{"Предыдущая карта удалена.", "Проекция установлена",
                                  "beep 500 50", "Карта не открыта!",
                                  "box Карту открыть не удалось."}));
}

// The window has no default button: Enter (either key) presses the button
// that has the focus, as Space does, and does nothing elsewhere.
TEST_F(MainWindowTest, EnterPressesOnlyTheFocusedButton) {
  StartReady();
  Open(MapPath("a.mp"));  // the save button is enabled from here on
  form1_->activateWindow();
  bool prioritiesShown = false;
  const struct {
    QWidget* focus;
    Qt::Key key;
    size_t fileDialogs;  // file dialogs run by the key
    bool priorities;     // the priorities dialog shown by the key
  } cases[] = {
      {form1_->Button2, Qt::Key_Return, 1, false},   {form1_->Button3, Qt::Key_Enter, 1, false},
      {form1_->Button4, Qt::Key_Return, 0, true},    {form1_->ComboBox1, Qt::Key_Return, 0, false},
      {form1_->CheckBox1, Qt::Key_Return, 0, false}, {form1_->Memo1, Qt::Key_Enter, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus->objectName().toStdString());
    const size_t dialogsBefore = host_.dialogs.size();
    const QStringList logBefore = LogLines();
    for (size_t i = 0; i < c.fileDialogs; ++i) host_.answers.push_back(std::nullopt);
    prioritiesShown = false;
    if (c.priorities) {
      QTimer::singleShot(0, form2_.get(), [&] {
        prioritiesShown = form2_->isVisible();
        form2_->close();
      });
    }
    c.focus->setFocus();
    ASSERT_EQ(form1_->focusWidget(), c.focus);
    QTest::keyClick(c.focus, c.key);
    EXPECT_EQ(host_.dialogs.size() - dialogsBefore, c.fileDialogs);
    EXPECT_EQ(prioritiesShown, c.priorities);
    EXPECT_EQ(LogLines(), logBefore);
    EXPECT_FALSE(form1_->CheckBox1->isChecked());
  }
  for (QPushButton* b : form1_->findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault());
  for (QPushButton* b : form2_->findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault());
}

// A wheel turned over the projection box on the way elsewhere changes
// nothing: the box follows the wheel only while it has the focus.
TEST_F(MainWindowTest, TheWheelChangesTheProjectionOnlyWhenTheBoxHasTheFocus) {
  StartReady();
  Open(MapPath("a.mp"));
  form1_->Memo1->clear();
  form1_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1_.get()));
  form1_->Button2->setFocus();
  TurnWheel(form1_->ComboBox1);
  EXPECT_EQ(form1_->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form1_->focusWidget(), form1_->Button2);  // nor does the wheel take the focus
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_TRUE(form1_->Button3->isEnabled());

  form1_->ComboBox1->setFocus();
  TurnWheel(form1_->ComboBox1);
  EXPECT_EQ(form1_->ComboBox1->currentIndex(), 1);
  EXPECT_EQ(LogLines(), QStringList{QStringLiteral("Установлена проекция Меркатора")});
  EXPECT_FALSE(form1_->Button3->isEnabled());
}

TEST_F(MainWindowTest, ClosingReleasesTheMapAndWritesSettingsOnlyAfterTheDialog) {
  for (bool dialogShown : {false, true}) {
    SCOPED_TRACE(dialogShown);
    QFile::remove(SettingsFile());
    QFile::remove(ProgramFolder() + "libBrinvel.so");
    fake().Reset();
    KnowTableCodes(fake());
    StartReady();
    Open(MapPath("a.mp"));
    if (dialogShown) {
      form2_->show();
      form2_->close();
    }
    CloseMainWindow();
    EXPECT_EQ(fake().openMaps, 0);
    EXPECT_EQ(LibraryHandle, nullptr);
    EXPECT_EQ(MapHandle, nullptr);
    EXPECT_EQ(QFile::exists(SettingsFile()), dialogShown);
    if (dialogShown) {
      EXPECT_EQ(ReadSettings().count("\r\n"), 157);
    }
    PrioritiesShown = 0;
  }
  // A damaged file stays as it was when the dialog was not shown.
  WriteSettings("damaged");
  QFile::remove(ProgramFolder() + "libBrinvel.so");
  StartReady();
  CloseMainWindow();
  EXPECT_EQ(ReadSettings(), QByteArray("damaged"));
}

// Priorities of the run that cannot be written at exit are not lost without
// a word: a box names the file while the window is still on screen. A file
// that is written shows nothing. A full disk leaves the last run's settings
// whole, also where the file is rewritten in place (it has a second name).
TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenAtExitIsReported) {
  const QString expected = QStringLiteral(
                               "Не удалось записать файл приоритетов\n%1\n"
                               "Изменённые приоритеты не сохранены.")
                               .arg(SettingsFile());
  const QByteArray old("0; 0x1; 3;\r\n");
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString second = elsewhere.filePath(QStringLiteral("second.ini"));
  const struct {
    const char* what;
    std::function<void()> make;
    size_t diskBytes;  // 0: room enough
    bool reported;
  } cases[] = {
      {"writable", [] {}, 0, false},
      {"a folder in its place", [this] { QDir().mkdir(SettingsFile()); }, 0, true},
      {"a full disk", [&] { WriteSettings(old); }, 1000, true},
      {"a second name and a full disk",
       [&] {
         WriteSettings(old);
         ASSERT_EQ(::link(QFile::encodeName(SettingsFile()).constData(),
                          QFile::encodeName(second).constData()),
                   0);
       },
       1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir().rmdir(SettingsFile());
    QFile::remove(SettingsFile());
    QFile::remove(second);
    QFile::remove(ProgramFolder() + "libBrinvel.so");
    host_.boxes.clear();
    StartReady();
    form2_->show();
    form2_->close();
    c.make();
    bool visibleAtBox = false;
    host_.onReport = [&](const QString&) { visibleAtBox = form1_->isVisible(); };
    {
      std::optional<FileSizeLimit> fullDisk;
      if (c.diskBytes != 0) fullDisk.emplace(c.diskBytes);
      CloseMainWindow();
    }
    host_.onReport = nullptr;
    PrioritiesShown = 0;
    if (!c.reported) {
      EXPECT_TRUE(host_.boxes.empty());
      EXPECT_EQ(ReadSettings().count("\r\n"), 157);
      continue;
    }
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, expected);
    EXPECT_EQ(host_.boxes[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(host_.boxes[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(visibleAtBox);
    if (c.diskBytes != 0) {
      EXPECT_EQ(ReadSettings(), old);
    }
  }
  QFile atSecondName(second);
  ASSERT_TRUE(atSecondName.open(QIODevice::ReadOnly));
  EXPECT_EQ(atSecondName.readAll(), old);
}

// A settings file that the exit's write leaves cut, with no old content to
// put back, is reported as damaged: the priorities of earlier runs are lost
// as well. Made so for an ordinary user, whom permissions bind: a file the
// user may write but not read, in a folder that takes no new file, so that
// it is rewritten in place, on a full disk.
TEST_F(MainWindowTest, ASettingsFileDamagedAtExitIsReportedAsDamaged) {
  StartReady();
  form2_->show();
  form2_->close();
  const QString expected = QStringLiteral(
                               "Не удалось записать файл приоритетов\n%1\n"
                               "Файл повреждён: прежние приоритеты утеряны, изменённые не "
                               "сохранены.")
                               .arg(SettingsFile());
  const std::string folder = QFile::encodeName(ProgramFolder()).toStdString();
  const std::string path = QFile::encodeName(SettingsFile()).toStdString();
  const auto outcome = testing::RunUnprivileged(folder, [&] {
    testing::ChildChecks checks;
    // The forked copy of the program starts no thread: the library call at
    // exit runs on this one.
    SetThreadStarter([](std::function<void()>) -> std::thread {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0200);
    checks.Expect(fd >= 0 && ::write(fd, "0; 0x1; 3;\r\n", 12) == 12, "no settings file made");
    if (fd >= 0) ::close(fd);
    ::chmod(folder.c_str(), 0555);
    {
      FileSizeLimit fullDisk(1000);
      CloseMainWindow();
    }
    ::chmod(folder.c_str(), 0755);
    checks.Expect(host_.boxes.size() == 1, std::to_string(host_.boxes.size()) + " boxes shown");
    for (const auto& box : host_.boxes) {
      checks.Expect(box.text == expected, "the box said: " + box.text.toStdString());
      checks.Expect(box.caption == QStringLiteral("Ошибка") && box.flags == (MB_OK | MB_ICONERROR),
                    "not an error box");
    }
    return checks.failures();
  });
  PrioritiesShown = 0;
  if (outcome.kind == testing::UnprivilegedOutcome::kCannotDropPrivileges) {
    GTEST_SKIP() << outcome.detail;
  }
  ASSERT_EQ(outcome.kind, testing::UnprivilegedOutcome::kRan) << outcome.detail;
  EXPECT_EQ(outcome.failures, "");
}

TEST_F(MainWindowTest, ClockShowsHoursMinutesAndSeconds) {
  const struct {
    QTime time;
    const char* shown;
  } cases[] = {{QTime(9, 5, 7), "09:05:07"}, {QTime(21, 0, 0), "21:00:00"},
               {QTime(0, 0, 0), "00:00:00"}, {QTime(23, 59, 59), "23:59:59"}};
  for (const auto& c : cases) EXPECT_EQ(FormatClock(c.time), QString::fromUtf8(c.shown));
  StartReady();
  host_.now = QTime(21, 0, 0);
  form1_->Timer1Timer();
  EXPECT_EQ(form1_->Label1->text(), QStringLiteral("21:00:00"));
  EXPECT_EQ(form1_->Timer1->interval(), 1000);
}

}  // namespace
}  // namespace brinvel
