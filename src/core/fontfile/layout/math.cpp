// MATH: constants copied; italic corrections, accent attachments, kerning and
// glyph variants follow their glyphs. A variant or an assembly part that was
// deleted takes its record (or the whole assembly) with it.
#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

// Count value records (a value and a device offset counted from Holder).
void CopyMathValues(TLayoutRewriter& W, TObjectWriter& Out, size_t Holder, size_t Pos, size_t Count) {
  // Checks that all Count four-byte records fit before reading any. Each record is a 16-bit value,
  // copied as it stands, and a 16-bit offset from Holder to a device table, which Device rewrites.
  W.R.NeedArray(Pos, Count, 4, "math value records");
  // One unit of work per record, so a hostile count fails against the rewriter's budget.
  W.Work(Count);
  for (size_t i = 0; i < Count; ++i) {
    Out.U16(W.R.U16(Pos + 4 * i));
    Out.Off16(W.Device(W.R.Offset16(Holder, Pos + 4 * i + 2)));
  }
}

uint32_t MathConstants(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // The constants table is 8 leading bytes, then 51 value records of 4 bytes, then 2 more bytes;
  // the last field starts at Pos + 8 + 204 = Pos + 212.
  constexpr size_t kValueRecords = 51;
  TObjectWriter w;
  w.Raw(W.R.Bytes(Pos, 8, "the math constants"), 8);
  CopyMathValues(W, w, Pos, Pos + 8, kValueRecords);
  w.Raw(W.R.Bytes(Pos + 8 + 4 * kValueRecords, 2, "the math constants"), 2);
  return W.Graph.Add(std::move(w));
}

// The glyphs of the coverage at Pos that keep their record in the counted
// array of Size-byte records after it (a record past the count names none).
std::vector<TCovered> CoveredRecords(TLayoutRewriter& W, size_t Pos, size_t Size, const char* What) {
  // The coverage offset is the first field, counted from the table itself; MapCoverage gives new
  // glyphs in order, deleted ones dropped, each with its old coverage index.
  const std::vector<TCovered> covered = W.MapCoverage(W.R.Offset16(Pos, Pos));
  const uint16_t n = W.CountedArray(Pos + 2, Size, What);
  std::vector<TCovered> kept;
  // A coverage index at or past the record count has no record. With count 3 and indices 0 to 4,
  // only the glyphs of indices 0, 1 and 2 stay.
  for (const TCovered& c : covered)
    if (c.Index < n) kept.push_back(c);
  return kept;
}

// Italic corrections and top accent attachments: a coverage and a value
// record per covered glyph.
uint32_t ValuePerGlyph(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const std::vector<TCovered> kept = CoveredRecords(W, Pos, 4, "math values per glyph");
  TObjectWriter w;
  w.Off16(W.WriteCoverage(kept));
  w.U16(kept.size());
  // Records are written in the order of kept, which is also the order of the new coverage, so the
  // i-th record matches the i-th covered glyph. Device offsets still count from the old table at
  // Pos.
  for (const TCovered& c : kept) CopyMathValues(W, w, Pos, Pos + 4 + 4 * c.Index, 1);
  return W.Graph.Add(std::move(w));
}

uint32_t MathKern(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // Memoized, so a kern table shared by several corners or glyphs is rewritten once and shared
  // again.
  return W.Memo(TMemoKind::MathKern, Pos, 0, [&] {
    const uint16_t heights = W.R.U16(Pos);
    TObjectWriter w;
    w.U16(heights);
    // With heights correction heights there are heights + 1 kern values, so 2 * heights + 1
    // records follow the count; heights 2 gives 5.
    CopyMathValues(W, w, Pos, Pos + 2, 2 * size_t(heights) + 1);
    return W.Graph.Add(std::move(w));
  });
}

uint32_t MathKernInfo(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // Each 8-byte record holds four offsets, one per corner, counted from the kern info table.
  const std::vector<TCovered> kept = CoveredRecords(W, Pos, 8, "the math kern info");
  TObjectWriter w;
  w.Off16(W.WriteCoverage(kept));
  w.U16(kept.size());
  for (const TCovered& c : kept)
    for (size_t corner = 0; corner < 4; ++corner) w.Off16(MathKern(W, W.R.Offset16(Pos, Pos + 4 + 8 * c.Index + 2 * corner)));
  return W.Graph.Add(std::move(w));
}

uint32_t MathGlyphInfo(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const TLayoutReader& R = W.R;
  TObjectWriter w;
  w.Off16(ValuePerGlyph(W, R.Offset16(Pos, Pos)));
  w.Off16(ValuePerGlyph(W, R.Offset16(Pos, Pos + 2)));
  const size_t extended = R.Offset16(Pos, Pos + 4);
  // The extended shape coverage has no records, so it is rewritten as a plain glyph set; a null
  // offset stays null.
  w.Off16(extended == TLayoutReader::kNull ? kNoObject : W.Coverage(extended));
  w.Off16(MathKernInfo(W, R.Offset16(Pos, Pos + 6)));
  return W.Graph.Add(std::move(w));
}

uint32_t GlyphAssembly(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::MathAssembly, Pos, 0, [&]() -> uint32_t {
    TObjectWriter w;
    // The leading value record's device offset counts from the assembly itself.
    CopyMathValues(W, w, Pos, Pos, 1);
    const uint16_t parts = W.CountedArray(Pos + 4, 10, "a glyph assembly");
    w.U16(parts);
    for (uint32_t i = 0; i < parts; ++i) {
      const size_t p = Pos + 6 + 10 * i;
      const int32_t g = W.NewAt(p);
      // This answer is memoized, so every construction sharing this assembly loses it as well.
      if (g == TGlyphMap::kDeleted) return kNoObject;  // an assembly needs all its parts
      w.U16(uint16_t(g));
      // The 8 bytes after each part's glyph hold no glyphs and are copied unchanged.
      w.Raw(W.R.Bytes(p + 2, 8, "a glyph part"), 8);
    }
    return W.Graph.Add(std::move(w));
  });
}

uint32_t GlyphConstruction(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::MathConstruction, Pos, 0, [&]() -> uint32_t {
    const uint32_t assembly = GlyphAssembly(W, W.R.Offset16(Pos, Pos));
    const uint16_t n = W.CountedArray(Pos + 2, 4, "a glyph construction");
    TObjectWriter variants;
    size_t kept = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const size_t v = Pos + 4 + 4 * i;
      const int32_t g = W.NewAt(v);
      if (g == TGlyphMap::kDeleted) continue;
      variants.U16(uint16_t(g));
      // The second field of a variant record holds no glyph and is copied unchanged.
      variants.U16(W.R.U16(v + 2));
      ++kept;
    }
    // A construction goes only when it had variants, all of them went, and no assembly is left.
    // With n 2, both deleted and a null assembly, it goes; with n 0 it stays.
    if (kept == 0 && assembly == kNoObject && n != 0) return kNoObject;
    TObjectWriter w;
    w.Off16(assembly);
    w.U16(kept);
    // Variants are gathered in a separate writer because their count must come before them and is
    // known only after the loop.
    const TLayoutObject records = variants.Take();
    w.Raw(records.Bytes.data(), records.Bytes.size());
    return W.Graph.Add(std::move(w));
  });
}

uint32_t MathVariants(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const TLayoutReader& R = W.R;
  // The first field is copied as it stands; two coverage offsets sit at Pos + 2 and Pos + 4, the
  // counts at Pos + 6 and Pos + 8, then the construction offsets, vertical first.
  const uint16_t vertCount = R.U16(Pos + 6), horizCount = R.U16(Pos + 8);
  R.NeedArray(Pos + 10, size_t(vertCount) + horizCount, 2, "the math variants");
  // The vertical constructions, then the horizontal ones, each list tied to
  // its coverage.
  std::vector<TCovered> kept[2];
  std::vector<uint32_t> constructions[2];
  for (int axis = 0; axis < 2; ++axis) {
    const size_t coverage = R.Offset16(Pos, Pos + 2 + 2 * axis);
    if (coverage == TLayoutReader::kNull) continue;
    // With vertCount 3, the horizontal offsets start at Pos + 16.
    const size_t first = Pos + 10 + (axis == 0 ? 0 : 2 * size_t(vertCount));
    const uint16_t n = axis == 0 ? vertCount : horizCount;
    for (const TCovered& c : W.MapCoverage(coverage)) {
      if (c.Index >= n) continue;
      const uint32_t id = GlyphConstruction(W, R.Offset16(Pos, first + 2 * c.Index));
      if (id == kNoObject) continue;
      // kept and constructions grow together, so the new coverage index i still names the i-th
      // construction offset.
      kept[axis].push_back(c);
      constructions[axis].push_back(id);
    }
  }
  TObjectWriter w;
  w.U16(R.U16(Pos));
  for (int axis = 0; axis < 2; ++axis)
    w.Off16(R.Offset16(Pos, Pos + 2 + 2 * axis) == TLayoutReader::kNull ? kNoObject : W.WriteCoverage(kept[axis]));
  w.U16(constructions[0].size());
  w.U16(constructions[1].size());
  for (int axis = 0; axis < 2; ++axis)
    for (uint32_t id : constructions[axis]) w.Off16(id);
  return W.Graph.Add(std::move(w));
}

}  // namespace

uint32_t RewriteMATH(TLayoutRewriter& W) {
  const TLayoutReader& R = W.R;
  // Only major version 1 is accepted; the minor version is copied as it stands.
  if (R.U16(0) != 1) R.Fail("unknown version " + std::to_string(R.U16(0)) + "." + std::to_string(R.U16(2)));
  TObjectWriter w;
  w.U16(R.U16(0));
  w.U16(R.U16(2));
  w.Off16(MathConstants(W, R.Offset16(0, 4)));
  w.Off16(MathGlyphInfo(W, R.Offset16(0, 6)));
  w.Off16(MathVariants(W, R.Offset16(0, 8)));
  return W.Graph.Add(std::move(w), TLayoutRegion::Header, false);
}

}  // namespace tsy
