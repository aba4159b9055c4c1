// The exceptions of the converter's handlers: a silent abort that swallows a
// typed key, and the conversion error of StrToInt.
#pragma once

#include <stdexcept>
#include <string>

namespace brinvel {

// Base of every exception that the application object shows by its message.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Raised to drop the current event; the application object discards it.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// Raised when a text is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Raises the silent abort.
[[noreturn]] void Abort();

}  // namespace brinvel
