// The open and save dialogs as Qt runs them: the filters, the chosen filter,
// the default extension and cancelling.
#include "file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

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
  QTemporaryDir folder_;
  QString Folder() const { return folder_.path(); }
};

TEST_F(FileDialogTest, SaveAppendsTheDefaultExtensionToANameWithoutOne) {
  FileDialog save{FileDialog::Kind::Save, QStringLiteral("Lorix формат (*.lxv)|*.lxv"), 1,
                  QStringLiteral("lxv"), Folder() + QStringLiteral("/town.lxv"), Folder()};
  QString presetName;
  ASSERT_TRUE(RunWith(save, [&](QFileDialog* box) {
    presetName = box->selectedFiles().value(0);
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(box->testOption(QFileDialog::DontConfirmOverwrite));  // asks first
    box->selectFile(QStringLiteral("map"));
    static_cast<QDialog*>(box)->accept();  // as the dialog's Save button does
  }));
  EXPECT_EQ(presetName, Folder() + QStringLiteral("/town.lxv"));
  EXPECT_EQ(save.FileName, Folder() + QStringLiteral("/map.lxv"));
}

TEST_F(FileDialogTest, OpenChoosesTheFilterAtTheIndexAndCancelKeepsTheName) {
  FileDialog open{FileDialog::Kind::Open,
                  QStringLiteral("Lorix формат (*.lxv)|*.lxv|Польский формат (*.mp)|*.mp|"
                                 "Все поддерживаемые форматы|*.lxv; *.mp"),
                  3, QString(), QStringLiteral("/kept.mp"), Folder()};
  QString chosenFilter;
  EXPECT_FALSE(RunWith(open, [&](QFileDialog* box) {
    chosenFilter = box->selectedNameFilter();
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
    box->reject();
  }));
  EXPECT_EQ(chosenFilter, QStringLiteral("Все поддерживаемые форматы (*.lxv *.mp)"));
  EXPECT_EQ(open.FileName, QStringLiteral("/kept.mp"));
}

}  // namespace
}  // namespace brinvel
