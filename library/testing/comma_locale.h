// A C library locale whose decimal point is a comma, for the time a test
// runs: the whole locale is switched, as a host program does that takes its
// user's locale when it starts (Qt's programs on Unix do), and put back
// afterwards.
#pragma once

#include <clocale>
#include <string>

namespace brinvel::testing {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    // tools/install-deps.sh makes the first where it is missing.
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr &&
          std::string(std::localeconv()->decimal_point) == ",") {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_ALL, previous_.c_str());
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // False when no such locale is installed; the locale is then unchanged.
  bool Active() const { return active_; }

  // Why a test that needs the locale was skipped.
  static constexpr const char* kMissing =
      "no locale with a decimal comma is installed: ru_RU.UTF-8 is missing "
      "(tools/install-deps.sh makes it)";

 private:
  std::string previous_;
  bool active_ = false;
};

}  // namespace brinvel::testing
