#pragma once
// A bit field as the settings pages show it: one character per bit, bit 0
// first, "X" for a set bit and "-" for a clear one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tsy {

std::string BitString(uint32_t Word, int Bits = 32);
// The word a bit string stands for; nothing for a wrong length or character.
std::optional<uint32_t> ParseBitString(std::string_view Text);

}  // namespace tsy
