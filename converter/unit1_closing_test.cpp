// The main window asked to close, or the program asked to quit, while a long
// library call runs: the request waits until the handler that made the call
// is done, and is then carried out as usual.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "converter_test_support.h"
#include "unit1_globals.h"

namespace brinvel {
namespace {

// How the close or quit is asked for: a quit posted from another thread, a
// quit and a close() called in a callback of the message loop (as a session
// manager's request and a timer run).
enum class Request { PostedQuit, Quit, Close };

const char* RequestName(Request request) {
  switch (request) {
    case Request::PostedQuit: return "posted quit";
    case Request::Quit: return "quit()";
    case Request::Close: return "close()";
  }
  return "";
}

// Runs the action from the application's message loop, as the operator's
// clicks run in the program, until the loop ends: a quit ends it, and so
// does the close of the last window. False when it has not ended in 20 s.
bool RunInMessageLoop(const std::function<void()>& action) {
  QTimer::singleShot(0, qApp, action);
  bool ended = true;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&ended] {
    ended = false;
    QCoreApplication::exit(1);
  });
  watchdog.start(20000);
  QCoreApplication::exec();
  return ended;
}

class ClosingDuringCallsTest : public ConverterTest {
 protected:
  // What the window was like once the request had been taken while the call
  // still ran, seen from the call's own loop.
  struct During {
    bool taken = false;
    bool visible = false;
    bool libraryLoaded = false;
  };

  // Shows the window with the stand-in library and forgets the start's log;
  // the priorities are to be written at exit.
  void StartReady() {
    QFile::remove(ProgramFolder() + "libBrinvel.so");
    QFile::remove(SettingsFile());
    fake().Reset();
    KnowTableCodes(fake());
    host_.boxes.clear();
    host_.exceptions.clear();
    InstallLibrary(Library::Fake);
    ShowMainWindow();
    form1_->Memo1->clear();
    fake().calls.clear();
    PrioritiesShown = 1;
  }

  // Makes the request while the first call whose record starts with `held`
  // runs, from that call's thread, and holds the call there until the
  // user-interface thread has taken the request and is back in the call's
  // own loop (a close carried out at once would have run in a loop of its
  // own), or until another call has started meanwhile (which the fake
  // records as an overlap), or 10 s have passed.
  void RequestDuring(const std::string& held, Request request) {
    auto state = std::make_shared<HoldState>();
    hold_ = state;
    const QPointer<TForm1> window = form1_.get();
    fake().onCall = [state, held, request, window](const std::string& line) {
      if (!line.starts_with(held) || state->requested.exchange(true)) {
        if (state->holding) state->anotherCall = true;
        return;
      }
      state->holding = true;
      QMetaObject::invokeMethod(
          qApp, [state] { state->callLevel = QThread::currentThread()->loopLevel(); },
          Qt::QueuedConnection);
      switch (request) {
        case Request::PostedQuit:
          QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
          break;
        case Request::Quit:
          QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
          break;
        case Request::Close:
          QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
          break;
      }
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      const auto waiting = [&] {
        return !state->anotherCall && std::chrono::steady_clock::now() < deadline;
      };
      while (waiting()) {
        // Taken after the request, in the order posted.
        auto level = std::make_shared<std::atomic<int>>(-1);
        QMetaObject::invokeMethod(
            qApp,
            [state, level, window] {
              *level = QThread::currentThread()->loopLevel();
              if (*level == state->callLevel && window) {
                state->during = {true, window->isVisible(), LibraryHandle != nullptr};
              }
            },
            Qt::QueuedConnection);
        while (*level < 0 && waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (*level >= 0 && *level == state->callLevel) break;
      }
      state->holding = false;
    };
  }
  During during() const { return hold_ ? hold_->during : During{}; }

  // The window closed as it does when asked outside a call: the map released,
  // the library freed, the priorities written.
  void ExpectClosedAsUsual() {
    EXPECT_FALSE(form1_->isVisible());
    EXPECT_EQ(LibraryHandle, nullptr);
    EXPECT_EQ(MapHandle, nullptr);
    EXPECT_EQ(fake().openMaps, 0);
    EXPECT_EQ(ReadSettings().count("\r\n"), 157);
    ASSERT_FALSE(fake().calls.empty());
    EXPECT_TRUE(fake().calls.back().starts_with("CloseMapHandle")) << fake().calls.back();
  }

 private:
  struct HoldState {
    std::atomic<bool> requested{false};
    std::atomic<bool> holding{false};
    std::atomic<bool> anotherCall{false};
    std::atomic<int> callLevel{-2};
    During during;  // written on the user-interface thread only
  };
  std::shared_ptr<HoldState> hold_;
};

// An open makes three calls after the dialog: CreateMap and the
// re-projection run long; the handler goes on with library calls after
// each. A request during either waits for the whole open.
TEST_F(ClosingDuringCallsTest, ACloseOrQuitDuringAnOpenWaitsForTheOpenToEnd) {
  for (const char* held : {"CreateMap", "ChangeProjectionAndPriority"}) {
    for (Request request : {Request::PostedQuit, Request::Quit, Request::Close}) {
      SCOPED_TRACE(std::string(held) + ", " + RequestName(request));
      StartReady();
      const QString path = MapPath("a.mp");
      RequestDuring(held, request);
      ASSERT_TRUE(RunInMessageLoop([&] { Open(path); }));
      EXPECT_EQ(fake().overlaps, std::vector<std::string>{});
      EXPECT_TRUE(during().taken);
      EXPECT_TRUE(during().visible);
      EXPECT_TRUE(during().libraryLoaded);
      // The open went to its end, and then the window closed.
      EXPECT_EQ(LogLines().value(LogLines().size() - 1), QStringLiteral("Карта открыта!"));
      EXPECT_EQ(fake().calls,
                (std::vector<std::string>{"CloseMapHandle 0", "SetProjection 0",
                                          "CreateMap " + path.toStdString(),
                                          "ChangeProjectionAndPriority", "GetProjection",
                                          "CloseMapHandle map"}));
      ExpectClosedAsUsual();
    }
  }
}

TEST_F(ClosingDuringCallsTest, ACloseOrQuitDuringASaveWaitsForTheSaveToEnd) {
  for (Request request : {Request::PostedQuit, Request::Quit, Request::Close}) {
    SCOPED_TRACE(RequestName(request));
    StartReady();
    Open(MapPath("a.mp"));
    form1_->Memo1->clear();
    fake().calls.clear();
    const QString target = MapPath("a.lxv");
    RequestDuring("SaveToFile", request);
    ASSERT_TRUE(RunInMessageLoop([&] { Save(target); }));
    EXPECT_EQ(fake().overlaps, std::vector<std::string>{});
    EXPECT_TRUE(during().taken);
    EXPECT_TRUE(during().visible);
    EXPECT_TRUE(during().libraryLoaded);
    EXPECT_EQ(LogLines(), (QStringList{target, QStringLiteral("Сохранение прошло успешно.")}));
    EXPECT_EQ(fake().calls, (std::vector<std::string>{"SaveToFile " + target.toStdString(),
                                                      "CloseMapHandle map"}));
    ExpectClosedAsUsual();
  }
}

// A call that fails or throws is followed by a box, whose own loop serves
// events while the handler is not yet done: the request waits for the box
// as well.
TEST_F(ClosingDuringCallsTest, ARequestDuringAFailedCallWaitsForTheBoxThatReportsIt) {
  const struct {
    const char* what;
    bool throws;
    Request request;
    QString box;
  } cases[] = {
      {"refused", false, Request::PostedQuit, QStringLiteral("Карту открыть не удалось.")},
      {"refused", false, Request::Close, QStringLiteral("Карту открыть не удалось.")},
      {"out of memory", true, Request::Quit, QStringLiteral("std::bad_alloc")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + RequestName(c.request));
    StartReady();
    fake().createSucceeds = c.throws;
    fake().createThrows = c.throws;
    struct {
      QString text;
      bool visible = false;
      bool libraryLoaded = false;
    } box;
    host_.onReport = [&](const QString& text) {
      // A box's loop, turned a few times.
      QEventLoop loop;
      int turns = 0;
      QTimer turn;
      QObject::connect(&turn, &QTimer::timeout, [&] {
        if (++turns == 5) loop.quit();
      });
      turn.start(0);
      loop.exec();
      box = {text, form1_->isVisible(), LibraryHandle != nullptr};
    };
    RequestDuring("CreateMap", c.request);
    ASSERT_TRUE(RunInMessageLoop([&] { Open(MapPath("a.mp")); }));
    host_.onReport = nullptr;
    EXPECT_EQ(fake().overlaps, std::vector<std::string>{});
    EXPECT_TRUE(during().visible);
    EXPECT_EQ(box.text, c.box);
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(box.libraryLoaded);
    ExpectClosedAsUsual();
  }
}

}  // namespace
}  // namespace brinvel
