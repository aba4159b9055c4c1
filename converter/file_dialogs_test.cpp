// The open and save dialogs as Qt runs them: the filters, the chosen filter,
// the default extension, cancelling, the question before a file is
// replaced, and the file list in Russian whatever the system's locale.
#include "file_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <vector>

#include "converter_test_support.h"
#include "file_list_texts.h"
#include "qt_russian_texts.h"

namespace brinvel {
namespace {

TEST(QtNameFilters, TurnsDescriptionPatternPairsIntoQtFilters) {
  EXPECT_EQ(QtNameFilters(QStringLiteral("Lorix формат (*.lxv)|*.lxv|Польский формат (*.mp)|*.mp|"
                                         "Все поддерживаемые форматы|*.lxv; *.mp")),
            (QStringList{QStringLiteral("Lorix формат (*.lxv)"),
                         QStringLiteral("Польский формат (*.mp)"),
                         QStringLiteral("Все поддерживаемые форматы (*.lxv *.mp)")}));
  EXPECT_EQ(QtNameFilters(QStringLiteral("Lorix формат (*.lxv)|*.lxv")),
            QStringList{QStringLiteral("Lorix формат (*.lxv)")});
  EXPECT_TRUE(QtNameFilters(QString()).isEmpty());
}

TEST(FileSizeText, WholeBytesWithTheirRussianFormThenTwoDecimalsOfABinaryUnit) {
  const QString space(QChar(0x00a0));  // Russian groups digits with a no-break space
  const struct {
    qint64 bytes;
    QString shown;
  } cases[] = {
      {0, QStringLiteral("0 байт")},
      {1, QStringLiteral("1 байт")},
      {2, QStringLiteral("2 байта")},
      {12, QStringLiteral("12 байт")},
      {24, QStringLiteral("24 байта")},
      {1023, QStringLiteral("1") + space + QStringLiteral("023 байта")},
      {1024, QStringLiteral("1,00 КБ")},
      {1153434, QStringLiteral("1,10 МБ")},
      {1048575, QStringLiteral("1,00 МБ")},  // not "1024,00 КБ"
      {5LL << 30, QStringLiteral("5,00 ГБ")},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSizeText(c.bytes), c.shown) << c.bytes;
}

// Runs the dialog and acts on it once it is up.
bool RunWith(FileDialog& dialog, const std::function<void(QFileDialog*)>& act) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    act(box);
  });
  return ExecuteFileDialog(dialog, nullptr);
}

class FileDialogTest : public ::testing::Test {
 protected:
  QString Folder() const { return folder_.path(); }
  QString PathOf(const QString& name) const { return folder_.filePath(name); }
  void Make(const QString& name, qint64 size = 0) const {
    QFile file(PathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
  }
  FileDialog SaveDialog() const {
    FileDialog save;
    save.DialogKind = FileDialog::Kind::Save;
    save.Filter = QStringLiteral("Lorix формат (*.lxv)|*.lxv");
    save.DefaultExt = QStringLiteral("lxv");
    save.InitialDir = Folder();
    save.WrittenExt = QStringLiteral(".lxv");
    return save;
  }

  QtRussianTexts russian_;
  QTemporaryDir folder_;
};

TEST_F(FileDialogTest, SaveAppendsTheDefaultExtensionToANameWithoutOne) {
  FileDialog save = SaveDialog();
  save.FileName = PathOf(QStringLiteral("town.lxv"));
  QString presetName;
  ASSERT_TRUE(RunWith(save, [&](QFileDialog* box) {
    presetName = box->selectedFiles().value(0);
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptSave);
    TypeFileName(box, QStringLiteral("map"));
  }));
  EXPECT_EQ(presetName, PathOf(QStringLiteral("town.lxv")));
  EXPECT_EQ(save.FileName, PathOf(QStringLiteral("map.lxv")));
}

TEST_F(FileDialogTest, OpenChoosesTheFilterAtTheIndexAndCancelKeepsTheName) {
  FileDialog open;
  open.Filter = QStringLiteral("Lorix формат (*.lxv)|*.lxv|Польский формат (*.mp)|*.mp|"
                               "Все поддерживаемые форматы|*.lxv; *.mp");
  open.FilterIndex = 3;
  open.FileName = QStringLiteral("/kept.mp");
  open.InitialDir = Folder();
  QString chosenFilter;
  EXPECT_FALSE(RunWith(open, [&](QFileDialog* box) {
    chosenFilter = box->selectedNameFilter();
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
    box->reject();
  }));
  EXPECT_EQ(chosenFilter, QStringLiteral("Все поддерживаемые форматы (*.lxv *.mp)"));
  EXPECT_EQ(open.FileName, QStringLiteral("/kept.mp"));
}

// The file written is the typed name with ".lxv": the dialog asks once, and
// about that file, before it is replaced, whether or not the typed name
// exists; "Нет" returns to the dialog, where another name can be chosen.
TEST_F(FileDialogTest, SaveAsksOnceAboutTheFileThatIsWritten) {
  const struct {
    const char* name;
    QStringList existing;
    QString typed;
    QMessageBox::StandardButton answer;  // NoButton: no question is expected
    QString chosen;  // what the dialog hands back
  } cases[] = {
      {"only x.lxv exists", {"x.lxv"}, "x.dat", QMessageBox::Yes, "x.dat"},
      {"x.dat and x.lxv exist", {"x.dat", "x.lxv"}, "x.dat", QMessageBox::Yes, "x.dat"},
      {"x.dat and x.lxv exist, Нет", {"x.dat", "x.lxv"}, "x.dat", QMessageBox::No, "y.lxv"},
      {"only x.dat exists", {"x.dat"}, "x.dat", QMessageBox::NoButton, "x.dat"},
      {"neither exists", {}, "x.dat", QMessageBox::NoButton, "x.dat"},
      {"x.lxv exists, typed without extension", {"x.lxv"}, "x", QMessageBox::Yes, "x.lxv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& name : QDir(Folder()).entryList(QDir::Files)) QFile::remove(PathOf(name));
    for (const QString& name : c.existing) Make(name);
    // An unexpected question is answered "Да", so that the dialog goes on.
    QuestionAnswerer answerer(c.answer == QMessageBox::NoButton ? QMessageBox::Yes : c.answer);
    bool backInTheDialog = false;
    FileDialog save = SaveDialog();
    const bool accepted = RunWith(save, [&](QFileDialog* box) {
      TypeFileName(box, c.typed);
      if (c.answer != QMessageBox::No) return;
      // Нет: still in the dialog, which takes another name.
      backInTheDialog = QApplication::activeModalWidget() == box && box->isVisible();
      TypeFileName(box, QStringLiteral("y"));
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(save.FileName, PathOf(c.chosen));
    const auto& questions = answerer.questions;
    if (c.answer == QMessageBox::NoButton) {
      EXPECT_TRUE(questions.empty());
      continue;
    }
    EXPECT_EQ(questions.size(), 1u);
    if (questions.empty()) continue;
    EXPECT_EQ(questions[0].text, QStringLiteral("x.lxv уже существует.\nЗаменить его?"));
    EXPECT_EQ(questions[0].caption, QStringLiteral("Сохранить как"));
    EXPECT_EQ(questions[0].buttons, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет")}));
    EXPECT_EQ(questions[0].defaultButton, QStringLiteral("&Нет"));
    if (c.answer == QMessageBox::No) {
      EXPECT_TRUE(backInTheDialog);
    }
  }
}

// What the file list shows, read from its model: under a system locale that
// is not Russian (the test runs under LC_ALL=C and en_US.UTF-8 too) every
// size, type and date is Russian, the columns are wide enough for them and
// their headers, and the dialog wide enough for the columns.
TEST_F(FileDialogTest, TheFileListShowsSizesTypesAndDatesInRussian) {
  ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("sub")));
  Make(QStringLiteral("empty.lxv"), 0);
  Make(QStringLiteral("big.lxv"), 1153434);  // 1.1 MiB
  {
    QFile map(PathOf(QStringLiteral("town.mp")));  // a text map
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write("[IMG ID]\r\nName=Town\r\n[END-IMG ID]\r\n");
  }
  const QDateTime modified(QDate(2023, 12, 12), QTime(14, 5));
  {
    QFile big(PathOf(QStringLiteral("big.lxv")));
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    ASSERT_TRUE(big.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  FileDialog open;
  open.Filter = QStringLiteral("Все поддерживаемые форматы|*.lxv; *.mp");
  open.InitialDir = Folder();
  QStringList headers;
  QMap<QString, QStringList> rows;  // name: size, type, date
  std::vector<std::pair<int, int>> widths;  // per column: needed, given
  int columnsWidth = 0, viewWidth = 0;
  RunWith(open, [&](QFileDialog* box) {
    box->setViewMode(QFileDialog::Detail);
    auto* view = box->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // The list is read on a thread of its own.
    const bool filled = QTest::qWaitFor([&] {
      const QModelIndex root = view->rootIndex();
      if (model->rowCount(root) != 4) return false;
      for (int row = 0; row < 4; ++row) {
        if (model->index(row, 2, root).data().toString().isEmpty()) return false;
      }
      return true;
    });
    ASSERT_TRUE(filled);
    const QModelIndex root = view->rootIndex();
    for (int column = 0; column < 4; ++column) headers << model->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model->rowCount(root); ++row) {
      QStringList cells;
      for (int column = 1; column < 4; ++column) cells << model->index(row, column, root).data().toString();
      rows[model->index(row, 0, root).data().toString()] = cells;
    }
    for (int column = 1; column < 4; ++column) {
      // What the cells and the header need (the view's own measure of them).
      const int needed = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                                  view->header()->sectionSizeHint(column));
      widths.emplace_back(needed, view->header()->sectionSize(column));
    }
    columnsWidth = view->header()->length();
    viewWidth = view->viewport()->width();
    box->reject();
  });
  EXPECT_EQ(headers, (QStringList{QStringLiteral("Имя"), QStringLiteral("Размер"), QStringLiteral("Тип"),
                                  QStringLiteral("Дата изменения")}));
  ASSERT_EQ(rows.keys(), (QStringList{QStringLiteral("big.lxv"), QStringLiteral("empty.lxv"),
                                      QStringLiteral("sub"), QStringLiteral("town.mp")}));
  EXPECT_EQ(rows[QStringLiteral("sub")].value(0), QString());
  EXPECT_EQ(rows[QStringLiteral("sub")].value(1), QStringLiteral("Папка"));
  EXPECT_EQ(rows[QStringLiteral("empty.lxv")].value(0), QStringLiteral("0 байт"));
  EXPECT_EQ(rows[QStringLiteral("big.lxv")].value(0), QStringLiteral("1,10 МБ"));
  EXPECT_EQ(rows[QStringLiteral("big.lxv")].value(2), QStringLiteral("12.12.2023 14:05"));
  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
    for (const QString& cell : row.value()) {
      EXPECT_FALSE(cell.contains(latin)) << row.key().toStdString() << ": " << cell.toStdString();
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                    .match(row.value().value(2))
                    .hasMatch())
        << row.value().value(2).toStdString();
  }
  ASSERT_EQ(widths.size(), 3u);
  for (size_t i = 0; i < widths.size(); ++i) {
    EXPECT_GE(widths[i].second, widths[i].first) << "column " << i + 1 << " cut";
  }
  EXPECT_LE(columnsWidth, viewWidth) << "the dialog shows the last columns only when scrolled";
}

}  // namespace
}  // namespace brinvel
