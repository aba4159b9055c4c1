// The file list of the open and save dialogs in Russian, whatever the
// system's locale: Qt's file list writes sizes and dates by the system's
// locale (and its sizes in units that Qt's Russian data leaves in English),
// so the dialogs show them through this model instead.
#pragma once

#include <QIdentityProxyModel>
#include <QString>

class QTreeView;

namespace brinvel {

// A file size as the lists show it: whole bytes below 1024 ("0 байт",
// "2 байта"), else two decimals of the largest binary unit that keeps the
// value below 1024 ("1,10 МБ").
QString FileSizeText(qint64 bytes);

// Stands between a file dialog's file system model and its views and
// rewrites the size and date columns in Russian; everything else,
// sorting included, is the file system model's.
class FileListTexts : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
};

// Sets the widths of the detail view's columns so that their headers and
// the sizes, dates and type names of folders and of the converter's maps
// (text and binary files) show whole.
void FitFileListColumns(QTreeView* view);

}  // namespace brinvel
