// kern subtables and tables kept as bytes: format 0 (pairs), 2 (class
// arrays) and Apple's format 3 (compact classes), under the Microsoft or the
// Apple header.
#include <algorithm>

#include "fontfile/primitives.h"
#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtables.h"

namespace tsy {
namespace {

struct THeaderShape {
  bool Apple = false;
  uint32_t HeaderSize = 6;  // where the format's own fields start
  uint16_t Format = 0;
};

THeaderShape Shape(const TRawReader& R, bool Apple) {
  THeaderShape s;
  s.Apple = Apple;
  s.HeaderSize = Apple ? 8 : 6;
  const uint16_t coverage = R.U16(4);
  s.Format = Apple ? coverage & 0xFF : coverage >> 8;
  return s;
}

// The bytes a format 0 subtable needs: its length field cannot hold more
// than 65535 and fonts with more pairs let it wrap, so the pair count decides.
uint64_t Format0Size(const TRawReader& R, const THeaderShape& S) {
  return uint64_t(S.HeaderSize) + 8 + uint64_t(R.U16(S.HeaderSize)) * 6;
}

bool DescribesBytes(const TRawReader& R, bool Apple, uint64_t Size) {
  if (!R.Has(0, Apple ? 8 : 6)) return false;
  const THeaderShape s = Shape(R, Apple);
  const uint16_t coverage = R.U16(4);
  if (Apple) {
    if ((coverage & 0x1F00) != 0 || R.U32(0) != Size) return false;
  } else {
    if (R.U16(0) != 0 || (coverage & 0xF0) != 0 || R.U16(2) != (Size & 0xFFFF)) return false;
  }
  if (s.Format == 0) return R.Has(s.HeaderSize, 2) && Format0Size(R, s) == Size;
  return s.Format == 2 || (Apple && s.Format == 3);
}

struct TPair {
  uint32_t Key;  // left << 16 | right, the order of the pair list
  uint16_t Value;
};

void RenumberFormat0(const TRawReader& R, const THeaderShape& S, const TGlyphMap& Map, TRawWriter& W) {
  const uint32_t count = R.U16(S.HeaderSize);
  const uint64_t pairsAt = uint64_t(S.HeaderSize) + 8;
  R.Need(pairsAt, uint64_t(count) * 6, "the pairs");
  std::vector<TPair> pairs;
  pairs.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t p = pairsAt + uint64_t(i) * 6;
    const int32_t left = Map.New(R.U16(p)), right = Map.New(R.U16(p + 2));
    if (left == TGlyphMap::kDeleted || right == TGlyphMap::kDeleted) continue;
    pairs.push_back({uint32_t(left) << 16 | uint32_t(right), R.U16(p + 4)});
  }
  if (!Map.KeepsOrder())
    std::stable_sort(pairs.begin(), pairs.end(), [](const TPair& a, const TPair& b) { return a.Key < b.Key; });
  const TSearchParams search = CalcSearchParams(uint32_t(pairs.size()), 6);
  W.U16(pairs.size(), "pair count");
  W.U16(search.SearchRange);
  W.U16(search.EntrySelector);
  W.U16(search.RangeShift);
  for (const TPair& p : pairs) {
    W.U32(p.Key);
    W.U16(p.Value);
  }
}

// A format 2 class table covers one contiguous range of glyphs. The new
// range spans the renumbered glyphs; a glyph inside it that the old table
// did not cover (an inserted one, or one moved in) gets Filler, the value
// of the class that kerns with nothing.
void RenumberClassTable(const TRawReader& R, uint32_t At, const TGlyphMap& Map, int64_t Shift, uint32_t Filler,
                        TRawWriter& W, const char* What) {
  const uint32_t first = R.U16(At), count = R.U16(At + 2);
  R.Need(uint64_t(At) + 4, uint64_t(count) * 2, What);
  std::vector<std::pair<int32_t, uint32_t>> entries;  // new glyph, class value
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t n = Map.New(int64_t(first) + i);
    if (n == TGlyphMap::kDeleted) continue;
    const int64_t v = int64_t(R.U16(uint64_t(At) + 4 + uint64_t(i) * 2)) + Shift;
    if (v < 0) R.Fail(std::string(What) + " points before its kerning array");
    entries.push_back({n, uint32_t(v)});
  }
  if (!Map.KeepsOrder()) std::sort(entries.begin(), entries.end());
  if (entries.empty()) {
    W.U16(0);
    W.U16(0);
    return;
  }
  const int32_t newFirst = entries.front().first, newLast = entries.back().first;
  W.U16(uint32_t(newFirst));
  W.U16(uint32_t(newLast - newFirst + 1), What);
  int32_t next = newFirst;
  for (const auto& [glyph, value] : entries) {
    for (; next < glyph; ++next) W.U16(Filler, What);
    W.U16(value, What);
    next = glyph + 1;
  }
}

void RenumberFormat2(const TRawReader& R, const THeaderShape& S, const TGlyphMap& Map, TRawWriter& W) {
  const uint32_t base = S.HeaderSize;
  const uint32_t rowWidth = R.U16(base), leftAt = R.U16(base + 2), rightAt = R.U16(base + 4), arrayAt = R.U16(base + 6);
  // The array ends after the row of the highest left class value.
  uint32_t maxLeft = arrayAt;
  {
    const uint32_t count = R.U16(leftAt + 2);
    R.Need(uint64_t(leftAt) + 4, uint64_t(count) * 2, "the left class table");
    for (uint32_t i = 0; i < count; ++i) maxLeft = std::max<uint32_t>(maxLeft, R.U16(uint64_t(leftAt) + 4 + i * 2));
  }
  const uint64_t arraySize = uint64_t(maxLeft) - arrayAt + rowWidth;
  R.Need(arrayAt, arraySize, "the kerning array");
  // New layout: format fields, left classes, right classes, array; the
  // subtable's header is already in W.
  const size_t start = W.Size() - S.HeaderSize;
  const size_t fields = W.Size();
  W.Zeros(8);
  const size_t newLeftAt = W.Size() - start;
  // Left class values are offsets of rows from the subtable's start, so they
  // move with the array, whose new place depends on the size of both class
  // tables: the left one is sized first and written again with the shift.
  TRawWriter left("kern format 2"), right("kern format 2");
  RenumberClassTable(R, leftAt, Map, 0, arrayAt, left, "left class table");
  RenumberClassTable(R, rightAt, Map, 0, 0, right, "right class table");
  const uint64_t newArrayAt = newLeftAt + left.Size() + right.Size();
  left = TRawWriter("kern format 2");
  RenumberClassTable(R, leftAt, Map, int64_t(newArrayAt) - int64_t(arrayAt), uint32_t(newArrayAt), left,
                     "left class table");
  W.Append(left.Bytes());
  const size_t newRightAt = W.Size() - start;
  W.Append(right.Bytes());
  W.Append(R.Data(arrayAt, arraySize), size_t(arraySize));
  W.PutU16(fields, rowWidth);
  W.PutU16(fields + 2, newLeftAt, "left class offset");
  W.PutU16(fields + 4, newRightAt, "right class offset");
  W.PutU16(fields + 6, newArrayAt, "kerning array offset");
}

// Apple format 3: class arrays indexed by glyph number up to glyphCount.
void RenumberFormat3(const TRawReader& R, const THeaderShape& S, const TGlyphMap& Map, TRawWriter& W) {
  const uint32_t base = S.HeaderSize;
  const uint32_t glyphCount = R.U16(base), valueCount = R.U8(base + 2), leftCount = R.U8(base + 3),
                 rightCount = R.U8(base + 4);
  const uint64_t valuesAt = uint64_t(base) + 6, leftAt = valuesAt + uint64_t(valueCount) * 2,
                 rightAt = leftAt + glyphCount, indexAt = rightAt + glyphCount;
  const uint64_t indexSize = uint64_t(leftCount) * rightCount;
  R.Need(valuesAt, indexAt + indexSize - valuesAt, "the class arrays");
  int64_t newCount = 0;
  for (uint32_t g = 0; g < glyphCount; ++g)
    if (Map.New(g) != TGlyphMap::kDeleted) newCount = std::max<int64_t>(newCount, Map.New(g) + 1);
  W.U16(uint64_t(newCount), "glyph count");
  W.Append(R.Data(base + 2, 4 + uint64_t(valueCount) * 2), 4 + size_t(valueCount) * 2);
  for (uint64_t classesAt : {leftAt, rightAt})
    for (int64_t n = 0; n < newCount; ++n) {
      const int32_t old = Map.Old(n);
      W.U8(old != TGlyphMap::kDeleted && uint32_t(old) < glyphCount ? R.U8(classesAt + uint32_t(old)) : 0);
    }
  W.Append(R.Data(indexAt, indexSize), size_t(indexSize));
}

std::vector<uint8_t> RenumberSubtable(const TRawReader& R, bool Apple, const TGlyphMap& Map) {
  const THeaderShape s = Shape(R, Apple);
  TRawWriter w(Apple ? "kern subtable (Apple)" : "kern subtable");
  w.Append(R.Data(0, s.HeaderSize), s.HeaderSize);
  switch (s.Format) {
    case 0:
      RenumberFormat0(R, s, Map, w);
      break;
    case 2:
      RenumberFormat2(R, s, Map, w);
      break;
    case 3:
      if (!Apple) R.Fail("format 3 under a Microsoft header");
      RenumberFormat3(R, s, Map, w);
      break;
    default:
      R.Fail("format " + std::to_string(s.Format) + " cannot be renumbered");
  }
  if (Apple)
    w.PutU32(0, w.Size(), "subtable length");
  else
    // Format 0 subtables with more than 10,920 pairs overflow the 16-bit
    // length; readers take the pair count then, so the length wraps as in
    // the fonts that have them.
    w.PutU16(2, s.Format == 0 ? w.Size() & 0xFFFF : w.Size(), "subtable length");
  return w.Take();
}

// The extent of the subtable at the start of R within a whole table.
uint64_t SubtableSize(const TRawReader& R, bool Apple) {
  const THeaderShape s = Shape(R, Apple);
  if (!Apple && s.Format == 0) return Format0Size(R, s);
  const uint64_t length = Apple ? R.U32(0) : R.U16(2);
  if (length < s.HeaderSize) R.Fail("a subtable length shorter than its header");
  return length;
}

}  // namespace

std::vector<uint8_t> RenumberKernSubtable(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map, TKernHeader Header) {
  if (LeavesTablesAlone(Map)) return Bytes;
  const TRawReader r(Bytes, "kern subtable");
  bool apple = Header == TKernHeader::Apple;
  if (Header == TKernHeader::Detect) {
    if (DescribesBytes(r, false, Bytes.size()))
      apple = false;
    else if (DescribesBytes(r, true, Bytes.size()))
      apple = true;
    else
      r.Fail("neither a Microsoft nor an Apple subtable header fits its bytes");
  }
  return RenumberSubtable(r, apple, Map);
}

std::vector<uint8_t> RenumberKernTable(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map)) return Bytes;
  const TRawReader r(Bytes, "kern");
  const bool apple = r.U16(0) == 1;
  if (apple && r.U32(0) != 0x00010000) r.Fail("unknown version");
  if (!apple && r.U16(0) != 0) r.Fail("unknown version");
  const uint32_t count = apple ? r.U32(4) : r.U16(2);
  uint64_t at = apple ? 8 : 4;
  TRawWriter w("kern");
  w.Append(r.Data(0, at), size_t(at));
  for (uint32_t i = 0; i < count; ++i) {
    const TRawReader rest = r.Sub(at, "subtable " + std::to_string(i));
    const uint64_t size = SubtableSize(rest, apple);
    w.Append(RenumberSubtable(rest.Sub(0, size, ""), apple, Map));
    at += size;
  }
  return w.Take();
}

}  // namespace tsy
