// The priorities dialog against a stand-in library: the lists, selection,
// setting a priority, the digit-only edits and the conversion error.
#include "unit2.h"

#include <QApplication>
#include <QFontMetrics>
#include <vector>
#include <QKeyEvent>
#include <QStyle>
#include <QTest>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "converter_test_support.h"
#include "unit1_globals.h"

namespace brinvel {
namespace {

// Each test starts with the library installed as Library::Fake and the main window shown, so
// form2_ already exists. fake() exposes the library's priority map, keyed by kind (0 for lines, 1
// for polygons) and code. host_.exceptions records the messages of raised exceptions.
class PrioritiesDialogTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    InstallLibrary(Library::Fake);
    ShowMainWindow();
  }
  // show() rather than exec() returns at once, so the test keeps running with the dialog open.
  // Both lists are already filled when show returns, which the tests below rely on.
  void ShowDialog() {
    form2_->show();
    ASSERT_TRUE(form2_->isVisible());
  }
  // setCurrentItem also selects the row, so the dialog's selection handling runs just as it would
  // for a click.
  void SelectRow(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
  // Types each character as a key press carrying it, as a keyboard would.
  static void Type(QWidget* target, const QString& text) {
    for (QChar c : text) {
      // Digits map onto Qt's digit keys, so '7' gives Qt::Key_7. Any other character maps onto its
      // upper-case code point, so 'a' gives 0x41, which is Qt::Key_A. The event's text keeps the
      // character itself, 'a' rather than 'A'.
      const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      // sendEvent delivers synchronously, so the edit has handled both press and release before
      // the next character.
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &release);
    }
  }
  int RowOf(QTreeWidget* list, const char* caption) {
    // Column 0 holds the code as hex text, such as "0x1". MatchExactly keeps "0x1" from matching
    // "0x10f13".
    const auto found = list->findItems(QString::fromUtf8(caption), Qt::MatchExactly, 0);
    // This gives -1 when the code is not listed, which the tests use to prove that a type is
    // absent.
    return found.isEmpty() ? -1 : list->indexOfTopLevelItem(found.first());
  }
};

// Priorities are read from the library when the dialog is shown. 0x10f13 is set to 12 beforehand,
// and afterwards both its row and LineTypeTable[50] show 12.
TEST_F(PrioritiesDialogTest, ListsEveryTypeButTheCatchAllWithTheLibrarysPriority) {
  fake().priorities[{0, 0x10f13}] = 12;  // the library's value wins over the table's
  ShowDialog();
  EXPECT_EQ(form2_->windowTitle(), QStringLiteral("Приоритеты"));
  // There are 52 line types and 103 polygon types; the catch-all codes 0x10fff and 0xff are left
  // out, as checked below.
  EXPECT_EQ(form2_->ListView1->topLevelItemCount(), 52);
  EXPECT_EQ(form2_->ListView2->topLevelItemCount(), 103);
  for (QTreeWidget* list : {form2_->ListView1, form2_->ListView2}) {
    // Widths of 50, 220 and 80 are the ones the next test measures every cell against.
    EXPECT_EQ(list->columnWidth(0), 50);
    EXPECT_EQ(list->columnWidth(1), 220);
    EXPECT_EQ(list->columnWidth(2), 80);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Тип"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Название объекта"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Приоритет"));
  }
  const struct {
    QTreeWidget* list;
    const char* code;
    const char* name;
    const char* priority;
  } rows[] = {
      {form2_->ListView1, "0x1", "Автомагистраль", "7"},
      {form2_->ListView1, "0x10f13", "Железная дорога", "12"},
      {form2_->ListView1, "0x49", "Полоса движения", "1"},
      {form2_->ListView2, "0x0", "Непонятка", "2"},
      {form2_->ListView2, "0x6c", "Жилое здание", "2"},
      {form2_->ListView2, "0x70", "Область черного цвета", "0"},
  };
  // Every expected code must be listed, with its name in column 1 and its priority in column 2;
  // the ASSERT stops the test and names the code otherwise.
  for (const auto& r : rows) {
    const int row = RowOf(r.list, r.code);
    ASSERT_GE(row, 0) << r.code;
    EXPECT_EQ(r.list->topLevelItem(row)->text(1), QString::fromUtf8(r.name));
    EXPECT_EQ(r.list->topLevelItem(row)->text(2), QString::fromUtf8(r.priority));
  }
  EXPECT_EQ(RowOf(form2_->ListView1, "0x10fff"), -1);
  EXPECT_EQ(RowOf(form2_->ListView2, "0xff"), -1);
  EXPECT_EQ(LineTypeTable[50].Priority, 12);  // the table follows the library
  // One show with a library loaded counts one, against zero in the test without a library.
  EXPECT_EQ(PrioritiesShown, 1);
}

// Every code, name and priority shows whole in its column: the list draws a
// text between a margin on either side and cuts it with "…" when it is wider.
TEST_F(PrioritiesDialogTest, EveryCodeNameAndPriorityFitsItsColumn) {
  ShowDialog();
  for (QTreeWidget* list : {form2_->ListView1, form2_->ListView2}) {
    SCOPED_TRACE(list->objectName().toStdString());
    ASSERT_GT(list->topLevelItemCount(), 0);
    const QFontMetrics metrics(list->font());
    // The margin on each side is the focus frame's margin plus one pixel. With a margin of 3, a
    // 210-pixel name needs 216 of column 1's 220 pixels.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      for (int column = 0; column < 3; ++column) {
        const QString text = list->topLevelItem(row)->text(column);
        EXPECT_LE(metrics.horizontalAdvance(text) + 2 * margin, list->columnWidth(column))
            << text.toStdString();
      }
    }
  }
}

TEST_F(PrioritiesDialogTest, FirstRowSelectedWithTheSetButtonDisabledUntilAnotherSelection) {
  ShowDialog();
  const struct {
    QTreeWidget* list;
    QLineEdit* code;
    QLineEdit* priority;
    QPushButton* set;
    const char* firstPriority;
  } tabs[] = {
      {form2_->ListView1, form2_->Edit1, form2_->Edit2, form2_->Button1, "1"},
      {form2_->ListView2, form2_->Edit3, form2_->Edit4, form2_->Button3, "2"},
  };
  for (const auto& t : tabs) {
    // selectedItems().value(0) is null when nothing is selected, and indexOfTopLevelItem then
    // gives -1, so an empty selection fails this check.
    EXPECT_EQ(t.list->indexOfTopLevelItem(t.list->selectedItems().value(0)), 0);
    EXPECT_EQ(t.code->text(), QStringLiteral("0x0"));
    EXPECT_EQ(t.priority->text(), QString::fromUtf8(t.firstPriority));
    EXPECT_TRUE(t.code->isReadOnly());
    // Right after showing, the first row is selected but cannot be set: the set button and
    // priority edit wait for a further selection.
    EXPECT_FALSE(t.set->isEnabled());
    EXPECT_FALSE(t.priority->isEnabled());
    SelectRow(t.list, 1);
    EXPECT_TRUE(t.set->isEnabled());
    EXPECT_TRUE(t.priority->isEnabled());
    EXPECT_EQ(t.code->text(), QStringLiteral("0x1"));
    SelectRow(t.list, 0);  // back on the first row, now enabled
    EXPECT_TRUE(t.set->isEnabled());
    EXPECT_EQ(t.code->text(), QStringLiteral("0x0"));
    // Clearing the selection disables the set controls again.
    t.list->clearSelection();
    EXPECT_FALSE(t.set->isEnabled());
    EXPECT_FALSE(t.priority->isEnabled());
  }
}

// Setting 300 keeps 300 in the list and the table while the fake library stores 44, which is 300
// minus 256. Reopening the dialog reads 44 back into both.
TEST_F(PrioritiesDialogTest, SetPriorityKeepsTheWholeValueWhileTheLibraryKeepsItsLowByte) {
  ShowDialog();
  const int row = RowOf(form2_->ListView1, "0x1");
  SelectRow(form2_->ListView1, row);
  form2_->Edit2->setText(QStringLiteral("300"));
  form2_->Button1->click();
  EXPECT_TRUE(host_.exceptions.isEmpty());
  EXPECT_EQ(form2_->ListView1->topLevelItem(row)->text(2), QStringLiteral("300"));
  EXPECT_EQ(LineTypeTable[row].Priority, 300);
  // The extra parentheses keep the comma inside the braced key from splitting the macro's
  // arguments.
  EXPECT_EQ((fake().priorities[{0, 0x1}]), 44);
  form2_->close();
  // Showing again rereads every priority from the library, which replaces the table's 300.
  ShowDialog();
  EXPECT_EQ(form2_->ListView1->topLevelItem(row)->text(2), QStringLiteral("44"));
  EXPECT_EQ(LineTypeTable[row].Priority, 44);

  // The same on the polygon tab.
  const int polygon = RowOf(form2_->ListView2, "0x50");
  // Polygons are kind 1 in the library, and 5 fits in a byte, so the list, the table and the
  // library all agree on 5.
  SelectRow(form2_->ListView2, polygon);
  form2_->Edit4->setText(QStringLiteral("5"));
  form2_->Button3->click();
  EXPECT_EQ(form2_->ListView2->topLevelItem(polygon)->text(2), QStringLiteral("5"));
  EXPECT_EQ(PolygonTypeTable[polygon].Priority, 5);
  EXPECT_EQ((fake().priorities[{1, 0x50}]), 5);
}

TEST_F(PrioritiesDialogTest, CodesTheLibraryRefusesChangeNothingAndListAsZero) {
  // With the code unknown to the fake library, the dialog lists 0, and setting 9 is dropped
  // without an exception.
  fake().priorities.erase({0, 0x2});
  ShowDialog();
  const int row = RowOf(form2_->ListView1, "0x2");
  EXPECT_EQ(form2_->ListView1->topLevelItem(row)->text(2), QStringLiteral("0"));
  EXPECT_EQ(LineTypeTable[row].Priority, 0);
  SelectRow(form2_->ListView1, row);
  form2_->Edit2->setText(QStringLiteral("9"));
  form2_->Button1->click();
  EXPECT_EQ(form2_->ListView1->topLevelItem(row)->text(2), QStringLiteral("0"));
  EXPECT_EQ(LineTypeTable[row].Priority, 0);
  EXPECT_TRUE(host_.exceptions.isEmpty());
}

TEST_F(PrioritiesDialogTest, BadPriorityTextIsAConversionErrorThatChangesNothing) {
  ShowDialog();
  const int row = RowOf(form2_->ListView1, "0x3");
  SelectRow(form2_->ListView1, row);
  const size_t setsBefore = fake().prioritySets.size();
  // An empty text, a trailing letter, a lone minus and a number beyond the range of int each raise
  // the conversion message naming that text. None of them reaches the library, as the unchanged
  // prioritySets count shows.
  for (const char* text : {"", "12x", "-", "99999999999"}) {
    form2_->Edit2->setText(QString::fromUtf8(text));  // as pasted
    form2_->Button1->click();
    ASSERT_FALSE(host_.exceptions.isEmpty());
    EXPECT_EQ(host_.exceptions.last(),
              QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
  }
  EXPECT_EQ(fake().prioritySets.size(), setsBefore);
  EXPECT_EQ(form2_->ListView1->topLevelItem(row)->text(2), QStringLiteral("4"));
  // A failed conversion leaves the dialog open.
  EXPECT_TRUE(form2_->isVisible());
}

// Typed characters other than digits are dropped; every key and shortcut
// that a line edit honours for editing works in a priority edit.
TEST_F(PrioritiesDialogTest, PriorityEditsDropTypedNonDigitsAndHonourEditingKeys) {
  ShowDialog();
  // Each Step is a key with its modifiers, or text typed with one key per character.
  struct Step {
    Qt::Key key;  // Qt::Key_unknown: type the text, a key per character
    Qt::KeyboardModifiers held;
    QString text;  // typed, or the text that the key press carries
  };
  const auto typed = [](const char* text) {
    return Step{Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(text)};
  };
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
    return Step{key, held, QString()};
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  // Each case starts from "123" with the cursor at its end. Home then "9" gives "9123". Ctrl+A
  // still selects all when the press carries its control character \x01. The mixed text keeps only
  // its digits, adding "123". A single key whose text is "5x" is dropped whole, leaving only the
  // typed "4". Ctrl+Alt carrying '@' leaves "123".
  const struct {
    const char* name;
    std::vector<Step> steps;  // on "123" with the cursor at its end
    const char* result;
  } cases[] = {
      {"Ctrl+A replaces the whole value", {press(Qt::Key_A, ctrl), typed("300")}, "300"},
      {"Ctrl+A as X sends it, with its control character",
       {Step{Qt::Key_A, ctrl, QStringLiteral("\x01")}, typed("300")}, "300"},
      {"Home", {press(Qt::Key_Home), typed("9")}, "9123"},
      {"End", {press(Qt::Key_Home), press(Qt::Key_End), typed("4")}, "1234"},
      {"Shift+Left", {press(Qt::Key_Left, shift), press(Qt::Key_Left, shift), typed("9")}, "19"},
      {"Shift+Right", {press(Qt::Key_Home), press(Qt::Key_Right, shift), typed("5")}, "523"},
      {"Delete", {press(Qt::Key_Home), press(Qt::Key_Delete)}, "23"},
      {"Backspace", {press(Qt::Key_Backspace)}, "12"},
      {"Ctrl+C, Ctrl+V",
       {press(Qt::Key_A, ctrl), press(Qt::Key_C, ctrl), press(Qt::Key_End), press(Qt::Key_V, ctrl)},
       "123123"},
      {"Ctrl+X", {press(Qt::Key_A, ctrl), press(Qt::Key_X, ctrl), typed("7"), press(Qt::Key_V, ctrl)},
       "7123"},
      {"Ctrl+Z", {typed("4"), press(Qt::Key_Z, ctrl)}, "123"},
      {"letters, signs, blanks and Cyrillic typed", {typed("1a-ж2Z +3.Я\u00e9")}, "123123"},
      {"a character typed with AltGr", {Step{Qt::Key_Q, ctrl | Qt::AltModifier, QStringLiteral("@")}},
       "123"},
      {"a key carrying a digit and a letter", {typed("4"), Step{Qt::Key_5, {}, QStringLiteral("5x")}}, "1234"},
  };
  for (QLineEdit* edit : {form2_->Edit2, form2_->Edit4}) {
    // The edits start disabled until a row is picked, so each is enabled here to take keys.
    edit->setEnabled(true);
    edit->setFocus();
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << edit->objectName().toStdString() << ": " << c.name);
      // setText puts the cursor at the end, the starting point every case assumes.
      edit->setText(QStringLiteral("123"));
      for (const Step& step : c.steps) {
        // Key_unknown marks typed text. Otherwise the key is clicked through QTest, and a step
        // with its own text sends exactly that text with the key.
        if (step.key == Qt::Key_unknown) {
          Type(edit, step.text);
        } else if (step.text.isEmpty()) {
          QTest::keyClick(edit, step.key, step.held);
        } else {
          QTest::sendKeyEvent(QTest::Click, edit, step.key, step.text, step.held);
        }
      }
      EXPECT_EQ(edit->text(), QString::fromUtf8(c.result));
    }
  }
  EXPECT_TRUE(host_.exceptions.isEmpty());  // the aborts are silent
}

// Tab and Shift+Tab are the dialog's focus keys, not characters typed into
// the edit: they move on to the neighbouring control.
TEST_F(PrioritiesDialogTest, TabLeavesAPriorityEdit) {
  ShowDialog();
  // activateWindow gives the dialog the keyboard focus, so focus moves between its controls take
  // effect.
  form2_->activateWindow();
  QLineEdit* const edits[] = {form2_->Edit2, form2_->Edit4};
  for (int page = 0; page < 2; ++page) {
    // Each page is made current so that its edit can take the focus: Edit2 is on page 0 and Edit4
    // on page 1.
    form2_->PageControl1->setCurrentIndex(page);
    QLineEdit* edit = edits[page];
    edit->setEnabled(true);
    edit->setText(QStringLiteral("12"));
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      edit->setFocus();
      ASSERT_EQ(form2_->focusWidget(), edit);
      // Backtab is sent with Shift held, as a keyboard sends Shift+Tab.
      QTest::keyClick(edit, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      EXPECT_NE(form2_->focusWidget(), edit) << page << " " << key;
      // The key neither reaches the text nor is aborted as a non-digit, so "12" stays and no
      // exception appears.
      EXPECT_EQ(edit->text(), QStringLiteral("12"));
    }
  }
  EXPECT_TRUE(host_.exceptions.isEmpty());
}

// The dialog has no default button: Enter presses only a focused button.
TEST_F(PrioritiesDialogTest, EnterPressesOnlyTheFocusedButton) {
  ShowDialog();
  form2_->activateWindow();
  const int row = 3;  // 0x3, priority 4
  const struct {
    QWidget* focus;
    const char* shown;
    bool stillVisible;
  } cases[] = {
      {form2_->ListView1, "4", true},
      {form2_->Edit2, "4", true},
      {form2_->Button1, "9", true},
      {form2_->Button2, "9", false},
  };
  // Cases run in order on the same row. The list and the edit leave 4, and the focused Button1
  // sets 9. Button2's case still sees the 9 set before and closes the dialog.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus->objectName().toStdString());
    SelectRow(form2_->ListView1, row);
    // 9 is re-entered each time, so only the focus differs between cases.
    form2_->Edit2->setText(QStringLiteral("9"));
    c.focus->setFocus();
    ASSERT_EQ(form2_->focusWidget(), c.focus);
    QTest::keyClick(c.focus, Qt::Key_Return);
    EXPECT_EQ(form2_->ListView1->topLevelItem(row)->text(2), QString::fromUtf8(c.shown));
    EXPECT_EQ(form2_->isVisible(), c.stillVisible);
  }
}

// A wheel turned over the tabs flips them only while they have the focus.
TEST_F(PrioritiesDialogTest, TheWheelFlipsTheTabsOnlyWhenTheyHaveTheFocus) {
  ShowDialog();
  form2_->activateWindow();
  // Waiting until the window is active makes its focus real, which the wheel check depends on.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form2_.get()));
  QTabBar* tabs = form2_->PageControl1->tabBar();
  const auto turn = [tabs] {
    const QPointF at = QRectF(tabs->rect()).center();
    // An angle delta of (0, -120) is one notch downwards, placed at the tab bar's centre; when it
    // is honoured it moves to index 1.
    QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &wheel);
  };
  form2_->ListView1->setFocus();
  turn();
  // With the list focused, the turn is ignored and the focus stays put.
  EXPECT_EQ(form2_->PageControl1->currentIndex(), 0);
  EXPECT_EQ(form2_->focusWidget(), form2_->ListView1);
  tabs->setFocus();
  turn();
  EXPECT_EQ(form2_->PageControl1->currentIndex(), 1);
}

TEST_F(PrioritiesDialogTest, SettingsAreLoadedAndPushedAtTheFirstShowOnly) {
  // The main window is closed and reshown with a freshly reset library and PrioritiesShown at 0,
  // so the next dialog show counts as the first.
  form1_->close();
  WriteSettings("0; 0x10f13; 9;\r\n");
  fake().Reset();
  KnowTableCodes(fake());
  PrioritiesShown = 0;
  ShowMainWindow();
  fake().priorities[{0, 0x10f13}] = 3;  // changed behind the converter's back
  WriteSettings("0; 0x10f13; 9;\r\n");
  // The library's 3 loses to the file's 9: the first show loads the settings and pushes them into
  // the library.
  ShowDialog();
  EXPECT_EQ(form2_->ListView1->topLevelItem(50)->text(2), QStringLiteral("9"));
  form2_->close();
  WriteSettings("0; 0x10f13; 11;\r\n");  // not read again
  ShowDialog();
  // After the file changes to 11, the second show still gives 9.
  EXPECT_EQ(form2_->ListView1->topLevelItem(50)->text(2), QStringLiteral("9"));
}

using PrioritiesDialogWithoutLibraryTest = ConverterTest;

// Without InstallLibrary, the dialog lists nothing and the first-show count stays 0.
TEST_F(PrioritiesDialogWithoutLibraryTest, ListsStayEmpty) {
  ShowMainWindow();
  form2_->show();
  EXPECT_EQ(form2_->ListView1->topLevelItemCount(), 0);
  EXPECT_EQ(form2_->ListView2->topLevelItemCount(), 0);
  EXPECT_EQ(PrioritiesShown, 0);
}

TEST_F(PrioritiesDialogTest, PrioritiesButtonShowsTheDialogModallyAndExitWritesTheFile) {
  bool wasModal = false;
  QWindow* owner = nullptr;
  // A zero-delay singleShot runs inside the modal loop that Button4's click starts. It sees the
  // dialog open, then closes it with Button2, letting click() return.
  QTimer::singleShot(0, form2_.get(), [&] {
    wasModal = form2_->isModal() && form2_->isVisible();
    owner = form2_->windowHandle()->transientParent();
    form2_->Button2->click();  // "Выход"
  });
  form1_->Button4->click();
  EXPECT_TRUE(wasModal);
  // Owned by the main window, so that window managers keep it with it.
  EXPECT_EQ(owner, form1_->windowHandle());
  EXPECT_FALSE(form2_->isVisible());
  EXPECT_EQ(form2_->Button2->text(), QStringLiteral("Выход"));
  EXPECT_EQ(PrioritiesShown, 1);
  // Closing the main window writes the settings file: 157 CRLF-ended lines, the first for code 0x0
  // of kind 0 with priority 1, matching the line list's first row.
  form1_->close();
  const QByteArray written = ReadSettings();
  EXPECT_EQ(written.count("\r\n"), 157);
  EXPECT_TRUE(written.startsWith("0; 0x0; 1;\r\n"));
}

}  // namespace
}  // namespace brinvel
