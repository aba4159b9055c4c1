// The application object of the converter.
#include "converter_application.h"

#include "exceptions.h"
#include "host_services.h"
#include "platform/kernel.h"
#include "qt_russian_texts.h"

namespace brinvel {

void Abort() { throw EAbort(); }

// Rethrows to sort the exception by type; EAbort must be caught before std::exception, since it
// derives from it through Exception, or an abort would be shown.
void HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // Dropped: it only cancels the event it was raised in.
  } catch (const std::exception& e) {
    Host().ShowException(QString::fromUtf8(e.what()));
  } catch (...) {
    // Anything not derived from std::exception, such as a thrown int, is shown with an empty
    // message.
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

ConverterApplication::~ConverterApplication() = default;

void ConverterApplication::Initialize() {
  russianTexts_ = std::make_unique<QtRussianTexts>();
  // Replaces whatever beep handler was installed before.
  platform::SetBeepHandler([](uint32_t, uint32_t) { QApplication::beep(); });
}

// A throwing handler ends as a false return, so the event counts as unhandled and the event loop
// keeps running.
bool ConverterApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

}  // namespace brinvel
