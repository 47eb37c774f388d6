#pragma once
// The numbers a user types for glyph indexes and character codes. Blanks
// around the text are ignored; the rest is decimal digits, or hexadecimal
// digits after "$", "0x" or "U+" (either case). Anything else, an empty
// text, a sign or a value beyond 32 bits is refused rather than read as 0,
// so a typing error never silently means glyph 0.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tsy {

std::optional<uint32_t> ParseCheckedNumber(std::string_view Text);

}  // namespace tsy
