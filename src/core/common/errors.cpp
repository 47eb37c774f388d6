/*
 * Formats printf-style by measuring the output on a copied va_list, then writing into a string of
 * that length.
 */
#include "common/errors.h"

#include <cstdarg>
#include <cstdio>

namespace tsy {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative count (an encoding error) gives an empty string.
  std::string result(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(result.data(), result.size() + 1, format, args);
  va_end(args);
  return result;
}

}  // namespace tsy
