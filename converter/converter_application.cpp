// The application object of the converter.
#include "converter_application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "exceptions.h"
#include "host_services.h"
#include "platform/kernel.h"

namespace brinvel {

void Abort() { throw EAbort(); }

void HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // Dropped: it only cancels the event it was raised in.
  } catch (const std::exception& e) {
    Host().ShowException(QString::fromUtf8(e.what()));
  } catch (...) {
    Host().ShowException(QString());
  }
}

bool RunGuarded(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

ConverterApplication::ConverterApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Tolvane"));
}

void ConverterApplication::Initialize() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(translator);
  }
  platform::SetBeepHandler([](uint32_t, uint32_t) { QApplication::beep(); });
}

bool ConverterApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

}  // namespace brinvel
