// A long call made under the busy cursor on a thread of its own: its result,
// its exception and its beeps come back to the user-interface thread, and
// without a thread to be had it runs there as before.
#include "blocking_call.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "busy_cursor.h"
#include "converter_test_support.h"
#include "platform/kernel.h"

namespace brinvel {
namespace {

bool OnUiThread() { return QThread::currentThread() == qApp->thread(); }

class BlockingCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBeep_ = platform::SetBeepHandler([this](uint32_t hz, uint32_t) {
      beeps_.emplace_back(hz, OnUiThread());
    });
    window_.resize(200, 100);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  void TearDown() override {
    platform::SetBeepHandler(previousBeep_);
    SetThreadStarter(nullptr);
  }

  QWidget window_;
  std::vector<std::pair<uint32_t, bool>> beeps_;  // (frequency, sounded on the UI thread)
  platform::BeepHandler previousBeep_;
};

TEST_F(BlockingCallTest, TheCallRunsOffTheUiThreadAndItsResultOrExceptionComesBack) {
  bool offUiThread = false;
  bool busy = false;
  const int result = WhileBusy(&window_, [&] {
    offUiThread = !OnUiThread();
    busy = BusyCursorShown();
    return 42;
  });
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(offUiThread);
  EXPECT_TRUE(busy);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  EXPECT_THROW(WhileBusy(&window_, []() -> void* { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The desktop's beep may only be sounded from the user-interface thread; the
// library beeps on refusals from whatever thread calls it.
TEST_F(BlockingCallTest, BeepsOfTheCallSoundOnTheUiThreadInOrderBeforeItReturns) {
  WhileBusy(&window_, [] {
    Beep(1, 10);
    Beep(2, 10);
    return true;
  });
  Beep(3, 10);  // after the call, straight to the handler
  EXPECT_EQ(beeps_, (std::vector<std::pair<uint32_t, bool>>{{1, true}, {2, true}, {3, true}}));
  // The handler that was in force is back in force.
  platform::BeepHandler mine = platform::SetBeepHandler(nullptr);
  beeps_.clear();
  mine(4, 10);
  EXPECT_EQ(beeps_.size(), 1u);
  platform::SetBeepHandler(std::move(mine));
}

// The application's loop may be told to exit while a call runs, which ends
// the call's loop at once: the call is still waited for, and its beeps still
// sound, before it returns.
TEST_F(BlockingCallTest, AnExitDuringTheCallStillWaitsForTheCallAndItsBeeps) {
  bool bodyEnded = false;
  bool endedBeforeReturn = false;
  QTimer::singleShot(0, qApp, [&] {
    std::atomic<bool> exited{false};
    WhileBusy(&window_, [&] {
      QMetaObject::invokeMethod(
          qApp,
          [&exited] {
            QCoreApplication::exit(0);
            exited = true;
          },
          Qt::QueuedConnection);
      while (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Beep(9, 10);
      bodyEnded = true;
      return true;
    });
    endedBeforeReturn = bodyEnded;
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(endedBeforeReturn);
  EXPECT_EQ(beeps_, (std::vector<std::pair<uint32_t, bool>>{{9, true}}));
}

TEST_F(BlockingCallTest, WithoutAThreadTheCallRunsHereOverARepaintedWindow) {
  for (bool outOfMemory : {false, true}) {
    SCOPED_TRACE(outOfMemory);
    SetThreadStarter([outOfMemory](std::function<void()>) -> std::thread {
      if (outOfMemory) throw std::bad_alloc();
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    PaintCounter paints(&window_);
    bool onUiThread = false;
    bool busy = false;
    int paintsBefore = -1;
    beeps_.clear();
    const int result = WhileBusy(&window_, [&] {
      onUiThread = OnUiThread();
      busy = BusyCursorShown();
      paintsBefore = paints.count;
      Beep(5, 10);
      return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(onUiThread);
    EXPECT_TRUE(busy);
    EXPECT_GT(paintsBefore, 0);  // repainted before the call held the thread up
    EXPECT_EQ(beeps_, (std::vector<std::pair<uint32_t, bool>>{{5, true}}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

}  // namespace
}  // namespace brinvel
