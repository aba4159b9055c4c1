// The window that was active before a modal dialog is active after it.
#pragma once

#include <QPointer>
#include <QWidget>

namespace brinvel {

// Remembers the application's active window and, when it ends, asks for that
// window to be activated again if it is still shown and no window of the
// application is active by then. Closing a dialog leaves the next active
// window to the window manager, which can lose it: when a question and the
// dialog that asked it close together, a window manager may hand the
// activation to the dialog, gone by then, and then to no window at all,
// leaving the main window without the keyboard until it is clicked. The
// request goes out before the caller goes on, so it is served also while a
// long library call that follows runs: activation is not the operator's
// input, which that call holds back.
class ActiveWindowGuard {
 public:
  ActiveWindowGuard();
  ~ActiveWindowGuard();
  ActiveWindowGuard(const ActiveWindowGuard&) = delete;
  ActiveWindowGuard& operator=(const ActiveWindowGuard&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace brinvel
