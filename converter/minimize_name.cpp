// Shortening of a file path to a width in pixels.
#include "minimize_name.h"

#include <QFontMetrics>
#include <QStringList>

namespace brinvel {

QString MinimizeName(const QString& fileName, const TextWidth& width, int maxWidth) {
  if (width(fileName) <= maxWidth) return fileName;
  const qsizetype lastSlash = fileName.lastIndexOf(QLatin1Char('/'));
  if (lastSlash < 0) return fileName;  // a bare name cannot be shortened
  const QString name = fileName.mid(lastSlash + 1);
  // A path here has no drive letter; the root "/" takes the drive's place.
  const QString drive = fileName.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  QStringList folders = fileName.left(lastSlash).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QString ellipsis = QStringLiteral("...");
  while (!folders.isEmpty()) {
    folders.removeFirst();
    QString candidate = drive + ellipsis + QLatin1Char('/');
    for (const QString& folder : folders) candidate += folder + QLatin1Char('/');
    candidate += name;
    if (width(candidate) <= maxWidth) return candidate;
  }
  const QString withoutDrive = ellipsis + QLatin1Char('/') + name;
  if (width(withoutDrive) <= maxWidth) return withoutDrive;
  return name;
}

QString MinimizeName(const QString& fileName, const QFont& font, int maxWidth) {
  const QFontMetrics metrics(font);
  return MinimizeName(
      fileName, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
      maxWidth);
}

}  // namespace brinvel
