// The converter's program entry.
#pragma once

#include <functional>

namespace brinvel {

// Ignores SIGXFSZ (IgnoreFileSizeSignal), creates the application object,
// the main window Form1 and the priorities dialog Form2, and runs the message
// loop until the main window closes. An exception that escapes is shown
// through the application object. Returns 0. afterShow, when given, runs
// once the message loop has started (a check program reads the window
// through it).
int RunTolvane(int argc, char** argv, const std::function<void()>& afterShow = {});

// Ignores SIGXFSZ, which by default ends the process that writes beyond its
// file size limit: such a write then fails (EFBIG) and is reported as on a
// full disk, for the settings file and the library's map saves alike.
void IgnoreFileSizeSignal();

}  // namespace brinvel
