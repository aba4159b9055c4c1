// Runs the converter's open and save dialogs as Qt file dialogs.
#include "file_dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <string>

#include "active_window_guard.h"
#include "file_list_texts.h"
#include "platform/sysutils.h"

namespace brinvel {

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i];
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    const QString bracketed = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    if (description.endsWith(bracketed)) {
      result << description;
    } else {
      result << description + QLatin1Char(' ') + bracketed;
    }
  }
  return result;
}

namespace {

// The file that a save writes for the chosen name.
QString WrittenFileName(const FileDialog& dialog, const QString& chosen) {
  if (dialog.WrittenExt.isEmpty()) return chosen;
  const std::string written = ChangeFileExt(QFile::encodeName(chosen).toStdString(),
                                            QFile::encodeName(dialog.WrittenExt).toStdString());
  return QFile::decodeName(QByteArray::fromStdString(written));
}

// The question before an existing file is replaced, in Qt's own words
// (Russian with Qt's translation loaded).
QString ReplaceQuestion(const QString& path) {
  return QCoreApplication::translate("QFileDialog",
                                     "%1 already exists.\nDo you want to replace it?")
      .arg(QFileInfo(path).fileName());
}

// Qt's widget dialog, whose texts the converter makes Russian (a desktop's
// own dialog would follow the desktop's language), asking about the file
// that is written rather than the one named.
class ConverterFileDialog : public QFileDialog {
 public:
  ConverterFileDialog(const FileDialog& request, QWidget* parent)
      : QFileDialog(parent), request_(request) {
    setOption(QFileDialog::DontUseNativeDialog);
    // The question before a replace is asked in accept() below.
    setOption(QFileDialog::DontConfirmOverwrite);
    setProxyModel(new FileListTexts(this));
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
      FitFileListColumns(details);
    }
  }

  void accept() override {
    if (acceptMode() == AcceptSave && !ConfirmReplace()) return;
    QFileDialog::accept();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QFileDialog::showEvent(event);
    if (!event->spontaneous()) WidenForColumns();
  }

 private:
  // Widens the dialog, as far as the screen allows, so that the detail view
  // shows every column whole without scrolling sideways; run when it is
  // shown, once its widgets have their sizes.
  void WidenForColumns() {
    auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* views = findChild<QWidget*>(QStringLiteral("stackedWidget"));
    if (details == nullptr || views == nullptr) return;
    const int needed = details->header()->length() + 2 * details->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, details);
    const int missing = needed - views->width();
    if (missing <= 0) return;
    int widest = width() + missing;
    if (const QScreen* shown = screen()) widest = std::min(widest, shown->availableGeometry().width());
    resize(widest, height());
    // Centred again over the window, as the dialog placed itself when shown.
    if (!testAttribute(Qt::WA_Moved)) {
      adjustPosition(parentWidget());
      setAttribute(Qt::WA_Moved, false);
    }
  }

  // True to go on; false to stay in the dialog.
  bool ConfirmReplace() {
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty()) return true;
    // A folder is entered by the dialog, not saved to.
    if (QFileInfo(chosen.first()).isDir()) return true;
    const QString written = WrittenFileName(request_, chosen.first());
    if (!QFileInfo::exists(written)) return true;
    return QMessageBox::warning(this, windowTitle(), ReplaceQuestion(written),
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
  }

  const FileDialog& request_;
};

}  // namespace

bool ExecuteFileDialog(FileDialog& dialog, QWidget* parent) {
  // Outlives the dialog: the replace question and the dialog close together.
  ActiveWindowGuard activation;
  ConverterFileDialog box(dialog, parent);
  const bool save = dialog.DialogKind == FileDialog::Kind::Save;
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog accepts a typed name of a file that does not exist; the
  // library then reports the failed open.
  box.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = QtNameFilters(dialog.Filter);
  box.setNameFilters(filters);
  if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size()) {
    box.selectNameFilter(filters[dialog.FilterIndex - 1]);
  }
  box.setDefaultSuffix(dialog.DefaultExt);
  QString folder = dialog.InitialDir;
  if (!dialog.FileName.isEmpty()) {
    const QFileInfo preset(dialog.FileName);
    if (!preset.path().isEmpty() && preset.path() != QLatin1String(".")) folder = preset.path();
    box.selectFile(preset.fileName());
  }
  if (!folder.isEmpty()) box.setDirectory(folder);
  if (box.exec() != QDialog::Accepted) return false;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = chosen.first();
  return true;
}

}  // namespace brinvel
