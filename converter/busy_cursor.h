// The sign of work while the window waits on a library call that may take
// long (opening, re-projecting, saving or releasing a large map): the busy
// cursor shows until the call returns or throws, and the window keeps its
// whole current picture meanwhile (see blocking_call.h).
#pragma once

#include <type_traits>

#include "blocking_call.h"

class QWidget;

namespace brinvel {

class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs one blocking call under a BusyCursor, the window served meanwhile,
// and hands back its result.
template <typename Call>
auto WhileBusy(QWidget* window, Call&& call) {
  BusyCursor busy;
  std::invoke_result_t<Call&> result{};
  RunBlockingCall(window, [&] { result = call(); });
  return result;
}

}  // namespace brinvel
