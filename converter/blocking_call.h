// A library call that may take long, made while the window stays served:
// the call runs on a thread of its own and the user-interface thread waits
// for it in an event loop that paints, exposes and runs timers but leaves
// the operator's input (keys, mouse, the window manager's close request)
// queued until the call has returned. A close of a window or a quit of the
// program asked for meanwhile in another way (a session manager's quit at
// logout, close() or quit() called) is held back and carried out once the
// handler that made the call is done.
#pragma once

#include <functional>
#include <thread>

class QWidget;

namespace brinvel {

// Runs the body to its end and returns when it has; what the body throws is
// thrown here, on the calling thread. Beeps the body raises through the
// platform's Beep sound on the user-interface thread, in their order and
// before this returns. Where no thread can be started, or the caller is not
// the user-interface thread, the body runs on the calling thread, the window
// repainted first. Only one such body runs at a time: nothing served while
// one runs reaches another library call. Should the application exit while
// the body runs, this still returns only when the body has.
void RunBlockingCall(QWidget* window, const std::function<void()>& body);

// Starts the thread that runs a body; throws when there is none to be had.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
// Installs a starter (null: the system's threads again); returns the one it
// replaced. Tests use it to show a system that has no thread to give.
ThreadStarter SetThreadStarter(ThreadStarter starter);

}  // namespace brinvel
