#pragma once
// The code page ranges of OS/2: which code pages a font covers, judged from
// lists of the Unicode characters of each code page. The lists are text files
// in the resources folder ("codepages/MSWC1252.dat" ...), written at build
// time from the system's character set converters: lines "#..." are
// comments, the others "byte code;Unicode value" in hexadecimal.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsy {

class TCmapMappingTable;

struct TCodePageList {
  const char* FileName;  // "MSWC1252.dat"
  const char* Charset;   // the converter's name for the code page
  const char* Title;     // first comment line of the file
  bool DoubleByte;       // lead and trail bytes
  int Word;              // 1 or 2: the ulCodePageRange word, 0 for none
  int Bit;               // the bit within that word
};

// The 33 lists, in the order of the files' names.
const std::vector<TCodePageList>& CodePageLists();

// The counted characters of a list, sorted and unique: the second field of
// each line that is not a comment and has a first field, when it lies in
// 0x20-0x7E, 0xA0-0xD7FF or 0xF900-0x10FFFF. Nothing when a line cannot be
// read or no character counts, so a broken list never claims a code page.
std::optional<std::vector<uint32_t>> ParseCodePageList(std::string_view Text);

// Reads a list by file name; nothing when it is missing.
using TCodePageLoader = std::function<std::optional<std::string>(const std::string& FileName)>;
std::optional<std::string> ReadCodePageResource(const std::string& FileName);

struct TCodePageRanges {
  uint32_t Range1 = 0, Range2 = 0;
  bool operator==(const TCodePageRanges&) const = default;
};

// The two words for the font's cmap: a code page is supported when the
// (3, 1) subtable maps every counted character of its list. Without (3, 1)
// only the symbol bit can be set, from symbol codes in (3, 0). Johab (word
// 1 bit 21) has no decisive list and keeps PreviousRange1's bit in a font
// large enough to carry it.
TCodePageRanges CalcCodePageRanges(const TCmapMappingTable& Cmap, uint32_t PreviousRange1,
                                   const TCodePageLoader& Loader = ReadCodePageResource);

}  // namespace tsy
