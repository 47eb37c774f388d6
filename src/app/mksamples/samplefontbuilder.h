#pragma once
// The sample font of the Samples window: building blocks of letters (stems,
// bowls, arches, serifs, dots, diagonals) that a user drags into a glyph.
#include <cstdint>
#include <vector>

namespace tsy {

// The saved font file's bytes, written with the program's own font model.
std::vector<uint8_t> BuildSampleFont();

}  // namespace tsy
