// cmap subtables the cmap model keeps as bytes: formats 8 and 13 (groups),
// 10 (a trimmed array) and 14 (Unicode variation sequences).
#include <map>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtables.h"

namespace tsy {
namespace {

// A hostile group can claim four billion characters; every character costs a
// step, so the walk has a budget above the 1,114,112 code points any real
// subtable can map.
constexpr uint64_t kCharacterBudget = uint64_t(1) << 21;

struct TGroup {
  uint32_t Start, End, Glyph;
};

// Format 8: each group maps a run of characters to a run of glyphs, which a
// renumbering can break; the pieces become groups of their own, and pieces
// that meet again (the inverse map) join into one.
std::vector<TGroup> RenumberSequentialGroups(const TRawReader& R, uint64_t At, uint32_t Count, const TGlyphMap& Map) {
  R.Need(At, uint64_t(Count) * 12, "the groups");
  std::vector<TGroup> out;
  uint64_t budget = kCharacterBudget;
  for (uint32_t i = 0; i < Count; ++i) {
    const uint64_t p = At + uint64_t(i) * 12;
    const uint32_t start = R.U32(p), end = R.U32(p + 4), glyph = R.U32(p + 8);
    if (end < start) R.Fail("group " + std::to_string(i) + " ends before it starts");
    // Past the old glyph count every glyph of the group points nowhere.
    const uint64_t last =
        std::min<uint64_t>(end, uint64_t(start) + (glyph < Map.OldCount() ? Map.OldCount() - glyph : 0));
    for (uint64_t c = start; c <= last && c <= end; ++c) {
      if (budget-- == 0) R.Fail("more mappings than any font has");
      const int32_t n = Map.New(int64_t(glyph) + int64_t(c - start));
      if (n == TGlyphMap::kDeleted) continue;
      if (!out.empty() && uint64_t(out.back().End) + 1 == c &&
          uint64_t(out.back().Glyph) + (out.back().End - out.back().Start) + 1 == uint64_t(n))
        out.back().End = uint32_t(c);
      else
        out.push_back({uint32_t(c), uint32_t(c), uint32_t(n)});
    }
  }
  return out;
}

std::vector<uint8_t> RenumberFormat8(const TRawReader& R, const TGlyphMap& Map) {
  const uint32_t count = R.U32(12 + 8192);
  const std::vector<TGroup> groups = RenumberSequentialGroups(R, 16 + 8192, count, Map);
  TRawWriter w("cmap format 8");
  w.Append(R.Data(0, 12 + 8192), 12 + 8192);
  w.U32(groups.size());
  for (const TGroup& g : groups) {
    w.U32(g.Start);
    w.U32(g.End);
    w.U32(g.Glyph);
  }
  w.PutU32(4, w.Size(), "length");
  return w.Take();
}

// Format 10: one glyph per character of a range; a deleted glyph becomes the
// missing glyph 0, as an unmapped character of the range reads.
std::vector<uint8_t> RenumberFormat10(const TRawReader& R, const TGlyphMap& Map) {
  const uint32_t count = R.U32(16);
  R.Need(20, uint64_t(count) * 2, "the glyph array");
  std::vector<uint8_t> out = R.Bytes(0, 20 + uint64_t(count) * 2);
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t old = R.U16(20 + uint64_t(i) * 2);
    const int32_t n = old == 0 ? 0 : Map.New(old);
    PatchU16(out, 20 + size_t(i) * 2, n == TGlyphMap::kDeleted ? 0 : uint16_t(n));
  }
  TRawWriter w("cmap format 10");
  w.Bytes() = std::move(out);
  w.PutU32(4, w.Size(), "length");
  return w.Take();
}

// Format 13: every character of a group maps to the one glyph; a group of a
// deleted glyph goes.
std::vector<uint8_t> RenumberFormat13(const TRawReader& R, const TGlyphMap& Map) {
  const uint32_t count = R.U32(12);
  R.Need(16, uint64_t(count) * 12, "the groups");
  TRawWriter w("cmap format 13");
  w.Append(R.Data(0, 12), 12);
  w.U32(0);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t p = 16 + uint64_t(i) * 12;
    const int32_t n = Map.New(R.U32(p + 8));
    if (n == TGlyphMap::kDeleted) continue;
    w.Append(R.Data(p, 8), 8);
    w.U32(uint32_t(n));
    ++kept;
  }
  w.PutU32(12, kept, "group count");
  w.PutU32(4, w.Size(), "length");
  return w.Take();
}

// Format 14: only the non-default UVS tables name glyphs. Default UVS tables
// are copied; a table shared by several selectors stays shared.
std::vector<uint8_t> RenumberFormat14(const TRawReader& R, const TGlyphMap& Map) {
  const uint32_t count = R.U32(6);
  R.Need(10, uint64_t(count) * 11, "the variation selector records");
  TRawWriter w("cmap format 14");
  w.U16(14);
  w.U32(0);
  w.U32(0);
  const size_t recordsAt = w.Size();
  w.Zeros(size_t(count) * 11);
  std::map<uint32_t, uint32_t> defaults, nonDefaults;  // old offset -> new offset
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t p = 10 + uint64_t(i) * 11;
    const uint32_t selector = R.U24(p), defaultAt = R.U32(p + 3), nonDefaultAt = R.U32(p + 7);
    uint32_t newDefault = 0, newNonDefault = 0;
    if (defaultAt) {
      auto [it, added] = defaults.emplace(defaultAt, uint32_t(w.Size()));
      if (added) {
        const uint32_t ranges = R.U32(defaultAt);
        R.Need(uint64_t(defaultAt) + 4, uint64_t(ranges) * 4, "a default UVS table");
        w.Append(R.Data(defaultAt, 4 + uint64_t(ranges) * 4), 4 + size_t(ranges) * 4);
      }
      newDefault = it->second;
    }
    if (nonDefaultAt) {
      auto it = nonDefaults.find(nonDefaultAt);
      if (it == nonDefaults.end()) {
        const uint32_t mappings = R.U32(nonDefaultAt);
        R.Need(uint64_t(nonDefaultAt) + 4, uint64_t(mappings) * 5, "a non-default UVS table");
        const size_t start = w.Size();
        w.U32(0);
        uint32_t keptMappings = 0;
        for (uint32_t m = 0; m < mappings; ++m) {
          const uint64_t q = uint64_t(nonDefaultAt) + 4 + uint64_t(m) * 5;
          const int32_t n = Map.New(R.U16(q + 3));
          if (n == TGlyphMap::kDeleted) continue;
          w.Append(R.Data(q, 3), 3);
          w.U16(uint32_t(n));
          ++keptMappings;
        }
        // A table left without mappings is not written; the selector keeps
        // its default sequences, if any.
        if (keptMappings == 0) {
          w.Bytes().resize(start);
          it = nonDefaults.emplace(nonDefaultAt, 0).first;
        } else {
          w.PutU32(start, keptMappings, "mapping count");
          it = nonDefaults.emplace(nonDefaultAt, uint32_t(start)).first;
        }
      }
      newNonDefault = it->second;
    }
    if (newDefault == 0 && newNonDefault == 0) continue;
    const size_t r = recordsAt + size_t(kept) * 11;
    w.PutU24(r, selector, "variation selector");
    w.PutU32(r + 3, newDefault, "default UVS offset");
    w.PutU32(r + 7, newNonDefault, "non-default UVS offset");
    ++kept;
  }
  if (kept < count) {
    // Records dropped: close up the record array and move every offset back.
    const size_t gap = size_t(count - kept) * 11;
    std::vector<uint8_t>& b = w.Bytes();
    b.erase(b.begin() + std::ptrdiff_t(recordsAt + size_t(kept) * 11),
            b.begin() + std::ptrdiff_t(recordsAt + size_t(count) * 11));
    for (uint32_t i = 0; i < kept; ++i)
      for (size_t field : {size_t(3), size_t(7)}) {
        const size_t at = recordsAt + size_t(i) * 11 + field;
        const uint32_t v = uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
        if (v) w.PutU32(at, v - gap);
      }
  }
  w.PutU32(6, kept, "record count");
  w.PutU32(2, w.Size(), "length");
  return w.Take();
}

}  // namespace

std::vector<uint8_t> RenumberCmapSubtable(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map)) return Bytes;
  const TRawReader whole(Bytes, "cmap subtable");
  const uint16_t format = whole.U16(0);
  if (format == 14) {
    const uint32_t length = whole.U32(2);
    return RenumberFormat14(whole.Sub(0, length, "format 14"), Map);
  }
  if (format != 8 && format != 10 && format != 13)
    whole.Fail("format " + std::to_string(format) + " is not one kept as bytes");
  const uint32_t length = whole.U32(4);
  const TRawReader r = whole.Sub(0, length, "format " + std::to_string(format));
  switch (format) {
    case 8:
      return RenumberFormat8(r, Map);
    case 10:
      return RenumberFormat10(r, Map);
    default:
      return RenumberFormat13(r, Map);
  }
}

}  // namespace tsy
