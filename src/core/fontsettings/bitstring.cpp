#include "fontsettings/bitstring.h"

namespace tsy {

std::string BitString(uint32_t Word, int Bits) {
  std::string s;
  for (int bit = 0; bit < Bits && bit < 32; ++bit) s += (Word >> bit & 1u) ? 'X' : '-';
  return s;
}

std::optional<uint32_t> ParseBitString(std::string_view Text) {
  if (Text.empty() || Text.size() > 32) return std::nullopt;
  uint32_t word = 0;
  for (size_t bit = 0; bit < Text.size(); ++bit) {
    if (Text[bit] == 'X')
      word |= 1u << bit;
    else if (Text[bit] != '-')
      return std::nullopt;
  }
  return word;
}

}  // namespace tsy
