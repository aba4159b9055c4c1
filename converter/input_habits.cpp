// Enter on the focused button, and the wheel only on a focused control.
#include "input_habits.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace brinvel {
namespace {

// Drops wheel events for a control that does not have the focus, before the
// control sees them.
class WheelNeedsFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* control = static_cast<QWidget*>(watched);
    if (control->hasFocus()) return false;
    event->ignore();
    return true;
  }
};

// The bit that Qt::WheelFocus adds to Qt::StrongFocus.
constexpr int kFocusByWheel = Qt::WheelFocus & ~Qt::StrongFocus;

}  // namespace

bool PressFocusedButtonOnEnter(QWidget* window, QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  auto* button = qobject_cast<QPushButton*>(window->focusWidget());
  if (button != nullptr && button->isEnabled()) button->click();
  event->accept();
  return true;
}

void WheelOnlyWithFocus(QWidget* control) {
  control->setFocusPolicy(static_cast<Qt::FocusPolicy>(control->focusPolicy() & ~kFocusByWheel));
  control->installEventFilter(new WheelNeedsFocus(control));
}

}  // namespace brinvel
