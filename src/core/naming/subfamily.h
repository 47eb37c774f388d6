#pragma once
// The local words for the four styles, one block per language, read from the
// program's "subfamily.dat". The file is ASCII; other characters are written
// as "\XXXX" escapes. Each block is a line with the language ID in hexadecimal
// before its first ';' (the rest is a comment) and four lines with the words
// for Regular, Italic, Bold and Bold Italic. Lines whose text before the
// first ';' is empty are skipped between blocks. Problems are silent: a
// damaged block is left out, a missing file gives no words.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

struct TFontSubfamily {
  uint16_t LanguageID = 0;
  // Regular, Italic, Bold, Bold Italic: indexed by the style code.
  std::array<std::u16string, 4> Words;
};

class TFontSubfamilyNames {
public:
  void LoadFromText(const std::string& Text);
  void LoadFromFile(const std::string& FileName);
  const std::vector<TFontSubfamily>& Items() const { return FItems; }
  const TFontSubfamily* Find(uint16_t LanguageID) const;

  // The program's list, read once from the resources folder.
  static const TFontSubfamilyNames& Instance();

private:
  std::vector<TFontSubfamily> FItems;
};

}  // namespace tsy
