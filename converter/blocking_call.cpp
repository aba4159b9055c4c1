// A long library call on a thread of its own while the window is served.
#include "blocking_call.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QWidget>

#include <exception>
#include <memory>
#include <utility>

#include "platform/kernel.h"

namespace brinvel {
namespace {

std::thread SystemThread(std::function<void()> body) { return std::thread(std::move(body)); }

ThreadStarter& Starter() {
  static ThreadStarter starter = SystemThread;
  return starter;
}

// While it lives, a beep raised on another thread than the user-interface
// thread is posted to it and sounds there through the handler that was in
// force before, in the order raised; one raised on the user-interface thread
// sounds at once. The desktop's beep may only be sounded from that thread.
class BeepsToThisThread {
 public:
  explicit BeepsToThisThread(QObject* receiver) {
    auto previous = std::make_shared<platform::BeepHandler>();
    QThread* const uiThread = receiver->thread();
    previous_ = previous;
    *previous = platform::SetBeepHandler([previous, receiver, uiThread](uint32_t hz, uint32_t ms) {
      // The handler in force is copied when the beep is raised, not when it sounds.
      platform::BeepHandler handler = *previous;
      if (!handler) return;
      if (QThread::currentThread() == uiThread) {
        handler(hz, ms);
      } else {
        QMetaObject::invokeMethod(receiver, [handler, hz, ms] { handler(hz, ms); },
                                  Qt::QueuedConnection);
      }
    });
  }
  ~BeepsToThisThread() { platform::SetBeepHandler(std::move(*previous_)); }
  BeepsToThisThread(const BeepsToThisThread&) = delete;
  BeepsToThisThread& operator=(const BeepsToThisThread&) = delete;

 private:
  std::shared_ptr<platform::BeepHandler> previous_;
};

void RunHere(QWidget* window, const std::function<void()>& body) {
  // Painted now rather than from the event loop, which the call is about to
  // hold up.
  if (window != nullptr) window->repaint();
  body();
}

}  // namespace

void RunBlockingCall(QWidget* window, const std::function<void()>& body) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() != application->thread()) {
    RunHere(window, body);
    return;
  }
  QEventLoop loop;
  QObject receiver;  // of what the call's thread posts to this one
  std::exception_ptr error;
  std::thread worker;
  {
    BeepsToThisThread beeps(&receiver);
    try {
      worker = Starter()([&] {
        try {
          body();
        } catch (...) {
          error = std::current_exception();
        }
        // Posted after every beep of the call, so it is taken after them.
        QMetaObject::invokeMethod(&receiver, [&loop] { loop.quit(); }, Qt::QueuedConnection);
      });
    } catch (...) {
      // No thread to be had (none left, or no memory for one): the call is
      // made here, the window held up while it runs.
      worker = std::thread();
    }
    if (!worker.joinable()) {
      RunHere(window, body);
      return;
    }
    // Paint, expose and timer events are served meanwhile; the operator's
    // input waits in the platform's queue and is taken after the call, as it
    // would be had the call held this thread. None of what is served makes a
    // library call, so calls never overlap.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
  }
  if (error) std::rethrow_exception(error);
}

ThreadStarter SetThreadStarter(ThreadStarter starter) {
  ThreadStarter previous = std::move(Starter());
  Starter() = starter ? std::move(starter) : ThreadStarter(SystemThread);
  return previous;
}

}  // namespace brinvel
