#include "validation/summary.h"

#include <cstdio>

namespace tsy {

std::string ValidationSummary(bool Fixing, int Fixed, int Problems) {
  char text[160];
  if (!Fixing)
    std::snprintf(text, sizeof text, "%d glyphs have problems.", Problems);
  else if (Fixed == 1)
    std::snprintf(text, sizeof text, "%d glyph has been (partially) fixed. %d glyphs still have problems.", Fixed,
                  Problems);
  else if (Fixed > 1)
    std::snprintf(text, sizeof text, "%d glyphs have been (partially) fixed. %d glyphs still have problems.", Fixed,
                  Problems);
  else if (Problems > 0)
    std::snprintf(text, sizeof text, "No glyphs have been fixed. %d glyphs still have problems.", Problems);
  else
    std::snprintf(text, sizeof text, "Congratulations! No problems were found.");
  return text;
}

}  // namespace tsy
