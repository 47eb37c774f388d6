#pragma once
// The standard strings of the CFF format: string ids below
// kCFFStandardStringCount name these; higher ids index the font's String
// INDEX.
#include <cstdint>

namespace tsy {

constexpr unsigned kCFFStandardStringCount = 391;

// The standard string of SID, or nullptr for an id at or above the count.
const char* CFFStandardString(unsigned SID);

}  // namespace tsy
