#pragma once
// The OS/2 values the font settings can calculate, stored beside
// calculated: the Unicode and code page ranges and the average width.
#include <string>
#include <vector>

namespace tsy {

class TTrueTypeFont;

struct TCoverageLine {
  std::string Field;       // the OS/2 field name
  std::string Stored;      // as the table holds it; "-" for a field its version lacks
  std::string Calculated;  // for the table's version
};

// Empty for a font without an OS/2 table. Code pages are judged by the lists
// in the resources folder.
std::vector<TCoverageLine> CoverageReport(const TTrueTypeFont& Font);

}  // namespace tsy
