// The outline list built from a CFF table's charstrings.
#include <cmath>

#include "fontfile/fontexception.h"
#include "outline/cff/cfftable.h"
#include "outline/fontoutlines.h"

namespace tsy {

std::vector<std::string> TFontOutlines::LoadFromCFF(std::vector<uint8_t> Bytes,
                                                    const std::function<void(int Percent)>& Progress) {
  // The reader lives only for the conversion; a table that does not read
  // ends the load.
  TTableCFF cff;
  cff.LoadFromBytes(std::move(Bytes));
  const int count = cff.GlyphCount();
  if (count > 0xFFFF) throw FontException(Format("[TTableCFF] %d charstrings are more than a font can hold.", count));
  std::vector<std::unique_ptr<TOutlineBase>> outlines;
  outlines.reserve(size_t(count));
  int lastProgress = -1;
  for (int i = 0; i < count; ++i) {
    auto simple = std::make_unique<TOutlineSimple>();
    cff.BuildOutline(i, *simple);
    if (simple->Contours.empty()) outlines.push_back(std::make_unique<TOutlineEmpty>());
    else outlines.push_back(std::move(simple));
    const int percent = int(std::lround(20 + double(i + 1) / count * 80));
    if (Progress && percent != lastProgress) Progress(lastProgress = percent);
  }
  Assign(std::move(outlines));
  return cff.GlyphNames();
}

}  // namespace tsy
