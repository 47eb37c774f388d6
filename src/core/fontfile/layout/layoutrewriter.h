#pragma once
// What every layout table's rewriting shares: the reader of the old bytes,
// the glyph map, the graph of the new table, and the pieces that recur across
// GSUB, GPOS, GDEF, BASE, JSTF and MATH (coverage and class definitions,
// device tables, anchors, value records, script, feature and lookup lists,
// contextual rules).
//
// Each piece reads an old table and returns the object of its new form;
// kNoObject when a deletion leaves nothing of it. A table reached twice is
// rewritten once, which also bounds the work hostile offsets can cause.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "fontfile/layout/layoutgraph.h"
#include "fontfile/layout/layoutreader.h"
#include "fontfile/renumber/glyphmap.h"

namespace tsy {

// A glyph of a coverage table and the index of the records tied to it.
struct TCovered {
  uint16_t Glyph;
  uint32_t Index;
};

// Kinds of tables rewritten once per position (and parameter).
enum class TMemoKind : uint8_t {
  Coverage, ClassDef, Device, Anchor, VariationStore, Script, LangSys, Feature, Lookup, Subtable, RuleSet, Rule,
  Sequence, AlternateSet, LigatureSet, Ligature, PairSet, LigatureAttach, AttachPoint, CaretValue, LigGlyph,
  MathKern, MathConstruction, MathAssembly, BaseCoord, MinMax, BaseScript, JstfPriority, JstfLangSys, JstfScript
};

class TLayoutRewriter {
public:
  // Rewrites the subtable of a lookup of Type at Pos.
  using TSubtableRewrite = std::function<uint32_t(TLayoutRewriter&, uint16_t Type, size_t Pos)>;

  TLayoutRewriter(const TLayoutReader& Reader, const TGlyphMap& Map);

  const TLayoutReader& R;
  const TGlyphMap& Map;
  TLayoutGraph Graph;
  // Called with each lookup of the old table at Pos before it is added: an
  // edit may change its subtables (the kerning edits place theirs first).
  std::function<void(size_t Pos, TLayoutLookup& Lookup)> OnLookup;

  // Counts work against a budget proportional to the table's size; hostile
  // offsets that make a small table expand without end fail here.
  void Work(size_t Units);
  // The new number of an old glyph, or TGlyphMap::kDeleted.
  int32_t New(uint32_t Old) const { return Map.New(Old); }
  // The new glyph of the 16-bit field at Pos, or kDeleted.
  int32_t NewAt(size_t Pos) const { return Map.New(R.U16(Pos)); }

  // Rewrites the table at Pos once; later calls with the same Kind, Pos and
  // Param return the first answer.
  uint32_t Memo(TMemoKind Kind, size_t Pos, uint32_t Param, const std::function<uint32_t()>& Build);

  // ---- glyph sets
  // The old glyphs of the coverage table at Pos with their coverage indices.
  std::vector<TCovered> ReadCoverage(size_t Pos);
  // The same with new glyphs: deleted ones left out, sorted by new glyph,
  // the first of any repeated glyph kept.
  std::vector<TCovered> MapCoverage(size_t Pos);
  // A coverage table of the glyphs of Covered (sorted, distinct).
  uint32_t WriteCoverage(const std::vector<TCovered>& Covered);
  uint32_t WriteCoverage(const std::vector<uint16_t>& Glyphs);
  // The coverage table at Pos rewritten as a set of glyphs.
  uint32_t Coverage(size_t Pos);
  // The class definition at Pos with new glyphs, in its smaller format.
  uint32_t ClassDef(size_t Pos);
  std::vector<TGlyphClass> MapClassDef(size_t Pos);
  uint32_t WriteClassDef(const std::vector<TGlyphClass>& Classes);

  // ---- pieces without glyphs, copied
  uint32_t Device(size_t Pos);
  uint32_t Anchor(size_t Pos);
  static size_t ValueRecordSize(uint16_t Format);
  // Copies the value record at Pos; its device offsets count from Holder.
  void CopyValueRecord(TObjectWriter& W, size_t Holder, size_t Pos, uint16_t Format);
  void CheckValueFormat(uint16_t Format) const;
  uint32_t ItemVariationStore(size_t Pos);

  // ---- GSUB and GPOS structure
  // The header, script, feature and lookup lists of GSUB or GPOS.
  uint32_t CommonHeader(uint16_t ExtensionType, const TSubtableRewrite& Subtable);
  uint32_t Lookup(size_t Pos, uint16_t ExtensionType, const TSubtableRewrite& Subtable);
  // Contextual (Chained false) or chained contextual subtables, formats 1-3.
  uint32_t ContextSubtable(size_t Pos, bool Chained);

  // ---- helpers for coverage-tied arrays
  // A 16-bit count at Pos followed by Count records of Size bytes, checked.
  uint16_t CountedArray(size_t Pos, size_t Size, const char* What);
  // The same array copied as it stands, count included, as one object.
  uint32_t CopiedArray(size_t Pos, size_t Size, const char* What);
  // A counted array at CountPos of 16-bit offsets from Holder, each to an
  // object Child rewrites; Out gets the count and the new offsets.
  void OffsetArray(TObjectWriter& Out, size_t Holder, size_t CountPos, const char* What,
                   const std::function<uint32_t(size_t Pos)>& Child);
  // A counted array at CountPos of records of a 4-byte tag (named TagWhat)
  // and Offsets 16-bit offsets from Holder, each to an object Child rewrites.
  void TaggedOffsetArray(TObjectWriter& Out, size_t Holder, size_t CountPos, size_t Offsets, const char* What,
                         const char* TagWhat, const std::function<uint32_t(size_t Pos)>& Child);
  // A 4-byte value (format and value) followed by a device offset from Pos.
  void CopyValueWithDevice(TObjectWriter& Out, size_t Pos, const char* What);

 private:
  uint32_t ScriptList(size_t Pos);
  uint32_t FeatureList(size_t Pos);
  uint32_t Feature(size_t Pos, const uint8_t* Tag);
  uint32_t FeatureVariations(size_t Pos);
  uint32_t LookupList(size_t Pos, uint16_t ExtensionType, const TSubtableRewrite& Subtable);
  uint32_t RuleSet(size_t Pos, bool Chained, bool Classes);
  uint32_t Rule(size_t Pos, bool Chained, bool Classes);

  size_t FWork = 0, FWorkLimit;
  std::unordered_map<uint64_t, uint32_t> FMemo;
};

}  // namespace tsy
