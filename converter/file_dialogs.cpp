// Runs the converter's open and save dialogs as Qt file dialogs.
#include "file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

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

bool ExecuteFileDialog(FileDialog& dialog, QWidget* parent) {
  QFileDialog box(parent);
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
  // The save dialog asks before it replaces an existing file (Qt's default).
  if (box.exec() != QDialog::Accepted) return false;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = chosen.first();
  return true;
}

QString SaveDialogTitle() { return QCoreApplication::translate("QFileDialog", "Save As"); }

QString ReplaceQuestion(const QString& path) {
  return QCoreApplication::translate("QFileDialog",
                                     "%1 already exists.\nDo you want to replace it?")
      .arg(QFileInfo(path).fileName());
}

}  // namespace brinvel
