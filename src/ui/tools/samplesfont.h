#pragma once
// The sample font the program carries: written at build time by
// tsy_mksamples and compiled in, so the Samples window never lacks glyphs.
#include <cstdint>
#include <span>

namespace tsy {

std::span<const uint8_t> EmbeddedSampleFont();

}  // namespace tsy
