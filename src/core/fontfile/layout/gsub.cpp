// GSUB: substitutions whose input and output glyphs follow the glyph map. A
// substitution that needs a deleted glyph goes, as a subsetter drops it.
#include <algorithm>

#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

constexpr uint16_t kGsubExtension = 7;

// Both formats are reduced to (new input, new output) pairs, and the output format is chosen again
// from those pairs.
uint32_t SingleSubst(TLayoutRewriter& W, size_t Pos) {
  const TLayoutReader& R = W.R;
  const uint16_t format = R.U16(Pos);
  const std::vector<TCovered> covered = W.MapCoverage(R.Offset16(Pos, Pos + 2));
  std::vector<std::pair<uint16_t, uint16_t>> pairs;  // new input, new output
  if (format == 1) {
    const uint16_t delta = R.U16(Pos + 4);
    for (const TCovered& c : covered) {
      // Format 1 finds the old input, adds delta modulo 65536 and maps the result. Old input 100
      // with delta 65535 gives old output 99.
      const int32_t out = W.New(uint16_t(W.Map.Old(c.Glyph) + delta));
      if (out != TGlyphMap::kDeleted) pairs.push_back({c.Glyph, uint16_t(out)});
    }
  } else if (format == 2) {
    // The substitute array starts at Pos + 6, one glyph per coverage index.
    const uint16_t n = W.CountedArray(Pos + 4, 2, "a single substitution");
    for (const TCovered& c : covered)
      if (c.Index < n)
        if (const int32_t out = W.NewAt(Pos + 6 + 2 * c.Index); out != TGlyphMap::kDeleted)
          pairs.push_back({c.Glyph, uint16_t(out)});
  } else {
    R.Fail("single substitution at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
  }
  std::vector<uint16_t> glyphs;
  for (const auto& p : pairs) glyphs.push_back(p.first);
  // One delta for all when the renumbering kept it uniform.
  const bool uniform = !pairs.empty() && std::all_of(pairs.begin(), pairs.end(), [&](const auto& p) {
    return uint16_t(p.second - p.first) == uint16_t(pairs[0].second - pairs[0].first);
  });
  TObjectWriter w;
  w.U16(uniform ? 1 : 2);
  w.Off16(W.WriteCoverage(glyphs));
  if (uniform) {
    // The delta is stored modulo 65536, the way format 1 adds it.
    w.U16(uint16_t(pairs[0].second - pairs[0].first));
  } else {
    w.U16(pairs.size());
    for (const auto& p : pairs) w.U16(p.second);
  }
  return W.Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

// A list of output glyphs (a multiple substitution's sequence, an alternate
// set). A sequence needs all its glyphs; an alternate set loses deleted
// alternates and goes when none is left.
uint32_t GlyphList(TLayoutRewriter& W, size_t Pos, bool NeedsAll) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // The memo kind depends on NeedsAll, so a sequence and an alternate set at one offset are never
  // mixed up.
  const TMemoKind kind = NeedsAll ? TMemoKind::Sequence : TMemoKind::AlternateSet;
  return W.Memo(kind, Pos, 0, [&]() -> uint32_t {
    const uint16_t n = W.CountedArray(Pos, 2, NeedsAll ? "a sequence" : "an alternate set");
    std::vector<uint16_t> glyphs;
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t g = W.NewAt(Pos + 2 + 2 * i);
      if (g != TGlyphMap::kDeleted) {
        glyphs.push_back(uint16_t(g));
      } else if (NeedsAll) {
        // A single deleted glyph drops the whole sequence, and SetsPerGlyph then removes its input
        // glyph.
        return kNoObject;
      }
    }
    if (!NeedsAll && glyphs.empty()) return kNoObject;
    TObjectWriter w;
    w.U16(glyphs.size());
    for (uint16_t g : glyphs) w.U16(g);
    return W.Graph.Add(std::move(w));
  });
}

// The component count includes the covered first glyph, so only components - 1 glyphs follow the
// header. With a count of 3, those two glyphs are at Pos + 4 and Pos + 6.
uint32_t Ligature(TLayoutRewriter& W, size_t Pos) {
  return W.Memo(TMemoKind::Ligature, Pos, 0, [&]() -> uint32_t {
    const TLayoutReader& R = W.R;
    const int32_t lig = W.NewAt(Pos);
    const uint16_t components = R.U16(Pos + 2);
    if (components == 0) R.Fail("ligature at byte " + std::to_string(Pos) + " has no components");
    // The bounds are checked before the deleted-output test, so a malformed ligature fails even
    // when its output is deleted.
    R.NeedArray(Pos + 4, components - 1, 2, "a ligature");
    W.Work(components);
    if (lig == TGlyphMap::kDeleted) return kNoObject;
    TObjectWriter w;
    w.U16(uint16_t(lig));
    w.U16(components);
    for (uint32_t i = 0; i + 1 < components; ++i) {
      const int32_t g = W.NewAt(Pos + 4 + 2 * i);
      // Any deleted component drops the ligature from its set.
      if (g == TGlyphMap::kDeleted) return kNoObject;
      w.U16(uint16_t(g));
    }
    return W.Graph.Add(std::move(w));
  });
}

uint32_t LigatureSet(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::LigatureSet, Pos, 0, [&]() -> uint32_t {
    const uint16_t n = W.CountedArray(Pos, 2, "a ligature set");
    std::vector<uint32_t> ligatures;  // in their order: the first match wins
    for (uint32_t i = 0; i < n; ++i) {
      const size_t l = W.R.Offset16(Pos, Pos + 2 + 2 * i);
      // Null ligature offsets are skipped and take no place in the output.
      if (l == TLayoutReader::kNull) continue;
      if (const uint32_t id = Ligature(W, l); id != kNoObject) ligatures.push_back(id);
    }
    // An empty set removes its first glyph from the coverage.
    if (ligatures.empty()) return kNoObject;
    TObjectWriter w;
    w.U16(ligatures.size());
    for (uint32_t id : ligatures) w.Off16(id);
    return W.Graph.Add(std::move(w));
  });
}

// Multiple, alternate and ligature substitutions: format 1, a coverage and
// one offset per covered glyph; a glyph whose set went leaves the coverage.
uint32_t SetsPerGlyph(TLayoutRewriter& W, size_t Pos, const std::function<uint32_t(size_t)>& Set) {
  const TLayoutReader& R = W.R;
  if (const uint16_t format = R.U16(Pos); format != 1)
    R.Fail("substitution at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
  const std::vector<TCovered> covered = W.MapCoverage(R.Offset16(Pos, Pos + 2));
  const uint16_t n = W.CountedArray(Pos + 4, 2, "a substitution subtable");
  std::vector<TCovered> kept;
  std::vector<uint32_t> sets;
  for (const TCovered& c : covered) {
    if (c.Index >= n) continue;
    // The set offset for old index i is at Pos + 6 + 2 * i.
    const uint32_t s = Set(R.Offset16(Pos, Pos + 6 + 2 * c.Index));
    if (s == kNoObject) continue;
    kept.push_back(c);
    sets.push_back(s);
  }
  TObjectWriter w;
  w.U16(1);
  w.Off16(W.WriteCoverage(kept));
  w.U16(sets.size());
  for (uint32_t s : sets) w.Off16(s);
  return W.Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

uint32_t ReverseChainSingleSubst(TLayoutRewriter& W, size_t Pos) {
  const TLayoutReader& R = W.R;
  if (const uint16_t format = R.U16(Pos); format != 1)
    R.Fail("reverse chaining substitution at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
  const std::vector<TCovered> covered = W.MapCoverage(R.Offset16(Pos, Pos + 2));
  std::vector<uint32_t> backtrack, lookahead;
  // The backtrack list, then the lookahead list, each a count followed by offsets relative to Pos.
  // With 2 backtrack coverages, the lookahead count sits at Pos + 10.
  size_t at = Pos + 4;
  for (std::vector<uint32_t>* list : {&backtrack, &lookahead}) {
    const uint16_t n = W.CountedArray(at, 2, "a reverse chaining substitution");
    // Context coverages are remapped as they are, without filtering.
    for (uint32_t i = 0; i < n; ++i) list->push_back(W.Coverage(R.Offset16(Pos, at + 2 + 2 * i)));
    at += 2 + 2 * size_t(n);
  }
  const uint16_t n = W.CountedArray(at, 2, "a reverse chaining substitution");
  std::vector<TCovered> kept;
  std::vector<uint16_t> substitutes;
  for (const TCovered& c : covered) {
    if (c.Index >= n) continue;
    // The substitute is read at the old coverage index.
    const int32_t g = W.NewAt(at + 2 + 2 * c.Index);
    if (g == TGlyphMap::kDeleted) continue;
    kept.push_back(c);
    substitutes.push_back(uint16_t(g));
  }
  TObjectWriter w;
  w.U16(1);
  w.Off16(W.WriteCoverage(kept));
  for (const std::vector<uint32_t>* list : {&backtrack, &lookahead}) {
    w.U16(list->size());
    for (uint32_t id : *list) w.Off16(id);
  }
  w.U16(substitutes.size());
  for (uint16_t g : substitutes) w.U16(g);
  return W.Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

// This switch has no case 7; CommonHeader receives kGsubExtension.
uint32_t GsubSubtable(TLayoutRewriter& W, uint16_t Type, size_t Pos) {
  switch (Type) {
    case 1: return SingleSubst(W, Pos);
    case 2: return SetsPerGlyph(W, Pos, [&](size_t S) { return GlyphList(W, S, true); });
    case 3: return SetsPerGlyph(W, Pos, [&](size_t S) { return GlyphList(W, S, false); });
    case 4: return SetsPerGlyph(W, Pos, [&](size_t S) { return LigatureSet(W, S); });
    case 5: return W.ContextSubtable(Pos, false);
    case 6: return W.ContextSubtable(Pos, true);
    case 8: return ReverseChainSingleSubst(W, Pos);
  }
  W.R.Fail("lookup type " + std::to_string(Type) + " is unknown");
}

}  // namespace

uint32_t RewriteGSUB(TLayoutRewriter& W) { return W.CommonHeader(kGsubExtension, GsubSubtable); }

}  // namespace tsy
