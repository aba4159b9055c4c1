// Keyboard and wheel habits of the operator's desktop, shared by both forms:
// Enter presses the focused button, and the wheel changes a choice only
// while that control has the focus.
#pragma once

class QKeyEvent;
class QWidget;

namespace brinvel {

// Enter and Return press the window's focused push button and nothing else:
// the forms have no default button. True when the key was Enter or Return,
// which is then used up.
bool PressFocusedButtonOnEnter(QWidget* window, QKeyEvent* event);

// The mouse wheel turned over the control changes it only while it has the
// focus, and no longer gives it the focus.
void WheelOnlyWithFocus(QWidget* control);

}  // namespace brinvel
