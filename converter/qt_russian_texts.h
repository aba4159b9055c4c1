// Qt's own texts and formats in Russian, whatever the locale the program
// starts under: Qt's Russian translation, the few texts that it lacks, and
// Russian as the default locale.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace brinvel {

// Qt 6 asks for the file type words of its file dialogs ("Folder", "Drive",
// ...) under a context of their own, for which Qt's Russian translation
// holds nothing, while it still holds them under the file dialog's context,
// where earlier Qt versions asked for them. This translator answers them
// from there.
class FileTypeWords : public QTranslator {
 public:
  explicit FileTypeWords(const QTranslator& qtbase) : qtbase_(qtbase) {}
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }

 private:
  const QTranslator& qtbase_;
};

// Installs the texts while it lives and puts back the previous default
// locale when it goes.
class QtRussianTexts {
 public:
  QtRussianTexts();
  ~QtRussianTexts();
  QtRussianTexts(const QtRussianTexts&) = delete;
  QtRussianTexts& operator=(const QtRussianTexts&) = delete;

  // Whether Qt's Russian translation was found and loaded.
  bool Loaded() const { return loaded_; }

 private:
  QLocale previousDefault_;
  QTranslator qtbase_;
  FileTypeWords fileTypes_{qtbase_};
  bool loaded_ = false;
};

}  // namespace brinvel
