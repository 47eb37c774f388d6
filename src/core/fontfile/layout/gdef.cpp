// GDEF: glyph classes, attachment points, ligature carets, mark attachment
// classes and mark glyph sets follow their glyphs; the variation store of
// version 1.3 names no glyph and is copied.
#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

std::string At(size_t Pos) { return " at byte " + std::to_string(Pos); }

// A coverage and one table per covered glyph (AttachList, LigCaretList).
uint32_t PerGlyphList(TLayoutRewriter& W, size_t Pos, const char* What, const std::function<uint32_t(size_t)>& Item) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const TLayoutReader& R = W.R;
  const std::vector<TCovered> covered = W.MapCoverage(R.Offset16(Pos, Pos));
  const uint16_t n = W.CountedArray(Pos + 2, 2, What);
  std::vector<TCovered> kept;
  std::vector<uint32_t> items;
  for (const TCovered& c : covered) {
    if (c.Index >= n) continue;
    const size_t item = R.Offset16(Pos, Pos + 4 + 2 * c.Index);
    if (item == TLayoutReader::kNull) continue;
    kept.push_back(c);
    items.push_back(Item(item));
  }
  TObjectWriter w;
  w.Off16(W.WriteCoverage(kept));
  w.U16(items.size());
  for (uint32_t id : items) w.Off16(id);
  return W.Graph.Add(std::move(w));
}

uint32_t AttachPoint(TLayoutRewriter& W, size_t Pos) {
  return W.Memo(TMemoKind::AttachPoint, Pos, 0, [&] { return W.CopiedArray(Pos, 2, "an attachment point list"); });
}

uint32_t CaretValue(TLayoutRewriter& W, size_t Pos) {
  const TLayoutReader& R = W.R;
  if (Pos == TLayoutReader::kNull) R.Fail("a caret value offset is null");
  return W.Memo(TMemoKind::CaretValue, Pos, 0, [&] {
    const uint16_t format = R.U16(Pos);
    TObjectWriter w;
    if (format == 1 || format == 2) {
      w.Raw(R.Bytes(Pos, 4, "a caret value"), 4);
    } else if (format == 3) {
      W.CopyValueWithDevice(w, Pos, "a caret value");
    } else {
      R.Fail("caret value" + At(Pos) + " has unknown format " + std::to_string(format));
    }
    return W.Graph.Add(std::move(w));
  });
}

uint32_t LigGlyph(TLayoutRewriter& W, size_t Pos) {
  return W.Memo(TMemoKind::LigGlyph, Pos, 0, [&] {
    TObjectWriter w;
    W.OffsetArray(w, Pos, Pos, "a ligature caret list", [&](size_t P) { return CaretValue(W, P); });
    return W.Graph.Add(std::move(w));
  });
}

uint32_t MarkGlyphSets(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const TLayoutReader& R = W.R;
  if (const uint16_t format = R.U16(Pos); format != 1)
    R.Fail("mark glyph sets" + At(Pos) + " have unknown format " + std::to_string(format));
  // Sets are named by index from lookups: every set stays, emptied or not.
  const uint16_t n = W.CountedArray(Pos + 2, 4, "the mark glyph sets");
  TObjectWriter w;
  w.U16(1);
  w.U16(n);
  for (uint32_t i = 0; i < n; ++i) w.Off32(W.Coverage(R.Offset32(Pos, Pos + 4 + 4 * i)));
  return W.Graph.Add(std::move(w));
}

}  // namespace

uint32_t RewriteGDEF(TLayoutRewriter& W) {
  const TLayoutReader& R = W.R;
  const uint16_t major = R.U16(0), minor = R.U16(2);
  if (major != 1 || (minor != 0 && minor != 2 && minor != 3))
    R.Fail("unknown version " + std::to_string(major) + "." + std::to_string(minor));
  TObjectWriter w;
  w.U16(major);
  w.U16(minor);
  w.Off16(W.ClassDef(R.Offset16(0, 4)));
  w.Off16(PerGlyphList(W, R.Offset16(0, 6), "the attachment list", [&](size_t P) { return AttachPoint(W, P); }));
  w.Off16(PerGlyphList(W, R.Offset16(0, 8), "the ligature caret list", [&](size_t P) { return LigGlyph(W, P); }));
  w.Off16(W.ClassDef(R.Offset16(0, 10)));
  if (minor >= 2) w.Off16(MarkGlyphSets(W, R.Offset16(0, 12)));
  if (minor >= 3) w.Off32(W.ItemVariationStore(R.Offset32(0, 14)));
  return W.Graph.Add(std::move(w), TLayoutRegion::Header, false);
}

}  // namespace tsy
