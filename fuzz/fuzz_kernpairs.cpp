// Reads arbitrary bytes as a kerning-pair text file, the file the automatic
// kerning wizard and tsytool import: every line is parsed and decoded, each
// imported pair is one of the mapped glyphs, no pair comes twice, and a
// pair written back as a line parses to the same characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "kerning/kernpairfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  // A map of a few characters, as a font's Unicode subtable would give.
  auto map = [](uint32_t Code) -> int64_t {
    if (Code >= 'A' && Code <= 'Z') return int64_t(Code - 'A' + 1);
    if (Code == '\\' || Code == 0xE9 || Code == 0x416) return 40;
    return -1;
  };
  const std::vector<tsy::TImportedPair> pairs = tsy::ImportKerningPairs(bytes, map);
  std::set<std::pair<int, int>> seen;
  for (const tsy::TImportedPair& p : pairs) {
    if (!((p.Left >= 1 && p.Left <= 26) || p.Left == 40) || !((p.Right >= 1 && p.Right <= 26) || p.Right == 40))
      std::abort();
    if (!seen.insert({p.Left, p.Right}).second) std::abort();
  }
  for (const std::u32string& line : tsy::KerningPairFileLines(bytes)) {
    for (char32_t c : line)
      if (c == U'\n' || c > 0x10FFFF) std::abort();
    const tsy::TPairCharacters c = tsy::ParseKerningPairLine(line);
    if (!c.Valid) continue;
    // Both characters written as the program writes them (escapes beyond
    // Latin-1, one escape beyond U+FFFF) and read back as a file: the same
    // two characters.
    const std::string s = tsy::KerningPairCharacters(c.Left, c.Right) + " x";
    const std::vector<std::u32string> back = tsy::KerningPairFileLines(std::vector<uint8_t>(s.begin(), s.end()));
    if (back.size() != 1) std::abort();
    const tsy::TPairCharacters again = tsy::ParseKerningPairLine(back[0]);
    if (!again.Valid || again.Left != c.Left || again.Right != c.Right) std::abort();
  }
  return 0;
}
