#pragma once
// The kerning-pair text file: one pair a line, each glyph written as the
// Unicode character the font maps to it, so that a list made from one font
// can be imported into another. The kerning dialog writes it, the automatic
// kerning wizard and tsytool read it.
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

class TCmapEncodingSubTable;
class TTableKern;
class TTrueTypeFont;

// "Could not save the kerning pairs because no Microsoft Unicode mapping found."
extern const char* const kNoUnicodeMappingForPairs;

// The lines of the file for Kern's pairs in table order, without line ends,
// in UTF-8 (characters beyond Latin-1 as escapes: "\0416", and "\U01F600"
// beyond U+FFFF). A pair whose glyphs are not both mapped in the (3, 1)
// subtable, or (3, 10) for characters beyond it, is left out. Throws
// FontException with kNoUnicodeMappingForPairs when the font has no (3, 1)
// subtable.
std::vector<std::string> KerningPairTextLines(const TTrueTypeFont& Font, const TTableKern& Kern, bool WithValues);

// Writes Lines with CR LF after each, beside the target and renamed over it.
void WriteKerningPairFile(const std::string& FileName, const std::vector<std::string>& Lines);

// One character of a line: a code point, or none.
struct TPairCharacters {
  bool Valid = false;  // both characters present and the third place blank or the end
  uint32_t Left = 0, Right = 0;
};

// The first column of a line for two characters, as the writer puts it
// (UTF-8, without the padding).
std::string KerningPairCharacters(uint32_t Left, uint32_t Right);

// Parses one line given as code points (CR already stripped). Escapes:
// "\\", "\" with up to four hexadecimal digits, "\U" with six; two
// four-digit escapes of a surrogate pair are the one character they encode.
TPairCharacters ParseKerningPairLine(const std::u32string& Line);

// The lines of a file's bytes: split at LF, a trailing CR dropped, each
// decoded as UTF-8 when it is valid UTF-8 and as Latin-1 otherwise.
std::vector<std::u32string> KerningPairFileLines(const std::vector<uint8_t>& Bytes);

struct TImportedPair {
  uint16_t Left = 0, Right = 0;
};

// The pairs of a file, in file order, each once: lines whose characters are
// both mapped by Unicode (Unicode maps a code to a glyph, or -1). Other
// lines are skipped.
template <class TMap>
std::vector<TImportedPair> ImportKerningPairs(const std::vector<uint8_t>& Bytes, const TMap& Unicode);

// The same over the font's (3, 1) subtable, with (3, 10) for characters it
// lacks; throws FontException with kNoUnicodeMappingForImport when there is
// no (3, 1) subtable.
extern const char* const kNoUnicodeMappingForImport;
std::vector<TImportedPair> ImportKerningPairs(const TTrueTypeFont& Font, const std::vector<uint8_t>& Bytes);

}  // namespace tsy

#include <unordered_set>

namespace tsy {

template <class TMap>
std::vector<TImportedPair> ImportKerningPairs(const std::vector<uint8_t>& Bytes, const TMap& Unicode) {
  std::vector<TImportedPair> pairs;
  std::unordered_set<uint32_t> seen;
  for (const std::u32string& line : KerningPairFileLines(Bytes)) {
    const TPairCharacters c = ParseKerningPairLine(line);
    if (!c.Valid) continue;
    const int64_t l = Unicode(c.Left), r = Unicode(c.Right);
    if (l < 0 || r < 0 || l > 0xFFFF || r > 0xFFFF) continue;
    if (!seen.insert(uint32_t(l) << 16 | uint32_t(r)).second) continue;
    pairs.push_back({uint16_t(l), uint16_t(r)});
  }
  return pairs;
}

}  // namespace tsy
