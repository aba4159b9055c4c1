// The busy cursor over a repainted window.
#include "busy_cursor.h"

#include <QApplication>
#include <QWidget>

namespace brinvel {

BusyCursor::BusyCursor(QWidget* window) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Painted now rather than from the event loop, which the call is about to
  // hold up.
  if (window != nullptr) window->repaint();
}

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace brinvel
