// Gives the activation back to the window that had it before a dialog.
#include "active_window_guard.h"

#include <QApplication>

namespace brinvel {

ActiveWindowGuard::ActiveWindowGuard() : window_(QApplication::activeWindow()) {}

ActiveWindowGuard::~ActiveWindowGuard() {
  if (window_ == nullptr || !window_->isVisible()) return;
  // A window of the application that has become active meanwhile keeps it.
  if (QApplication::activeWindow() != nullptr) return;
  window_->activateWindow();
}

}  // namespace brinvel
