// JSTF: justification per script and language. Its glyphs are the extender
// glyphs and those inside its own GPOS lookups; the lists of GSUB and GPOS
// lookup indices are copied, since lookups keep their indices.
#include <algorithm>

#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

// Extenders that map to deleted glyphs are dropped.
uint32_t ExtenderGlyphs(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const uint16_t n = W.CountedArray(Pos, 2, "the extender glyphs");
  std::vector<uint16_t> glyphs;
  for (uint32_t i = 0; i < n; ++i)
    if (const int32_t g = W.NewAt(Pos + 2 + 2 * i); g != TGlyphMap::kDeleted) glyphs.push_back(uint16_t(g));
  std::sort(glyphs.begin(), glyphs.end());  // the list is kept in increasing order
  // Two old extenders that map to one new glyph would otherwise appear twice.
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  TObjectWriter w;
  w.U16(glyphs.size());
  for (uint16_t g : glyphs) w.U16(g);
  return W.Graph.Add(std::move(w));
}

uint32_t LookupIndices(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // Copied unchanged as 2-byte entries.
  return W.CopiedArray(Pos, 2, "a justification lookup list");
}

uint32_t JstfMax(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  TObjectWriter w;
  // Each offset names a lookup, which is rewritten with extension type 9 and the GPOS subtable
  // rewriter.
  W.OffsetArray(w, Pos, Pos, "a justification maximum", [&](size_t P) { return W.Lookup(P, 9, RewriteGposSubtable); });
  return W.Graph.Add(std::move(w));
}

uint32_t JstfPriority(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::JstfPriority, Pos, 0, [&] {
    // Shrinkage: four lookup lists and a maximum; then extension the same.
    TObjectWriter w;
    // Ten offsets: i = 4 and i = 9 are the two maxima, and the other eight are lookup-index lists.
    for (size_t i = 0; i < 10; ++i) {
      const size_t target = W.R.Offset16(Pos, Pos + 2 * i);
      w.Off16(i % 5 == 4 ? JstfMax(W, target) : LookupIndices(W, target));
    }
    return W.Graph.Add(std::move(w));
  });
}

uint32_t JstfLangSys(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::JstfLangSys, Pos, 0, [&] {
    TObjectWriter w;
    W.OffsetArray(w, Pos, Pos, "a justification language system", [&](size_t P) { return JstfPriority(W, P); });
    return W.Graph.Add(std::move(w));
  });
}

uint32_t JstfScript(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::JstfScript, Pos, 0, [&] {
    const TLayoutReader& R = W.R;
    TObjectWriter w;
    // The extender offset is at Pos, the default language system at Pos + 2, and the tagged
    // records begin at Pos + 4.
    w.Off16(ExtenderGlyphs(W, R.Offset16(Pos, Pos)));
    w.Off16(JstfLangSys(W, R.Offset16(Pos, Pos + 2)));
    W.TaggedOffsetArray(w, Pos, Pos + 4, 1, "a justification script", "a language tag",
                        [&](size_t P) { return JstfLangSys(W, P); });
    return W.Graph.Add(std::move(w));
  });
}

}  // namespace

uint32_t RewriteJSTF(TLayoutRewriter& W) {
  const TLayoutReader& R = W.R;
  const uint16_t major = R.U16(0), minor = R.U16(2);
  // Only version 1.0 is accepted.
  if (major != 1 || minor != 0) R.Fail("unknown version " + std::to_string(major) + "." + std::to_string(minor));
  TObjectWriter w;
  w.U16(major);
  w.U16(minor);
  W.TaggedOffsetArray(w, 0, 4, 1, "the justification script list", "a script tag",
                      [&](size_t P) { return JstfScript(W, P); });
  // Share is false, so the root is never merged with an identical object.
  return W.Graph.Add(std::move(w), TLayoutRegion::Header, false);
}

}  // namespace tsy
