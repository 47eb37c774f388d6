// Feeds arbitrary bytes to the reader of a sample glyph dropped onto a glyph
// edit window, as another program might offer them under our drag format.
// The reader either gives finite contours (none unless the kind is simple)
// or fails with the clipboard error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/sampleglyphdrag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    const tsy::TSampleGlyphDrag d = tsy::DecodeSampleGlyph(std::vector<uint8_t>(Data, Data + Size));
    if (d.Kind != tsy::okSimple && !d.Contours.empty()) std::abort();
    for (const tsy::TContour& c : d.Contours)
      for (const tsy::TTrueTypePoint& p : c.Points)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) std::abort();
  } catch (const tsy::EClipboardData&) {
  }
  return 0;
}
