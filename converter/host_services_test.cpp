// The desktop's own message boxes: the error box and the replace question
// with Qt's Russian buttons, No the default, and the answers they return;
// the window that was active before a box or a file dialog is active after it.
#include "host_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "converter_test_support.h"

namespace brinvel {
namespace {

TEST(DesktopMessageBox, ShowsTheButtonsAndIconOfItsFlagsAndReturnsTheAnswer) {
  QtRussianTexts russian;
  ASSERT_TRUE(russian.Loaded());
  HostServices desktop;
  const struct {
    unsigned flags;
    QMessageBox::Icon icon;
    QStringList buttons;  // texts of the box's buttons
    QString defaultButton;  // empty: none set
    QMessageBox::StandardButton pressed;  // Cancel: closed by Escape
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONERROR, QMessageBox::Critical, {QStringLiteral("OK")}, QString(),
       QMessageBox::Ok, IDOK},
      {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, QMessageBox::Warning,
       {QStringLiteral("&Да"), QStringLiteral("&Нет")}, QStringLiteral("&Нет"), QMessageBox::Yes,
       IDYES},
      {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, QMessageBox::Warning,
       {QStringLiteral("&Да"), QStringLiteral("&Нет")}, QStringLiteral("&Нет"), QMessageBox::No,
       IDNO},
      {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, QMessageBox::Warning,
       {QStringLiteral("&Да"), QStringLiteral("&Нет")}, QStringLiteral("&Нет"),
       QMessageBox::Cancel, IDNO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton, caption, text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      icon = box->icon();
      caption = box->windowTitle();
      text = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      if (box->defaultButton()) defaultButton = box->defaultButton()->text();
      if (c.pressed == QMessageBox::Cancel) {
        box->reject();  // as Escape or the close box does
      } else {
        box->button(c.pressed)->click();
      }
    });
    EXPECT_EQ(desktop.MessageBox(nullptr, QStringLiteral("text"), QStringLiteral("caption"),
                                 c.flags),
              c.answer);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(caption, QStringLiteral("caption"));
    EXPECT_EQ(text, QStringLiteral("text"));
    buttons.sort();
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(buttons, expected);
    EXPECT_EQ(defaultButton, c.defaultButton);
  }
}

// Whatever closes it, a box or a file dialog gives the activation back to
// the window that had it, also when the save dialog closes right after its
// own question: the window manager is not left to choose the next window,
// which some do wrongly when two windows close together.
TEST(DesktopDialogs, TheWindowActiveBeforeADialogIsActiveAfterIt) {
  QtRussianTexts russian;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    QFile existing(folder.filePath(QStringLiteral("town.lxv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  }
  HostServices desktop;
  QWidget window;
  window.show();
  FileDialog open;
  open.Filter = QStringLiteral("Польский формат (*.mp)|*.mp");
  open.InitialDir = folder.path();
  FileDialog save;
  save.DialogKind = FileDialog::Kind::Save;
  save.Filter = QStringLiteral("Lorix формат (*.lxv)|*.lxv");
  save.DefaultExt = QStringLiteral("lxv");
  save.InitialDir = folder.path();
  save.WrittenExt = QStringLiteral(".lxv");
  // Types the name into the file dialog once it is up; empty: cancels it.
  const auto answerDialog = [](const QString& typed) {
    QTimer::singleShot(0, [typed] {
      auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (typed.isEmpty()) {
        box->reject();
      } else {
        TypeFileName(box, typed);
      }
    });
  };
  const struct {
    const char* name;
    size_t boxes;  // message boxes shown and answered
    std::function<void()> run;
  } cases[] = {
      {"error box", 1,
       [&] { desktop.MessageBox(&window, QStringLiteral("text"), QStringLiteral("Ошибка"),
                                MB_OK | MB_ICONERROR); }},
      {"question", 1,
       [&] { desktop.MessageBox(&window, QStringLiteral("text"), QStringLiteral("caption"),
                                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2); }},
      {"exception report", 1, [&] { desktop.ShowException(QStringLiteral("std::bad_alloc")); }},
      {"open dialog", 0,
       [&] {
         answerDialog(QStringLiteral("town.mp"));
         EXPECT_TRUE(desktop.Execute(open, &window));
       }},
      {"save dialog cancelled", 0,
       [&] {
         answerDialog(QString());
         EXPECT_FALSE(desktop.Execute(save, &window));
       }},
      {"save over an existing file, Да", 1,
       [&] {
         answerDialog(QStringLiteral("town.lxv"));
         EXPECT_TRUE(desktop.Execute(save, &window));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QuestionAnswerer answerer(QMessageBox::Yes);  // the first button where there is no Да
    c.run();
    EXPECT_EQ(answerer.questions.size(), c.boxes);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
  }
}

}  // namespace
}  // namespace brinvel
