// The converter's program entry.
#include "program_entry.h"

#include <QTimer>
#include <csignal>
#include <exception>
#include <memory>

#include "converter_application.h"
#include "unit1.h"
#include "unit1_globals.h"
#include "unit2.h"

namespace brinvel {

void IgnoreFileSizeSignal() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int RunTolvane(int argc, char** argv, const std::function<void()>& afterShow) {
  IgnoreFileSizeSignal();
  ConverterApplication application(argc, argv);
  // Declared before the try so the windows outlive it; form1, declared last, is destroyed first
  // when the function returns.
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm1> form1;
  try {
    application.Initialize();
    form1 = std::make_unique<TForm1>();
    Form1 = form1.get();
    form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
    form1->show();
    // A zero timeout queues afterShow to run once exec below starts processing events.
    if (afterShow) QTimer::singleShot(0, &application, afterShow);
    application.exec();
  } catch (...) {
    HandleException(std::current_exception());
  }
  // The globals are cleared before the unique_ptrs free the windows on return, so they never point
  // at destroyed windows.
  Form2 = nullptr;
  Form1 = nullptr;
  return 0;
}

}  // namespace brinvel
