// The sign of work while the window waits on a library call that may take
// long (opening, re-projecting, saving or releasing a large map): the window
// is repainted first, so that what a closed dialog left over it is gone and
// the log shows its latest line, and the busy cursor shows until the call
// returns or throws.
#pragma once

class QWidget;

namespace brinvel {

class BusyCursor {
 public:
  explicit BusyCursor(QWidget* window);
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs one blocking call under a BusyCursor and hands back its result.
template <typename Call>
auto WhileBusy(QWidget* window, Call&& call) {
  BusyCursor busy(window);
  return call();
}

}  // namespace brinvel
