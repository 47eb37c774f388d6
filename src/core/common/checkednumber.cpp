/*
 * Reads a number a user typed. Blanks are trimmed, and base 16 is chosen for a "$", "0x" or "U+"
 * prefix in either case. Digits are then summed in 64 bits, and the text is refused at its first
 * non-digit or once the value passes 32 bits.
 */
#include "common/checkednumber.h"

namespace tsy {

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

int DigitValue(char C, int Base) {
  int v = -1;
  if (C >= '0' && C <= '9')
    v = C - '0';
  else if (C >= 'a' && C <= 'f')
    v = C - 'a' + 10;
  else if (C >= 'A' && C <= 'F')
    v = C - 'A' + 10;
  // Letters a to f get values even in base 10, so this check is what refuses them there; an
  // unmatched character stays -1.
  return v < Base ? v : -1;
}

bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
  if (Text.size() < Prefix.size()) return false;
  for (size_t i = 0; i < Prefix.size(); ++i) {
    char c = Text[i];
    // Only the text is upper-cased, so every prefix passed in must already be upper case.
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != Prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<uint32_t> ParseCheckedNumber(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  int base = 10;
  if (StartsWithNoCase(Text, "$")) {
    base = 16;
    Text.remove_prefix(1);
  } else if (StartsWithNoCase(Text, "0X") || StartsWithNoCase(Text, "U+")) {
    base = 16;
    Text.remove_prefix(2);
  }
  if (Text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : Text) {
    const int d = DigitValue(c, base);
    if (d < 0) return std::nullopt;
    value = value * uint64_t(base) + uint64_t(d);
    // Checking after each digit keeps value at most UINT32_MAX * 16 + 15 before the next multiply,
    // so the 64-bit sum never overflows.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return uint32_t(value);
}

}  // namespace tsy
