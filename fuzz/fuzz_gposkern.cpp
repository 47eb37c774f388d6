// Reads arbitrary bytes as a GPOS table's kerning and sets one pair in it.
// The first five bytes give the pair and its value. FontException is an
// accepted answer; a crash, leak or hang is not, and neither is an edited
// table that does not read again with the pair's value.
#include <cstdint>
#include <cstdlib>

#include "fontfile/fontexception.h"
#include "kerning/gposkerning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 5) return 0;
  const uint16_t left = uint16_t(Data[0] << 8 | Data[1]), right = uint16_t(Data[2] << 8 | Data[3]);
  const int16_t value = int16_t(Data[4] * 97 - 12000);
  const std::vector<uint8_t> gpos(Data + 5, Data + Size);
  std::vector<uint8_t> edited;
  try {
    const auto kerning = tsy::ReadGposKerning(gpos);
    if (kerning) {
      int16_t v = 0;
      kerning->PairValue(left, right, v);
    }
    edited = tsy::EditGposKerning(gpos, {{left, right, value}});
  } catch (const tsy::FontException&) {
    return 0;
  }
  try {
    const auto again = tsy::ReadGposKerning(edited);
    int16_t v = 0;
    if (!again || !again->PairValue(left, right, v) || v != value) std::abort();
  } catch (const tsy::FontException&) {
    std::abort();  // a table this program wrote must read again
  }
  return 0;
}
