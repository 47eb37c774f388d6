// GPOS: positioning records follow their glyphs through the coverage tables;
// values, anchors and device tables carry no glyph numbers and are copied.
#include <algorithm>

#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

constexpr uint16_t kGposExtension = 9;

std::string At(size_t Pos) { return " at byte " + std::to_string(Pos); }

// Both formats keep only the covered glyphs that survive the mapping. Format 1 has one value
// record for every covered glyph, so that record is copied once. Format 2 has one record per
// coverage index, so its records are copied in the order of the new coverage.
uint32_t SinglePos(TLayoutRewriter& W, size_t Pos) {
  const TLayoutReader& R = W.R;
  const uint16_t format = R.U16(Pos), valueFormat = R.U16(Pos + 4);
  W.CheckValueFormat(valueFormat);
  const size_t size = TLayoutRewriter::ValueRecordSize(valueFormat);
  // Each entry pairs a glyph's new number with its old coverage index, and the old index is what
  // selects its record in the source table.
  std::vector<TCovered> covered = W.MapCoverage(R.Offset16(Pos, Pos + 2));
  TObjectWriter w;
  w.U16(format);
  if (format == 1) {
    w.Off16(W.WriteCoverage(covered));
    w.U16(valueFormat);
    W.CopyValueRecord(w, Pos, Pos + 6, valueFormat);
  } else if (format == 2) {
    // The record for old index i starts at Pos + 8 + size * i. If size is 4, index 3 starts at Pos
    // + 20.
    const uint16_t n = W.CountedArray(Pos + 6, size, "a single positioning");
    // A covered glyph without a record leaves the coverage.
    std::erase_if(covered, [&](const TCovered& c) { return c.Index >= n; });
    w.Off16(W.WriteCoverage(covered));
    w.U16(valueFormat);
    // The count equals the length of the kept coverage, so output record k belongs to coverage
    // index k.
    w.U16(covered.size());
    for (const TCovered& c : covered) W.CopyValueRecord(w, Pos, Pos + 8 + size * c.Index, valueFormat);
  } else {
    R.Fail("single positioning" + At(Pos) + " has unknown format " + std::to_string(format));
  }
  // Registering it as a subtable makes Place take its children smallest first, and lets the packer
  // split it when its offsets overflow.
  return W.Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

// The pairs starting with one glyph, sorted again by the new second glyph.
uint32_t PairSet(TLayoutRewriter& W, size_t Pos, uint16_t Format1, uint16_t Format2) {
  // A null offset means there is no set, so PairPos drops that first glyph.
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // The same bytes read with other value formats give other records, so both formats enter the
  // key: Format1 in the low byte and Format2 in the next byte.
  return W.Memo(TMemoKind::PairSet, Pos, uint32_t(Format1 & 0xFF) | uint32_t(Format2 & 0xFF) << 8, [&]() -> uint32_t {
    const size_t s1 = TLayoutRewriter::ValueRecordSize(Format1), s2 = TLayoutRewriter::ValueRecordSize(Format2);
    // Each record is a 2-byte second glyph followed by two value records. With s1 = 4 and s2 = 0
    // it is 6 bytes.
    const size_t record = 2 + s1 + s2;
    const uint16_t n = W.CountedArray(Pos, record, "a pair set");
    std::vector<TCovered> seconds;
    for (uint32_t i = 0; i < n; ++i)
      if (const int32_t g = W.NewAt(Pos + 2 + record * i); g != TGlyphMap::kDeleted) seconds.push_back({uint16_t(g), i});
    // The stable sort keeps the source order among equal new glyphs. If two old seconds map to one
    // new glyph, unique then keeps the earlier record.
    std::stable_sort(seconds.begin(), seconds.end(), [](auto& a, auto& b) { return a.Glyph < b.Glyph; });
    seconds.erase(std::unique(seconds.begin(), seconds.end(), [](auto& a, auto& b) { return a.Glyph == b.Glyph; }),
                  seconds.end());
    // An empty set makes PairPos remove its first glyph from the coverage.
    if (seconds.empty()) return kNoObject;
    TObjectWriter w;
    w.U16(seconds.size());
    for (const TCovered& s : seconds) {
      // s.Index is the record's position in the source set, not in the output.
      const size_t r = Pos + 2 + record * s.Index;
      w.U16(s.Glyph);
      W.CopyValueRecord(w, Pos, r + 2, Format1);
      W.CopyValueRecord(w, Pos, r + 2 + s1, Format2);
    }
    return W.Graph.Add(std::move(w));
  });
}

uint32_t PairPos(TLayoutRewriter& W, size_t Pos) {
  const TLayoutReader& R = W.R;
  const uint16_t format = R.U16(Pos), format1 = R.U16(Pos + 4), format2 = R.U16(Pos + 6);
  W.CheckValueFormat(format1);
  W.CheckValueFormat(format2);
  TObjectWriter w;
  w.U16(format);
  if (format == 1) {
    const std::vector<TCovered> covered = W.MapCoverage(R.Offset16(Pos, Pos + 2));
    // The pair-set offsets start at Pos + 10, one per coverage index.
    const uint16_t n = W.CountedArray(Pos + 8, 2, "a pair positioning");
    std::vector<TCovered> kept;
    std::vector<uint32_t> sets;
    for (const TCovered& c : covered) {
      if (c.Index >= n) continue;
      const uint32_t set = PairSet(W, R.Offset16(Pos, Pos + 10 + 2 * c.Index), format1, format2);
      if (set == kNoObject) continue;
      kept.push_back(c);
      sets.push_back(set);
    }
    // The coverage is built from kept alone, so kept[k] and sets[k] stay aligned.
    w.Off16(W.WriteCoverage(kept));
    w.U16(format1);
    w.U16(format2);
    w.U16(sets.size());
    for (uint32_t s : sets) w.Off16(s);
  } else if (format == 2) {
    // Classes: the class definitions change, the class-pair matrix not.
    w.Off16(W.Coverage(R.Offset16(Pos, Pos + 2)));
    w.U16(format1);
    w.U16(format2);
    w.Off16(W.ClassDef(R.Offset16(Pos, Pos + 8)));
    w.Off16(W.ClassDef(R.Offset16(Pos, Pos + 10)));
    // The matrix has count1 rows by count2 cells of s1 + s2 bytes each, starting at Pos + 16. With
    // count1 = 3, count2 = 4, s1 = 2 and s2 = 0 it has 12 cells and ends at Pos + 40.
    const uint16_t count1 = R.U16(Pos + 12), count2 = R.U16(Pos + 14);
    const size_t s1 = TLayoutRewriter::ValueRecordSize(format1), s2 = TLayoutRewriter::ValueRecordSize(format2);
    // The product is taken in size_t because it can reach 65535 * 65535, far past 16 bits.
    const size_t records = size_t(count1) * count2;
    // The bounds of the whole matrix are checked before any cell is read.
    R.NeedArray(Pos + 16, records, s1 + s2, "a class pair matrix");
    W.Work(records);
    w.U16(count1);
    w.U16(count2);
    for (size_t i = 0; i < records; ++i) {
      const size_t r = Pos + 16 + (s1 + s2) * i;
      W.CopyValueRecord(w, Pos, r, format1);
      W.CopyValueRecord(w, Pos, r + s1, format2);
    }
  } else {
    R.Fail("pair positioning" + At(Pos) + " has unknown format " + std::to_string(format));
  }
  return W.Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

// There is one 4-byte record per coverage index: an entry anchor offset, then an exit anchor
// offset, starting at Pos + 6.
uint32_t CursivePos(TLayoutRewriter& W, size_t Pos) {
  const TLayoutReader& R = W.R;
  if (const uint16_t format = R.U16(Pos); format != 1)
    R.Fail("cursive positioning" + At(Pos) + " has unknown format " + std::to_string(format));
  const std::vector<TCovered> covered = W.MapCoverage(R.Offset16(Pos, Pos + 2));
  const uint16_t n = W.CountedArray(Pos + 4, 4, "a cursive positioning");
  std::vector<TCovered> kept;
  for (const TCovered& c : covered)
    if (c.Index < n) kept.push_back(c);
  TObjectWriter w;
  w.U16(1);
  w.Off16(W.WriteCoverage(kept));
  w.U16(kept.size());
  for (const TCovered& c : kept) {
    const size_t r = Pos + 6 + 4 * c.Index;
    w.Off16(W.Anchor(R.Offset16(Pos, r)));
    w.Off16(W.Anchor(R.Offset16(Pos, r + 2)));
  }
  return W.Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

// A mark array restricted to the kept marks, in their new order.
uint32_t MarkArray(TLayoutRewriter& W, size_t Pos, const std::vector<TCovered>& Marks, uint16_t ClassCount) {
  const TLayoutReader& R = W.R;
  if (Pos == TLayoutReader::kNull) R.Fail("a mark array offset is null");
  W.CountedArray(Pos, 4, "a mark array");
  TObjectWriter w;
  w.U16(Marks.size());
  for (const TCovered& m : Marks) {
    const size_t r = Pos + 2 + 4 * m.Index;
    const uint16_t cls = R.U16(r);
    // The class selects a column of each base row, which has ClassCount anchors, so a class at or
    // above ClassCount cannot be rewritten and fails.
    if (cls >= ClassCount) R.Fail("mark record" + At(r) + " names class " + std::to_string(cls) + " of " + std::to_string(ClassCount));
    w.U16(cls);
    w.Off16(W.Anchor(R.Offset16(Pos, r + 2)));
  }
  return W.Graph.Add(std::move(w));
}

// Keeps the covered entries that have a record of the array at Pos.
std::vector<TCovered> WithRecords(TLayoutRewriter& W, const std::vector<TCovered>& Covered, size_t Pos, size_t Size,
                                  const char* What) {
  // A null array here is an error rather than an empty result, because the attachment subtable
  // needs both arrays.
  if (Pos == TLayoutReader::kNull) W.R.Fail(std::string("the offset of ") + What + " is null");
  const uint16_t n = W.CountedArray(Pos, Size, What);
  std::vector<TCovered> kept;
  for (const TCovered& c : Covered)
    if (c.Index < n) kept.push_back(c);
  return kept;
}

// Anchors of each base (or second mark) per mark class; the array follows
// its coverage.
uint32_t AnchorMatrix(TLayoutRewriter& W, size_t Pos, const std::vector<TCovered>& Rows, uint16_t ClassCount) {
  TObjectWriter w;
  w.U16(Rows.size());
  // Rows are written in the order of the new coverage, matching the base coverage written by
  // MarkAttachment.
  for (const TCovered& row : Rows)
    for (uint32_t c = 0; c < ClassCount; ++c)
      w.Off16(W.Anchor(W.R.Offset16(Pos, Pos + 2 + 2 * (size_t(row.Index) * ClassCount + c))));
  return W.Graph.Add(std::move(w));
}

// The component rows carry no glyph numbers, so the whole attachment is copied. The memo key
// includes ClassCount because that sets the row width.
uint32_t LigatureAttach(TLayoutRewriter& W, size_t Pos, uint16_t ClassCount) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::LigatureAttach, Pos, ClassCount, [&] {
    // Each component row holds ClassCount 2-byte anchor offsets.
    const uint16_t components = W.CountedArray(Pos, 2 * size_t(ClassCount), "a ligature attachment");
    TObjectWriter w;
    w.U16(components);
    for (size_t i = 0; i < size_t(components) * ClassCount; ++i)
      w.Off16(W.Anchor(W.R.Offset16(Pos, Pos + 2 + 2 * i)));
    return W.Graph.Add(std::move(w));
  });
}

// Mark-to-base (4), mark-to-ligature (5) and mark-to-mark (6): the same
// header, then base, ligature or second-mark anchors.
uint32_t MarkAttachment(TLayoutRewriter& W, uint16_t Type, size_t Pos) {
  const TLayoutReader& R = W.R;
  if (const uint16_t format = R.U16(Pos); format != 1)
    R.Fail("mark attachment" + At(Pos) + " has unknown format " + std::to_string(format));
  // The class count sits at Pos + 6, and the mark and base array offsets sit at Pos + 8 and Pos +
  // 10.
  const uint16_t classCount = R.U16(Pos + 6);
  const size_t markArray = R.Offset16(Pos, Pos + 8), baseArray = R.Offset16(Pos, Pos + 10);
  const std::vector<TCovered> marks =
      WithRecords(W, W.MapCoverage(R.Offset16(Pos, Pos + 2)), markArray, 4, "a mark array");
  // For mark-to-ligature each base record is one 2-byte offset to a ligature attachment. Otherwise
  // it is classCount anchor offsets, for example 6 bytes when classCount is 3.
  const size_t rowSize = Type == 5 ? 2 : 2 * size_t(classCount);
  const std::vector<TCovered> bases =
      WithRecords(W, W.MapCoverage(R.Offset16(Pos, Pos + 4)), baseArray, rowSize, "a base array");
  uint32_t second;
  if (Type == 5) {
    TObjectWriter l;
    l.U16(bases.size());
    for (const TCovered& b : bases) l.Off16(LigatureAttach(W, R.Offset16(baseArray, baseArray + 2 + 2 * b.Index), classCount));
    second = W.Graph.Add(std::move(l));
  } else {
    second = AnchorMatrix(W, baseArray, bases, classCount);
  }
  TObjectWriter w;
  w.U16(1);
  // Both coverages come from the filtered lists, so they match the order of MarkArray and of the
  // second array.
  w.Off16(W.WriteCoverage(marks));
  w.Off16(W.WriteCoverage(bases));
  w.U16(classCount);
  w.Off16(MarkArray(W, markArray, marks, classCount));
  w.Off16(second);
  return W.Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

}  // namespace

// JSTF also calls this for its own GPOS lookups. The flag given to ContextSubtable is true only
// for type 8.
uint32_t RewriteGposSubtable(TLayoutRewriter& W, uint16_t Type, size_t Pos) {
  switch (Type) {
    case 1: return SinglePos(W, Pos);
    case 2: return PairPos(W, Pos);
    case 3: return CursivePos(W, Pos);
    case 4:
    case 5:
    case 6: return MarkAttachment(W, Type, Pos);
    case 7: return W.ContextSubtable(Pos, false);
    case 8: return W.ContextSubtable(Pos, true);
  }
  // A type outside 1 to 8 fails.
  W.R.Fail("lookup type " + std::to_string(Type) + " is unknown");
}

// kGposExtension is handed to CommonHeader with the subtable rewriter.
uint32_t RewriteGPOS(TLayoutRewriter& W) { return W.CommonHeader(kGposExtension, RewriteGposSubtable); }

}  // namespace tsy
