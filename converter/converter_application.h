// The application object of the converter: Russian standard texts, the beep,
// and the last stop for exceptions raised in event handlers.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>
#include <memory>

namespace brinvel {

class QtRussianTexts;

class ConverterApplication : public QApplication {
 public:
  ConverterApplication(int& argc, char** argv);
  ~ConverterApplication() override;

  // Loads Qt's own Russian texts (standard buttons, file dialogs) and routes
  // the platform's Beep to the desktop's beep.
  void Initialize();

  // Keeps the application running when a handler throws.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::unique_ptr<QtRussianTexts> russianTexts_;
};

// Shows an exception the way the application object does: a silent abort is
// dropped, any other exception is shown by its message (an unknown one with
// an empty message).
void HandleException(std::exception_ptr error);

// Runs a handler body; what it throws goes to HandleException. True when the
// body ran to its end.
bool RunGuarded(const std::function<void()>& body);

}  // namespace brinvel
