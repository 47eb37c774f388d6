// SVG: document records name ranges of glyphs. After a renumbering one
// document may serve several ranges, so a broken range becomes several
// records that point at the same document bytes; the glyph ids inside the
// documents follow their glyphs.
#include <algorithm>
#include <map>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"
#include "fontfile/renumber/svgdocument.h"

namespace tsy {
namespace {

struct TDocument {
  uint32_t Offset, Length;  // within the old document list
  bool operator<(const TDocument& O) const { return Offset != O.Offset ? Offset < O.Offset : Length < O.Length; }
  bool operator==(const TDocument& O) const = default;
};

struct TRange {
  int32_t First, Last;
  TDocument Document;
};

}  // namespace

TBytes RenumberSVG(const TBytes& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map)) return Bytes;
  const TRawReader table(Bytes, "SVG ");
  const uint32_t listAt = table.U32(2);
  const TRawReader list = table.Sub(listAt, "document list");
  const uint32_t count = list.U16(0);
  list.Need(2, uint64_t(count) * 12, "the document records");
  // Each glyph once: in a valid table the ranges do not overlap, so this is
  // at most one entry per glyph of the font.
  std::vector<std::pair<int32_t, TDocument>> glyphs;
  std::vector<uint8_t> seen(Map.OldCount(), 0);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t p = 2 + uint64_t(i) * 12;
    const uint32_t first = list.U16(p), last = list.U16(p + 2);
    const TDocument doc{list.U32(p + 4), list.U32(p + 8)};
    list.Need(doc.Offset, doc.Length, "a document");
    if (last < first) list.Fail("record " + std::to_string(i) + " ends before it starts");
    // Glyphs past the old count point nowhere; the walk stops there.
    const uint32_t end = std::min<uint64_t>(last, Map.OldCount() ? Map.OldCount() - 1 : 0);
    for (uint32_t g = first; g <= end && g < Map.OldCount(); ++g) {
      if (seen[g]++) list.Fail("glyph " + std::to_string(g) + " has two documents");
      const int32_t n = Map.New(g);
      if (n != TGlyphMap::kDeleted) glyphs.push_back({n, doc});
    }
  }
  std::sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TRange> ranges;
  for (const auto& [n, doc] : glyphs) {
    if (!ranges.empty() && ranges.back().Last + 1 == n && ranges.back().Document == doc)
      ranges.back().Last = n;
    else
      ranges.push_back({n, n, doc});
  }
  // The documents still used, each written once in their old order, with
  // the glyph ids inside them renumbered.
  struct TPlaced {
    uint32_t Offset = 0;
    std::vector<uint8_t> Bytes;
  };
  std::map<TDocument, TPlaced> placed;
  for (const TRange& r : ranges) placed.emplace(r.Document, TPlaced{});
  uint64_t at = 2 + uint64_t(ranges.size()) * 12;
  for (auto& [doc, place] : placed) {
    place.Bytes = RenumberSvgDocument(list.Data(doc.Offset, doc.Length), doc.Length, Map);
    if (at + place.Bytes.size() > 0xFFFFFFFFu) list.Fail("the renumbered documents do not fit 32-bit offsets");
    place.Offset = uint32_t(at);
    at += place.Bytes.size();
  }
  TRawWriter w("SVG ");
  w.Append(table.Data(0, listAt), listAt);
  w.U16(ranges.size(), "document record count");
  for (const TRange& r : ranges) {
    w.U16(uint32_t(r.First), "glyph");
    w.U16(uint32_t(r.Last), "glyph");
    const TPlaced& place = placed[r.Document];
    w.U32(place.Offset);
    w.U32(place.Bytes.size());
  }
  for (const auto& [doc, place] : placed) w.Append(place.Bytes);
  return w.Take();
}

}  // namespace tsy
