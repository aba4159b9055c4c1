// A long library call on a thread of its own while the window is served.
#include "blocking_call.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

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

// Requests to close a window or to quit the program that came while a call
// ran, not yet carried out.
struct HeldRequests {
  std::vector<QPointer<QWidget>> closes;  // in the order asked
  bool quit = false;
};

HeldRequests& Held() {
  static HeldRequests held;
  return held;
}

int callsRunning = 0;

void CarryOutHeldRequests() {
  // Held again by the call that runs now, and carried out after it.
  if (callsRunning > 0) return;
  HeldRequests held = std::move(Held());
  Held() = HeldRequests{};
  for (const QPointer<QWidget>& window : held.closes) {
    if (window && window->isVisible()) window->close();
  }
  if (held.quit) {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  }
}

// Holds back, while it is installed on the application, a quit sent to the
// application and a close sent to a window: the window stays, and close()
// returns false. Either would close the main window, whose close releases
// the map and frees the library under the running call.
class CloseAndQuitHold : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Quit && receiver == QCoreApplication::instance()) {
      Held().quit = true;
      return true;
    }
    if (event->type() == QEvent::Close && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->isWindow()) {
      auto* window = static_cast<QWidget*>(receiver);
      std::vector<QPointer<QWidget>>& closes = Held().closes;
      if (std::find(closes.begin(), closes.end(), window) == closes.end()) {
        closes.emplace_back(window);
      }
      event->ignore();
      return true;
    }
    return false;
  }
};

// Carries out the held requests once control is back in the event loop that
// ran the handler which made the call: Qt delivers a deferred delete there
// only, never in a loop that the same handler runs later (another call's, a
// message box's), so the handler goes to its end with the library loaded.
class HeldRequestsRelease : public QObject {
 public:
  // Owned by the application, which deletes it at exit if its loop has
  // ended before the release was delivered.
  HeldRequestsRelease() : QObject(QCoreApplication::instance()) { deleteLater(); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::DeferredDelete) CarryOutHeldRequests();
    return QObject::event(event);
  }
};

// While it lives, a close or quit asked for is held back; when the last call
// ends, what was held is released to be carried out.
class HoldCloseAndQuit {
 public:
  HoldCloseAndQuit() {
    if (callsRunning++ > 0) return;
    filter_ = std::make_unique<CloseAndQuitHold>();
    QCoreApplication::instance()->installEventFilter(filter_.get());
  }
  ~HoldCloseAndQuit() {
    --callsRunning;
    if (!filter_) return;
    QCoreApplication::instance()->removeEventFilter(filter_.get());
    if (!Held().closes.empty() || Held().quit) new HeldRequestsRelease;
  }
  HoldCloseAndQuit(const HoldCloseAndQuit&) = delete;
  HoldCloseAndQuit& operator=(const HoldCloseAndQuit&) = delete;

 private:
  std::unique_ptr<CloseAndQuitHold> filter_;  // installed by the outermost hold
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
    // would be had the call held this thread. A close or quit asked for
    // meanwhile is held back until the handler is done. None of what is
    // served makes a library call, so calls never overlap.
    HoldCloseAndQuit hold;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends early when the application exits: the call is
    // waited for all the same, and its beeps still sound.
    worker.join();
    QCoreApplication::sendPostedEvents(&receiver);
  }
  if (error) std::rethrow_exception(error);
}

ThreadStarter SetThreadStarter(ThreadStarter starter) {
  ThreadStarter previous = std::move(Starter());
  Starter() = starter ? std::move(starter) : ThreadStarter(SystemThread);
  return previous;
}

}  // namespace brinvel
