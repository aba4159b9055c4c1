// The busy cursor over the application's windows.
#include "busy_cursor.h"

#include <QApplication>

namespace brinvel {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace brinvel
