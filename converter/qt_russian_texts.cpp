// Qt's own texts and formats in Russian.
#include "qt_russian_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace brinvel {

QString FileTypeWords::translate(const char* context, const char* sourceText,
                                 const char* disambiguation, int n) const {
  if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return QString();
  // Asked from the file list's own thread too: the translator only reads.
  const QString word = qtbase_.translate("QFileDialog", sourceText, disambiguation, n);
  return word.isEmpty() ? qtbase_.translate("QFileDialog", sourceText, nullptr, n) : word;
}

QtRussianTexts::QtRussianTexts() : previousDefault_(QLocale()) {
  // Qt formats numbers and dates and names file types by the default locale.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  loaded_ = qtbase_.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded_) {
    QCoreApplication::installTranslator(&qtbase_);
    QCoreApplication::installTranslator(&fileTypes_);
  }
}

QtRussianTexts::~QtRussianTexts() {
  QCoreApplication::removeTranslator(&fileTypes_);
  QCoreApplication::removeTranslator(&qtbase_);
  QLocale::setDefault(previousDefault_);
}

}  // namespace brinvel
