#pragma once
// The kerning applications apply: the pair positioning lookups of GPOS's
// 'kern' feature, read and edited in the table's bytes.
//
// A language system applies every pair positioning lookup of its 'kern'
// feature, in lookup order, and the values of one pair add up. Edits go
// into explicit pairs (PairPos format 1, x advance of the first glyph
// only) placed first in the first kern lookup of each language system, so
// an edited pair wins over the class value behind it; deleting that pair
// brings the class value back. Where a system applies several edited
// lookups (DejaVu Sans: Latin applies lookups 14 and 15, every other
// script 15 alone), the last one carries the value and the earlier ones
// hold 0, so every script sets the pair at the value the user gave. A
// lookup that several language systems share is changed once; Extension
// lookups are followed, and the packer turns a lookup into an Extension
// lookup when the grown table would overflow a 16-bit offset.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tsy {

class TTrueTypeFont;

// One subtable of a kerning lookup, as far as kerning goes: the x advance
// change of the first glyph.
struct TGposPairSubtable {
  uint16_t Format = 0;  // 1 explicit pairs, 2 class pairs
  bool HasXAdvance = false;
  // Format 1: explicit pairs. For a left glyph listed twice the first wins.
  std::map<std::pair<uint16_t, uint16_t>, int16_t> Pairs;
  // Format 2: the covered first glyphs, both class definitions (glyphs not
  // listed are class 0) and the class matrix, Class1Count rows.
  std::vector<uint16_t> Coverage;
  std::map<uint16_t, uint16_t> Class1, Class2;
  uint16_t Class1Count = 0, Class2Count = 0;
  std::vector<int16_t> ClassValues;

  // Whether this subtable positions Left followed by Right, and by how much.
  bool Lookup(uint16_t Left, uint16_t Right, int16_t& Value) const;
  // The glyphs of a class of the first or second definition (class 0 of
  // the first: covered glyphs not listed).
  std::vector<uint16_t> ClassMembers(bool First, uint16_t Class) const;
};

// One pair positioning lookup of a 'kern' feature.
struct TGposKernLookup {
  uint16_t Index = 0;
  // The first kern lookup of some language system: edits write their
  // explicit pairs into it.
  bool Edited = false;
  // In order; HarfBuzz applies the first subtable that positions a pair.
  std::vector<TGposPairSubtable> Subtables;
  // How many leading subtables hold the edited explicit pairs.
  size_t ExceptionSubtables = 0;

  // What this lookup gives Left followed by Right, from subtable From on;
  // false when none of them positions the pair.
  bool PairValue(uint16_t Left, uint16_t Right, int& Value, size_t From = 0) const;
};

struct TGposKerning {
  // Every pair lookup of a 'kern' feature, in index order.
  std::vector<TGposKernLookup> Lookups;
  // The kern lookups each language system applies (positions in Lookups,
  // ascending), each set once, the systems that apply the most first.
  std::vector<std::vector<size_t>> Systems;

  // The edited lookups' indices, ascending.
  std::vector<uint16_t> EditedLookups() const;
  // How many leading subtables of the edited lookups hold explicit pairs.
  size_t ExceptionSubtables() const;

  // The value applications apply to Left followed by Right: the sum over
  // the kern lookups of the first system (most lookups first) in which some
  // lookup positions the pair; false when none does. A sum beyond 16 bits
  // is given at the limit.
  bool PairValue(uint16_t Left, uint16_t Right, int16_t& Value) const;
  // Whether Left, Right is an explicit pair of the edited subtables.
  bool IsException(uint16_t Left, uint16_t Right) const;
  // The value behind the edited explicit pairs: what deleting Left, Right
  // as an explicit pair brings back; false when nothing positions it then.
  bool ClassValue(uint16_t Left, uint16_t Right, int16_t& Value) const;
  // Every pair some subtable positions, explicit pairs and each member pair
  // of a class pair with a value other than 0 (class 0 of the second glyph,
  // "any other glyph", is not spelt out), sorted, each once.
  std::vector<std::pair<uint16_t, uint16_t>> ListPairs() const;

  // The explicit value each edited lookup (by index) gets so that every
  // language system applies Value to Left followed by Right: in each system
  // the last edited lookup carries what the system's unedited lookups leave
  // over, earlier edited lookups hold 0 where their class value would add
  // to it and no explicit pair (nullopt) where it would not. Raises ERangeError when a value
  // does not fit 16 bits and FontException when two systems would need
  // different values in one lookup.
  std::map<uint16_t, std::optional<int16_t>> ExplicitValues(uint16_t Left, uint16_t Right, int Value) const;

 private:
  int SystemValue(const std::vector<size_t>& System, uint16_t Left, uint16_t Right, bool SkipExplicit,
                  bool& Positioned) const;
};

// Reads GPOS's kerning; nullopt when GPOS has no language system with a
// 'kern' feature that holds a pair positioning lookup. A damaged table
// raises FontException.
std::optional<TGposKerning> ReadGposKerning(const std::vector<uint8_t>& Gpos);
std::optional<TGposKerning> ReadGposKerning(const TTrueTypeFont& Font);

struct TGposPairEdit {
  uint16_t Left = 0, Right = 0;
  std::optional<int64_t> Value;  // nullopt: delete the explicit pair
};

// GPOS with the edits applied to every edited lookup. A value outside
// -32768..32767 raises ERangeError before anything is built; a table
// without GPOS kerning, or one that cannot be read or written, raises
// FontException.
std::vector<uint8_t> EditGposKerning(const std::vector<uint8_t>& Gpos, const std::vector<TGposPairEdit>& Edits);

// The GPOS table's bytes as the save writes them; empty without GPOS.
std::vector<uint8_t> GposBytes(const TTrueTypeFont& Font);

}  // namespace tsy
