// The file list of the open and save dialogs in Russian.
#include "file_list_texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QtMath>
#include <QMimeDatabase>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace brinvel {
namespace {

// The columns of Qt's file system model.
enum Column { kName = 0, kSize = 1, kType = 2, kDate = 3 };

QLocale Russian() { return QLocale(QLocale::Russian, QLocale::Russia); }

// "2 байта", "23 байта"; "1 байт", "12 байт", "5 байт".
QString ByteWord(qint64 n) {
  const qint64 last = n % 10;
  const qint64 lastTwo = n % 100;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return QStringLiteral("байта");
  return QStringLiteral("байт");
}

QString DateText(const QDateTime& modified) {
  return Russian().toString(modified, QLocale::ShortFormat);
}

}  // namespace

QString FileSizeText(qint64 bytes) {
  constexpr double kStep = 1024.0;
  if (bytes < 1024) return Russian().toString(bytes) + QLatin1Char(' ') + ByteWord(bytes);
  static const char16_t* const kUnits[] = {u"КБ", u"МБ", u"ГБ", u"ТБ", u"ПБ", u"ЭБ"};
  double value = static_cast<double>(bytes) / kStep;
  size_t unit = 0;
  // A value that rounds to 1024,00 is shown as 1,00 of the next unit.
  while (value >= kStep - 0.005 && unit + 1 < std::size(kUnits)) {
    value /= kStep;
    ++unit;
  }
  return Russian().toString(value, 'f', 2) + QLatin1Char(' ') + QString::fromUtf16(kUnits[unit]);
}

QVariant FileListTexts::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || files == nullptr ||
      (index.column() != kSize && index.column() != kDate)) {
    return QIdentityProxyModel::data(index, role);
  }
  const QModelIndex source = mapToSource(index);
  if (!source.isValid()) return QVariant();
  if (index.column() == kDate) return DateText(files->lastModified(source));
  // Folders show no size, as in the file system model.
  if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
  return FileSizeText(files->size(source));
}

void FitFileListColumns(QTreeView* view) {
  // Fractional widths, as the cells measure their text.
  const QFontMetricsF metrics(view->font());
  // Text in a cell has the focus frame's margin and one pixel on each side.
  const int margins =
      2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  QHeaderView* header = view->header();
  const auto fit = [&](int column, const QStringList& samples) {
    int width = header->sectionSizeHint(column);
    for (const QString& text : samples) {
      width = std::max(width, qCeil(metrics.horizontalAdvance(text)) + margins);
    }
    header->resizeSection(column, width);
  };
  // The name column as wide as Qt makes it.
  header->resizeSection(
      kName, qCeil(metrics.horizontalAdvance(QStringLiteral("wwwwwwwwwwwwwwwwwwwwwwwwww"))));
  fit(kSize, {FileSizeText(1023), FileSizeText(static_cast<qint64>(1023.99 * 1024 * 1024))});
  const QMimeDatabase types;
  fit(kType, {QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
              types.mimeTypeForName(QStringLiteral("text/plain")).comment(),
              types.mimeTypeForName(QStringLiteral("application/octet-stream")).comment()});
  fit(kDate, {DateText(QDateTime(QDate(2000, 12, 28), QTime(20, 58)))});
}

}  // namespace brinvel
