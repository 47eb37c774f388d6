// Reads arbitrary bytes as UnicodeData.txt and as Blocks.txt, the two files
// the program reads at start-up, then asks for names and for the characters
// the block lists would offer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "unicode/unicodedata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  tsy::TUnicodeNames names;
  names.LoadFromText(text);
  tsy::TUnicodeBlocks blocks;
  blocks.LoadFromText(text);
  for (size_t i = 0; i < names.Count(); ++i) (void)names.NameOf(names.Items(i).Code);
  for (const tsy::TUnicodeRange& r : names.Ranges()) {
    if (r.First > r.Last || r.Last > 0x10FFFF) std::abort();
    (void)names.NameOf(r.First);
    (void)names.NameOf(r.Last);
  }
  for (size_t i = 0; i < blocks.Count() && i < 4; ++i) {
    const tsy::TUnicodeBlock& b = blocks.Items(i);
    if (b.Start > b.Stop || b.Stop > 0x10FFFF) std::abort();
    for (uint32_t c : names.CodesIn(b.Start, b.Stop))
      if (c < b.Start || c > b.Stop) std::abort();
  }
  return 0;
}
