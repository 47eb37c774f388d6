#pragma once
// Errors and message formatting that every layer shares, from the numeric
// helpers up: the font model's own errors build on these.
#include <stdexcept>
#include <string>

namespace tsy {

// A value that does not fit the field it is written to. Nothing is clamped.
class ERangeError : public std::range_error {
public:
  explicit ERangeError(const std::string& message) : std::range_error(message) {}
};

// printf-style formatting for the messages of the model ("Table %s already exists!").
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tsy
