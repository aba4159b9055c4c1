// The desktop's own message boxes: the error box and the replace question
// with Qt's Russian buttons, No the default, and the answers they return.
#include "host_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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

}  // namespace
}  // namespace brinvel
