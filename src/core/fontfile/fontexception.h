#pragma once
// Error types of the font model.
#include <stdexcept>
#include <string>

#include "common/errors.h"

namespace tsy {

// A font-format failure; the message is shown to the user as it stands.
class FontException : public std::runtime_error {
public:
  explicit FontException(const std::string& message) : std::runtime_error(message) {}
};

// A stream that could not deliver or take the bytes asked for.
class EStreamError : public std::runtime_error {
public:
  explicit EStreamError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tsy
