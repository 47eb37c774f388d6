#pragma once
// The kern table: one sorted list of kerning pairs, read from every
// horizontal format 0 subtable and written as as many format 0 subtables as
// the pairs need. Subtables the pairs cannot represent (vertical,
// cross-stream, other formats) are kept as bytes and written back in place.
#include <cstdint>
#include <vector>

#include "fontfile/fonttable.h"

namespace tsy {

class TGlyphMap;

struct TKerningPair {
  uint16_t Left = 0;
  uint16_t Right = 0;
  int16_t Value = 0;
  // The coverage word of the subtable the pair belongs to; kMainCoverage
  // (the default, and what pairs added by hand get) stands for the table's
  // Coverage. Pairs of a minimum or override subtable keep that behaviour.
  uint16_t Coverage = 0;
};

class TTableKern : public TFontTable {
 public:
  // 14 + 6 * pairs must fit a subtable's 16-bit length field.
  static constexpr size_t kMaxPairsPerSubtable = 10920;
  // The table header counts its subtables in 16 bits; 65535 full subtables
  // (65534 bytes each) still fit the 32-bit table length, so the subtable
  // count is what limits the number of pairs.
  static constexpr size_t kMaxSubtables = 65535;
  // Coverage of a pair that follows the table's Coverage. No horizontal
  // subtable has the coverage word 0 (bit 0 clear means vertical).
  static constexpr uint16_t kMainCoverage = 0;

  explicit TTableKern(const std::string& Tag = "kern") : TFontTable(Tag) { CheckTag("TTableKern", "kern", Tag); }
  const char* ClassName() const override { return "TTableKern"; }
  void LoadFromStream(TStream& S) override;
  void SaveToStream(TStream& S) const override;
  bool IsEmpty() const override { return FPairs.empty() && FKeptSubtables.empty() && FKeptTable.empty(); }

  size_t PairCount() const { return FPairs.size(); }
  const TKerningPair& Pair(size_t Index) const { return FPairs.at(Index); }
  TKerningPair& Pair(size_t Index) { return FPairs.at(Index); }
  // Raises FontException only when the table cannot take one more subtable
  // for the pair.
  void AddPair(const TKerningPair& Pair);
  int FindPair(uint16_t Left, uint16_t Right) const;
  void DeletePair(size_t Index);
  void Clear();

  void InsertGlyph(uint16_t Index);
  void DeleteGlyph(uint16_t Index);
  void SwapGlyphs(uint16_t A, uint16_t B);
  // Pairs naming a deleted glyph go, the others take their new numbers and
  // are sorted again. The kept subtables, and a table kept whole, are left
  // alone: their formats are renumbered as bytes (see KeptSubtables).
  void ApplyGlyphMap(const TGlyphMap& Map);
  void WritePairsOfGlyphs(TStream& S, const std::vector<uint16_t>& Glyphs) const;
  void ReadPairs(TStream& S);

  // The subtables held as bytes (each whole, with its own header), in file
  // order; each is written back where it stood among the pair subtables.
  std::vector<std::vector<uint8_t>>& KeptSubtables() { return FKeptSubtables; }
  const std::vector<std::vector<uint8_t>>& KeptSubtables() const { return FKeptSubtables; }
  // Removes kept subtable K from the table and from the subtable order.
  void RemoveKeptSubtable(size_t K);
  // A whole table kept as bytes (an Apple kern table, say); empty otherwise.
  std::vector<uint8_t>& KeptTable() { return FKeptTable; }
  const std::vector<uint8_t>& KeptTable() const { return FKeptTable; }
  // The number of subtables the next save writes.
  size_t SubtableCount() const;

  // The coverage word of the first horizontal format 0 subtable read (the
  // subtable of kMainCoverage pairs); horizontal format 0 for a new table.
  uint16_t Coverage = 1;
  uint16_t Version = 0;
  // True while the table is an Apple kern table (version 1, 32-bit header),
  // kept byte for byte until the pairs are edited.
  bool KeepsOriginalBytes() const { return !FKeptTable.empty(); }

 private:
  // One place in the subtable order: a kept subtable or the pairs of one
  // coverage word.
  struct TSlot {
    int Kept = -1;  // index into FKeptSubtables, or -1 for a pair group
    uint16_t Coverage = 0;
  };
  void Edited();
  uint16_t CoverageOf(const TKerningPair& P) const { return P.Coverage == kMainCoverage ? Coverage : P.Coverage; }
  bool GlyphEditOfKeptBytes() const;
  bool FSorted = true;
  std::vector<TKerningPair> FPairs;
  std::vector<std::vector<uint8_t>> FKeptSubtables;
  std::vector<TSlot> FOrder;
  std::vector<uint8_t> FKeptTable;
};

}  // namespace tsy
