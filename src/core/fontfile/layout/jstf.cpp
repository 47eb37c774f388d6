// JSTF: justification per script and language. Its glyphs are the extender
// glyphs and those inside its own GPOS lookups; the lists of GSUB and GPOS
// lookup indices are copied, since lookups keep their indices.
#include <algorithm>

#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

uint32_t ExtenderGlyphs(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const uint16_t n = W.CountedArray(Pos, 2, "the extender glyphs");
  std::vector<uint16_t> glyphs;
  for (uint32_t i = 0; i < n; ++i)
    if (const int32_t g = W.NewAt(Pos + 2 + 2 * i); g != TGlyphMap::kDeleted) glyphs.push_back(uint16_t(g));
  std::sort(glyphs.begin(), glyphs.end());  // the list is kept in increasing order
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  TObjectWriter w;
  w.U16(glyphs.size());
  for (uint16_t g : glyphs) w.U16(g);
  return W.Graph.Add(std::move(w));
}

uint32_t LookupIndices(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const uint16_t n = W.CountedArray(Pos, 2, "a justification lookup list");
  TObjectWriter w;
  w.Raw(W.R.Bytes(Pos, 2 + 2 * size_t(n), "a justification lookup list"), 2 + 2 * size_t(n));
  return W.Graph.Add(std::move(w));
}

uint32_t JstfMax(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const uint16_t n = W.CountedArray(Pos, 2, "a justification maximum");
  TObjectWriter w;
  w.U16(n);
  for (uint32_t i = 0; i < n; ++i) w.Off16(W.Lookup(W.R.Offset16(Pos, Pos + 2 + 2 * i), 9, RewriteGposSubtable));
  return W.Graph.Add(std::move(w));
}

uint32_t JstfPriority(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::JstfPriority, Pos, 0, [&] {
    // Shrinkage: four lookup lists and a maximum; then extension the same.
    TObjectWriter w;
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
    const uint16_t n = W.CountedArray(Pos, 2, "a justification language system");
    TObjectWriter w;
    w.U16(n);
    for (uint32_t i = 0; i < n; ++i) w.Off16(JstfPriority(W, W.R.Offset16(Pos, Pos + 2 + 2 * i)));
    return W.Graph.Add(std::move(w));
  });
}

uint32_t JstfScript(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::JstfScript, Pos, 0, [&] {
    const TLayoutReader& R = W.R;
    TObjectWriter w;
    w.Off16(ExtenderGlyphs(W, R.Offset16(Pos, Pos)));
    w.Off16(JstfLangSys(W, R.Offset16(Pos, Pos + 2)));
    const uint16_t n = W.CountedArray(Pos + 4, 6, "a justification script");
    w.U16(n);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t r = Pos + 6 + 6 * i;
      w.Raw(R.Bytes(r, 4, "a language tag"), 4);
      w.Off16(JstfLangSys(W, R.Offset16(Pos, r + 4)));
    }
    return W.Graph.Add(std::move(w));
  });
}

}  // namespace

uint32_t RewriteJSTF(TLayoutRewriter& W) {
  const TLayoutReader& R = W.R;
  const uint16_t major = R.U16(0), minor = R.U16(2);
  if (major != 1 || minor != 0) R.Fail("unknown version " + std::to_string(major) + "." + std::to_string(minor));
  const uint16_t n = W.CountedArray(4, 6, "the justification script list");
  TObjectWriter w;
  w.U16(major);
  w.U16(minor);
  w.U16(n);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t r = 6 + 6 * i;
    w.Raw(R.Bytes(r, 4, "a script tag"), 4);
    w.Off16(JstfScript(W, R.Offset16(0, r + 4)));
  }
  return W.Graph.Add(std::move(w), TLayoutRegion::Header, false);
}

}  // namespace tsy
