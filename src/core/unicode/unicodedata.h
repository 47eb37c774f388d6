#pragma once
// The Unicode character names and blocks that the mapping dialogs show, read
// from the Unicode Character Database files (UnicodeData.txt, Blocks.txt).
// UnicodeData lists the big ideograph and syllable repertoires only as a
// "First"/"Last" pair of lines; their names are generated the way the
// Unicode standard derives them, so every character of such a range has its
// name and is offered in the block lists.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tsy {

struct TUnicodeMapping {
  uint32_t Code = 0;
  std::string Name;
};

struct TUnicodeBlock {
  uint32_t Start = 0;
  uint32_t Stop = 0;
  std::string Name;
};

// A "First"/"Last" pair of UnicodeData.
struct TUnicodeRange {
  enum class TKind { Hangul, CjkIdeograph, TangutIdeograph, PrivateUse, Surrogate, Other };
  uint32_t First = 0;
  uint32_t Last = 0;
  TKind Kind = TKind::Other;
  std::string Label;  // "CJK Ideograph Extension A", "Private Use", ...
};

class TUnicodeNames {
public:
  // Replaces the list with the lines of a UnicodeData text. Lines that do
  // not read (no code, a code beyond U+10FFFF, a range without its end) are
  // skipped.
  void LoadFromText(std::string_view Text);
  bool LoadFromFile(const std::string& FileName);

  size_t Count() const { return FItems.size(); }
  const TUnicodeMapping& Items(size_t Index) const { return FItems.at(Index); }
  const std::vector<TUnicodeRange>& Ranges() const { return FRanges; }

  // The character's name: the last line naming it, or the name its range
  // generates; empty when it has none (private use, surrogates, unassigned).
  std::string NameOf(uint32_t Code) const;
  // The label of the range the code lies in ("Private Use"), empty outside.
  std::string RangeLabelOf(uint32_t Code) const;
  // Every character the block lists offer from Start to Stop, ascending:
  // the named ones and every member of a range except surrogates.
  std::vector<uint32_t> CodesIn(uint32_t Start, uint32_t Stop) const;

private:
  const TUnicodeRange* RangeOf(uint32_t Code) const;
  std::vector<TUnicodeMapping> FItems;
  std::unordered_map<uint32_t, uint32_t> FLast;  // code -> position of its last line
  std::vector<TUnicodeRange> FRanges;             // ascending, not overlapping
};

class TUnicodeBlocks {
public:
  // Lines "Start..Stop; Name"; comments, blank lines and lines that do not
  // read are skipped.
  void LoadFromText(std::string_view Text);
  bool LoadFromFile(const std::string& FileName);
  size_t Count() const { return FItems.size(); }
  const TUnicodeBlock& Items(size_t Index) const { return FItems.at(Index); }

private:
  std::vector<TUnicodeBlock> FItems;
};

// The name of a Hangul syllable U+AC00..U+D7A3 from its jamo.
std::string HangulSyllableName(uint32_t Code);

// The program-wide lists, read at the first use from the resources folder's
// "unicode" folder or else from /usr/share/unicode; empty when neither file
// can be read.
const TUnicodeNames& UnicodeNames();
const TUnicodeBlocks& UnicodeBlocks();
// UnicodeNames().NameOf(Code).
std::string UnicodeNameOf(uint32_t Code);

}  // namespace tsy
