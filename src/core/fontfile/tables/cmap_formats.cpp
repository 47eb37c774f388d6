// Reading and writing the encoding subtable formats 0, 2, 4, 6 and 12, and
// keeping the bytes of the formats that are not decoded.
#include <algorithm>
#include <array>

#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/warnings.h"

namespace tsy {

namespace {

// Hostile subtables can describe millions of duplicate or out-of-range
// mappings; one warning each would bury the list. After this many the rest
// are counted and reported once.
constexpr int kMaxWarningsPerSubTable = 200;

// Caps the warnings one subtable read may emit. Each reader that can warn per character or group
// makes one local instance. The first kMaxWarningsPerSubTable messages pass straight to the
// collector, and the destructor adds a single summary line when the reader returns.
class TWarningBudget {
public:
  template <class... A>
  void Add(const char* Fmt, A... Args) {
    // The count rises even past the limit, so the destructor knows how many messages were dropped:
    // 250 calls forward 200 and leave FCount at 250.
    if (++FCount <= kMaxWarningsPerSubTable) TWarningCollector::AddFmt(Fmt, Args...);
  }
  ~TWarningBudget() {
    // The summary names only the surplus, FCount minus the limit, e.g. 50 for 250 calls; at or
    // under the limit nothing is added.
    if (FCount > kMaxWarningsPerSubTable)
      TWarningCollector::AddFmt("[cmap] %d further warnings about this subtable were left out.",
                                FCount - kMaxWarningsPerSubTable);
  }

private:
  int FCount = 0;
};

// The window of a subtable whose length field says Length: the stated length
// when it is plausible, otherwise everything up to the end of the cmap table
// (fonts with a wrapped 16-bit length exist).
TReadOnlyStream Bounded(const TReadOnlyStream& S, uint64_t Length, uint64_t Minimum) {
  // Minimum rejects stated lengths too small to hold the fixed part of the format. Such a length,
  // like one past the end, falls back to the whole remaining stream; only the past-the-end case
  // warns.
  if (Length >= Minimum && Length <= S.Size()) return S.Sub(0, Length);
  if (Length > S.Size())
    TWarningCollector::AddFmt("[cmap] Subtable length %llu runs past the end of the table; reading up to the end.",
                              (unsigned long long)Length);
  return S.Sub(0, S.Size());
}

// Back-fills the 16-bit length of a subtable whose format word was written at Start. The length is
// the distance from Start to the current position and goes at Start + 2. The stream is then
// returned to the end so writing can continue after the subtable.
void PatchLength16(TStream& S, uint64_t Start) {
  const uint64_t end = S.Position();
  S.Seek(Start + 2);
  WriteUInt16(S, CheckedUInt16(int64_t(end - Start), "cmap subtable length"));
  S.Seek(end);
}

}  // namespace

// A Limit of 0 disables the check. Otherwise only glyphs below Limit pass: with Limit 100, glyph
// 99 is kept and glyph 100 is warned about and dropped. These warnings do not count against any
// TWarningBudget.
bool TCmapEncodingSubTable::AcceptGlyph(uint32_t Glyph, uint32_t Limit) const {
  if (Limit != 0 && Glyph >= Limit) {
    TWarningCollector::AddFmt("[cmap encoding format %d] A character maps to an invalid glyphindex %d.", Format,
                              int(Glyph));
    return false;
  }
  return true;
}

// Clears any earlier result so the object can be reloaded. After the format word the stream sits
// at offset 2, where every ReadFormatN starts.
void TCmapEncodingSubTable::LoadFromStream(TReadOnlyStream& S, uint32_t Limit) {
  Mappings.Clear();
  RawData.clear();
  Language = 0;
  S.Seek(0);
  Format = ReadUInt16(S);
  switch (Format) {
    case 0: ReadFormat0(S, Limit); break;
    case 2: ReadFormat2(S, Limit); break;
    case 4: ReadFormat4(S, Limit); break;
    case 6: ReadFormat6(S, Limit); break;
    case 12: ReadFormat12(S, Limit); break;
    default:
      // The formats this program does not decode but the font format defines
      // are kept byte for byte: nothing was found wrong, nothing repaired.
      if (Format != 8 && Format != 10 && Format != 13 && Format != 14)
        TWarningCollector::AddFmt("Unsupported cmap encoding format: Format %d", Format);
      // Unknown formats and the known undecoded ones alike keep their bytes, so SaveToStream can
      // write them back unchanged.
      ReadRaw(S);
      break;
  }
}

// The length sets how many bytes of S, counted from the subtable's format word, are copied into
// RawData.
void TCmapEncodingSubTable::ReadRaw(TReadOnlyStream& S) {
  // Formats 8 and up carry a 32-bit length after a reserved word, format 14
  // right after the format; the older ones a 16-bit length.
  uint64_t length;
  // Formats 8 and above other than 14, including unknown ones above 14, read a 32-bit length at
  // offset 4. Format 14 reads it at offset 2, and formats below 8 read a 16-bit length at offset
  // 2.
  S.Seek(2);
  if (Format == 14) {
    length = ReadUInt32(S);
  } else if (Format >= 8) {
    S.Seek(4);
    length = ReadUInt32(S);
  } else {
    length = ReadUInt16(S);
  }
  // A length under 2 cannot even cover the format word; either that or an overlong length keeps
  // everything up to the end of the stream.
  if (length < 2 || length > S.Size()) {
    TWarningCollector::AddFmt("[cmap] Length %llu of the format %d subtable does not fit the table; kept up to the "
                              "end of the table.",
                              (unsigned long long)length, Format);
    length = S.Size();
  }
  RawData.assign(S.Memory(), S.Memory() + length);
}

// The layout is format, length and language (6 bytes), then 256 one-byte glyph indices, 262 bytes
// in all. A length of 0 is taken as an empty subtable; any other value but 262 is fatal.
void TCmapEncodingSubTable::ReadFormat0(TReadOnlyStream& S, uint32_t Limit) {
  const uint16_t length = ReadUInt16(S);
  Language = ReadUInt16(S);
  if (length == 0) return;
  if (length != 262) throw FontException(tsy::Format("Length Cmap Format 0 Expecting 262 bytes instead of %d bytes", length));
  if (S.Size() < 262) TWarningCollector::Add("[cmap] Format 0 subtable is cut short; missing glyph bytes read as 0.");
  for (uint32_t c = 0; c < 256; ++c) {
    const uint8_t g = ReadUInt8(S);
    // Character c maps to byte c. Glyph 0 is accepted here like any other index, so every code 0
    // to 255 below Limit gets a mapping.
    if (AcceptGlyph(g, Limit)) AddMapping(g, c);
  }
}

// The layout is a 6-byte header, 256 subHeaderKeys of 2 bytes each, then 8-byte sub-headers and
// glyph arrays. Each key is a byte offset from offset 518 to a sub-header. A length under 512
// yields no mappings.
void TCmapEncodingSubTable::ReadFormat2(TReadOnlyStream& S, uint32_t Limit) {
  const uint16_t length = ReadUInt16(S);
  Language = ReadUInt16(S);
  if (length < 512) return;
  TReadOnlyStream sub = Bounded(S, length, 518);
  sub.Seek(6);
  std::array<uint16_t, 256> keys;
  for (uint16_t& k : keys) k = ReadUInt16(sub);
  constexpr uint64_t headers = 518;
  TWarningBudget budget;
  // Key 0 is shared by every high byte that has no sub-header of its own. Only the first high byte
  // using it is read, so single-byte codes are not mapped once per such high byte.
  bool zeroDone = false;
  for (uint32_t h = 0; h < 256; ++h) {
    const uint16_t key = keys[h];
    if (key == 0) {
      if (zeroDone) continue;
      zeroDone = true;
    }
    const uint64_t at = headers + key;
    // A sub-header is 8 bytes: firstCode, entryCount, idDelta, idRangeOffset.
    if (at + 8 > sub.Size()) {
      budget.Add("[cmap] Format 2 sub-header of high byte %d lies outside the subtable.", int(h));
      continue;
    }
    sub.Seek(at);
    const uint16_t firstCode = ReadUInt16(sub), entryCount = ReadUInt16(sub);
    const int16_t idDelta = ReadInt16(sub);
    // idRangeOffset counts from its own field, so the glyph array starts at that field's position
    // plus the offset: field at 524 with offset 10 puts the array at 534.
    const uint64_t rangeField = sub.Position();
    const uint16_t idRangeOffset = ReadUInt16(sub);
    if (entryCount == 0) continue;
    const uint64_t array = rangeField + idRangeOffset;
    for (uint32_t k = 0; k < entryCount; ++k) {
      const uint32_t c = uint32_t(firstCode) + k;
      // Low bytes stop at 255, whatever firstCode plus entryCount says.
      if (c >= 256) break;
      if (array + 2 * k + 2 > sub.Size()) {
        budget.Add("[cmap] Format 2 glyph array of high byte %d runs past the subtable.", int(h));
        break;
      }
      sub.Seek(array + 2 * k);
      const uint16_t v = ReadUInt16(sub);
      if (v == 0) continue;
      // A value of 0 means no glyph and is skipped. Others get idDelta added modulo 65536: v 5
      // with idDelta -2 gives glyph 3.
      const uint16_t glyph = uint16_t(v + idDelta);
      if (AcceptGlyph(glyph, Limit)) AddMapping(glyph, h * 256 + c);
    }
  }
}

// The fixed header is format, length, language, segCountX2, searchRange, entrySelector and
// rangeShift, 14 bytes. Wrong search fields only warn, since reading does not use them.
void TCmapEncodingSubTable::ReadFormat4(TReadOnlyStream& S, uint32_t Limit) {
  const uint16_t length = ReadUInt16(S);
  Language = ReadUInt16(S);
  const uint16_t segCountX2 = ReadUInt16(S);
  const uint16_t searchRange = ReadUInt16(S), entrySelector = ReadUInt16(S), rangeShift = ReadUInt16(S);
  uint32_t segCount = segCountX2 / 2;
  const TSearchParams p = CalcSearchParams(segCount, 2);
  if (searchRange != p.SearchRange)
    TWarningCollector::AddFmt("Integrity: Cmap SubtableFormat4 SearchRange not correct (%d should be %d).",
                              searchRange, p.SearchRange);
  if (entrySelector != p.EntrySelector)
    TWarningCollector::AddFmt("Integrity: Cmap SubtableFormat4 EntrySelector not correct (%d should be %d).",
                              entrySelector, p.EntrySelector);
  if (rangeShift != p.RangeShift)
    TWarningCollector::AddFmt("Integrity: Cmap SubtableFormat4 RangeShift not correct (%d should be %d).", rangeShift,
                              p.RangeShift);
  // An odd segCountX2 of 1 also lands here, since it halves to 0.
  if (segCount == 0) throw FontException("Cmap Format 4 NumberOfSegments=0 !");
  // The size needed is the 14-byte header, a 2-byte pad and four arrays of segCount words: 10
  // segments need 96 bytes.
  TReadOnlyStream sub = Bounded(S, length, 16 + 8ull * segCount);
  if (16 + 8ull * segCount > sub.Size()) {
    // With too few bytes, only whole segments that fit are read: a 50-byte subtable gives (50 -
    // 16) / 8 = 4.
    const uint32_t fit = uint32_t(sub.Size() >= 16 ? (sub.Size() - 16) / 8 : 0);
    TWarningCollector::AddFmt("[cmap] Format 4 segment arrays of %u segments do not fit the subtable; %u read.",
                              segCount, fit);
    segCount = fit;
    if (segCount == 0) return;
  }
  // Array offsets for segCount 3: endCode 14, pad 20, startCode 22, idDelta 28, idRangeOffset 34.
  const uint64_t endAt = 14, padAt = 14 + 2ull * segCount, startAt = padAt + 2, deltaAt = startAt + 2ull * segCount,
                 rangeAt = deltaAt + 2ull * segCount;
  sub.Seek(padAt);
  if (const uint16_t pad = ReadUInt16(sub); pad != 0)
    TWarningCollector::AddFmt("[cmap encoding format 4] ReservedPad in cmap should be 0 but is %d", pad);

  TWarningBudget budget;
  // Overlapping segments can name the same characters many times over; the
  // work stays proportional to what one subtable can map.
  uint64_t work = 0;
  // Every character visited, across all segments, counts once, so overlapping segments cannot make
  // the loop run without bound.
  constexpr uint64_t kWorkLimit = 4 * 65536;
  for (uint32_t i = 0; i < segCount; ++i) {
    // Reads element i of the word array that starts at base.
    auto at = [&](uint64_t base) {
      sub.Seek(base + 2ull * i);
      return ReadUInt16(sub);
    };
    const uint16_t endCode = at(endAt), startCode = at(startAt), idRangeOffset = at(rangeAt);
    const int16_t idDelta = int16_t(at(deltaAt));
    // The last segment is the closing 0xFFFF one in a sound table; a table
    // whose last segment holds real characters still has them read.
    if (i + 1 == segCount && startCode == 0xFFFF) break;
    // Segments with endCode below startCode are skipped without a warning.
    if (endCode < startCode) continue;
    // c is 32-bit so that an endCode of 0xFFFF still ends the loop.
    for (uint32_t c = startCode; c <= endCode; ++c) {
      if (++work > kWorkLimit) {
        TWarningCollector::Add("[cmap] Format 4 segments overlap too much; the remaining segments are skipped.");
        return;
      }
      uint16_t glyph;
      if (idRangeOffset == 0) {
        // Without a glyph array the glyph is c plus idDelta modulo 65536: c 65 with idDelta 0xFFC2
        // gives 3.
        glyph = uint16_t(c + uint16_t(idDelta));
      } else {
        // The offset counts from the segment's own idRangeOffset word: rangeAt 34, i 1, offset 4
        // and c - startCode 2 give 34 + 2 + 4 + 4 = 44.
        const uint64_t pos = rangeAt + 2ull * i + idRangeOffset + 2ull * (c - startCode);
        if (pos + 2 > sub.Size()) {
          budget.Add("[cmap] Format 4 glyph array position of character %d lies outside the subtable.", int(c));
          continue;
        }
        sub.Seek(pos);
        const uint16_t v = ReadUInt16(sub);
        // A 0 read from the glyph array stays 0; idDelta is added only to nonzero values.
        glyph = v != 0 && idDelta != 0 ? uint16_t(v + uint16_t(idDelta)) : v;
      }
      if (!AcceptGlyph(glyph, Limit)) continue;
      // The first mapping of a character wins; later ones count against the budget.
      if (Mappings.IsCharMapped(c)) {
        budget.Add("Format 4 - Can't map character %d to index %d because character is already mapped.", int(c),
                   int(glyph));
        continue;
      }
      AddMapping(glyph, c);
    }
  }
}

// The layout is format, length, language, firstCode and entryCount (10 bytes), then entryCount
// glyph words. A length or count of 0 yields no mappings.
void TCmapEncodingSubTable::ReadFormat6(TReadOnlyStream& S, uint32_t Limit) {
  const uint16_t length = ReadUInt16(S);
  Language = ReadUInt16(S);
  if (length == 0) return;
  const uint16_t firstCode = ReadUInt16(S), entryCount = ReadUInt16(S);
  if (entryCount == 0) return;
  TReadOnlyStream sub = Bounded(S, length, 10 + 2ull * entryCount);
  sub.Seek(10);
  for (uint32_t k = 0; k < entryCount; ++k) {
    const uint32_t c = uint32_t(firstCode) + k;
    // Checked per entry, so a truncated array still yields the entries that fit.
    if (10 + 2ull * k + 2 > sub.Size()) {
      TWarningCollector::AddFmt("[cmap] Format 6 glyph array is cut short after %u of %d entries.", k, entryCount);
      break;
    }
    // Character codes stay 16-bit: firstCode 0xFFF0 with 32 entries stops after 16.
    if (c > 0xFFFF) {
      TWarningCollector::Add("[cmap] Format 6 entries beyond character 0xFFFF are skipped.");
      break;
    }
    const uint16_t glyph = ReadUInt16(sub);
    if (AcceptGlyph(glyph, Limit)) AddMapping(glyph, c);
  }
}

// The header is format, reserved, 32-bit length, language and group count, 16 bytes, followed by
// 12-byte groups of startChar, endChar and startGlyph.
void TCmapEncodingSubTable::ReadFormat12(TReadOnlyStream& S, uint32_t Limit) {
  ReadUInt16(S);  // reserved
  const uint32_t length = ReadUInt32(S);
  Language = ReadUInt32(S);
  uint32_t nGroups = ReadUInt32(S);
  TReadOnlyStream sub = Bounded(S, length, 16);
  // Only whole groups that fit are read: a 40-byte subtable holds (40 - 16) / 12 = 2.
  const uint64_t fit = sub.Size() >= 16 ? (sub.Size() - 16) / 12 : 0;
  if (nGroups > fit) {
    TWarningCollector::AddFmt("[cmap] Format 12 group count %u does not fit the subtable; %llu groups read.", nGroups,
                              (unsigned long long)fit);
    nGroups = uint32_t(fit);
  }
  TWarningBudget budget;
  uint64_t work = 0;
  // The bound is four visits per Unicode code point, counted over all groups.
  constexpr uint64_t kWorkLimit = 4ull * 0x110000;
  sub.Seek(16);
  for (uint32_t i = 0; i < nGroups; ++i) {
    sub.Seek(16 + 12ull * i);
    const uint32_t startChar = ReadUInt32(sub), endChar = ReadUInt32(sub), startGlyph = ReadUInt32(sub);
    if (endChar < startChar || endChar > 0x10FFFF) {
      budget.Add("[cmap] Format 12 group %u (characters %u to %u) is not valid and is skipped.", i, startChar,
                 endChar);
      continue;
    }
    // c is 64-bit so an endChar of 0x10FFFF still ends the loop.
    for (uint64_t c = startChar; c <= endChar; ++c) {
      if (++work > kWorkLimit) {
        TWarningCollector::Add("[cmap] Format 12 groups overlap too much; the remaining groups are skipped.");
        return;
      }
      const uint64_t glyph = uint64_t(startGlyph) + (c - startChar);
      // Glyphs run up with the character; once past 65535 the rest of the group is dropped,
      // because mappings hold 16-bit glyph indices.
      if (glyph > 0xFFFF) {
        budget.Add("[cmap] Format 12 group %u maps beyond glyph 65535; the rest of the group is skipped.", i);
        break;
      }
      if (!AcceptGlyph(uint32_t(glyph), Limit)) continue;
      // As in format 4, the first mapping of a character wins.
      if (Mappings.IsCharMapped(uint32_t(c))) {
        budget.Add("[cmap] Format 12 maps character %u twice; the later mapping is skipped.", uint32_t(c));
        continue;
      }
      AddMapping(uint16_t(glyph), uint32_t(c));
    }
  }
}

// ---- writing

void TCmapEncodingSubTable::SaveToStream(TStream& S) const {
  // Undecoded subtables go back out exactly as they were read.
  if (IsRaw()) {
    S.Write(RawData.data(), RawData.size());
    return;
  }
  // The writers treat m as ordered by character code. Format 6 takes its range from the front and
  // back, and formats 2, 4 and 12 build runs from neighbouring entries.
  const auto m = SortedUniqueMappings();
  switch (Format) {
    case 0: WriteFormat0(S, m); break;
    case 2: WriteFormat2(S, m); break;
    case 4: WriteFormat4(S, m); break;
    case 6: WriteFormat6(S, m); break;
    case 12: WriteFormat12(S, m); break;
    default:
      throw FontException(tsy::Format("Unsupported cmap encoding format: Format %d Version %d", this->Format, int(Language)));
  }
}

// The format word written is 0, and the length word is a placeholder that PatchLength16 fills in
// at the end.
void TCmapEncodingSubTable::WriteFormat0(TStream& S, const std::vector<TCharacterToGlyphIndexMapping>& M) const {
  const uint64_t start = S.Position();
  WriteUInt16(S, 0);
  WriteUInt16(S, 0);
  WriteUInt16(S, CheckedUInt16(Language, "cmap language"));
  // Zero-filled, so every character without a mapping that fits a byte is written as glyph 0.
  std::array<uint8_t, 256> glyphs{};
  for (const auto& m : M) {
    if (m.CharCode > 255) continue;
    if (m.GlyphIndex > 255) {
      TWarningCollector::AddFmt(
          "[cmap format 0] Character %u maps to glyph %d, which a byte cannot hold; it is written unmapped.",
          m.CharCode, m.GlyphIndex);
      continue;
    }
    glyphs[m.CharCode] = uint8_t(m.GlyphIndex);
  }
  S.Write(glyphs.data(), glyphs.size());
  // The patched length is always 6 + 256 = 262.
  PatchLength16(S, start);
}

void TCmapEncodingSubTable::WriteFormat6(TStream& S, const std::vector<TCharacterToGlyphIndexMapping>& M) const {
  const uint64_t start = S.Position();
  WriteUInt16(S, 6);
  WriteUInt16(S, 0);
  WriteUInt16(S, CheckedUInt16(Language, "cmap language"));
  // The trimmed array covers the lowest to the highest mapped code; an empty
  // subtable still gets its firstCode and entryCount so it stays well formed.
  std::vector<TCharacterToGlyphIndexMapping> m;
  for (const auto& x : M)
    if (x.CharCode <= 0xFFFF) m.push_back(x);
  if (m.empty()) {
    WriteUInt16(S, 0);
    WriteUInt16(S, 0);
  } else {
    const uint32_t first = m.front().CharCode, last = m.back().CharCode;
    // Gaps between mapped codes are written as glyph 0: mappings for codes 65 and 70 give 6
    // entries, four of them 0.
    std::vector<uint16_t> glyphs(last - first + 1, 0);
    for (const auto& x : m) glyphs[x.CharCode - first] = x.GlyphIndex;
    WriteUInt16(S, uint16_t(first));
    WriteUInt16(S, CheckedUInt16(int64_t(glyphs.size()), "cmap format 6 entry count"));
    for (uint16_t g : glyphs) WriteUInt16(S, g);
  }
  PatchLength16(S, start);
}

// The 32-bit length at start + 4 and the group count at start + 12 are written as 0 and patched
// once the groups are known.
void TCmapEncodingSubTable::WriteFormat12(TStream& S, const std::vector<TCharacterToGlyphIndexMapping>& M) const {
  const uint64_t start = S.Position();
  WriteUInt16(S, 12);
  WriteUInt16(S, 0);
  WriteUInt32(S, 0);
  WriteUInt32(S, Language);
  WriteUInt32(S, 0);
  uint32_t groups = 0;
  for (size_t i = 0; i < M.size();) {
    size_t j = i;
    // A group extends while both the character and the glyph rise by one: (65→3), (66→4), (68→5)
    // give groups 65–66 from glyph 3 and 68–68 from glyph 5.
    while (j + 1 < M.size() && M[j + 1].CharCode == M[j].CharCode + 1 && M[j + 1].GlyphIndex == M[j].GlyphIndex + 1)
      ++j;
    WriteUInt32(S, M[i].CharCode);
    WriteUInt32(S, M[j].CharCode);
    WriteUInt32(S, M[i].GlyphIndex);
    ++groups;
    i = j + 1;
  }
  const uint64_t end = S.Position();
  S.Seek(start + 4);
  // The length always works out to 16 + 12 × groups.
  WriteUInt32(S, uint32_t(end - start));
  S.Seek(start + 12);
  WriteUInt32(S, groups);
  S.Seek(end);
}

// Splits character-ordered mappings into format 4 segments. A delta segment holds characters whose
// glyphs rise with them. A range segment holds consecutive characters whose glyphs are stored in
// the glyph array. A closing 0xFFFF segment is appended.
std::vector<TCmapFormat4Segment> SegmentFormat4(const std::vector<TCharacterToGlyphIndexMapping>& M) {
  std::vector<TCmapFormat4Segment> out;
  const size_t n = M.size();
  auto C = [&](size_t k) { return int64_t(M[k].CharCode & 0xFFFF); };
  auto G = [&](size_t k) { return int64_t(M[k].GlyphIndex); };
  size_t s = 0;
  while (s < n) {
    size_t e1 = s;
    while (e1 + 1 < n && C(e1 + 1) - C(s) == int64_t(e1 + 1 - s) && G(e1 + 1) - G(s) == int64_t(e1 + 1 - s)) ++e1;
    TCmapFormat4Segment seg;
    seg.First = s;
    // A delta run is kept if it has at least 4 entries, ends the list, or is followed by a gap in
    // characters. Otherwise the consecutive characters beyond it go into a range segment.
    if (e1 - s >= 3 || e1 == n - 1 || C(e1 + 1) - C(s) != int64_t(e1 + 1 - s)) {
      seg.Last = e1;
      seg.IsDelta = true;
    } else {
      size_t e2 = e1;
      while (e2 + 1 < n && C(e2 + 1) - C(s) == int64_t(e2 + 1 - s)) ++e2;
      size_t end = e2;
      // Example: 20 consecutive characters whose last 12 glyphs run on give a range segment for
      // the first 8 entries, then a delta segment for the 12 on the next pass.
      if (e2 - s >= 9) {
        // A long delta run inside the character run is cheaper as a segment of
        // its own: the range segment stops before it.
        size_t g = s;
        for (;;) {
          size_t i = g;
          while (i + 1 < n && M[i + 1].CharCode == M[i].CharCode + 1 && G(i + 1) == G(i) + 1) ++i;
          if (i - g + 1 >= 9) {
            end = g - 1;
            break;
          }
          if (i + 1 < n && M[i + 1].CharCode - M[i].CharCode == 1) {
            g = i + 1;
            continue;
          }
          break;
        }
      }
      seg.Last = end;
      seg.IsDelta = false;
    }
    // Codes above 0xFFFF are caught here even though C compares only their low 16 bits.
    if (M[seg.First].CharCode > 0xFFFF || M[seg.Last].CharCode > 0xFFFF)
      throw ERangeError(tsy::Format("Character %u does not fit a cmap format 4 subtable", M[seg.Last].CharCode));
    seg.StartCode = uint16_t(M[seg.First].CharCode);
    seg.EndCode = uint16_t(M[seg.Last].CharCode);
    out.push_back(seg);
    s = seg.Last + 1;
  }
  // The closing segment is 0xFFFF to 0xFFFF; WriteFormat4 gives it delta 1, so its character
  // decodes to glyph 0.
  TCmapFormat4Segment closing;
  closing.StartCode = closing.EndCode = 0xFFFF;
  closing.IsDelta = true;
  closing.IsClosing = true;
  out.push_back(closing);
  return out;
}

void TCmapEncodingSubTable::WriteFormat4(TStream& S, const std::vector<TCharacterToGlyphIndexMapping>& All) const {
  // 0xFFFF is the closing segment's own character and never a real mapping.
  std::vector<TCharacterToGlyphIndexMapping> M;
  M.reserve(All.size());
  for (const auto& m : All) {
    if (m.CharCode > 0xFFFF)
      throw ERangeError(tsy::Format("Character %u does not fit a cmap format 4 subtable", m.CharCode));
    if (m.CharCode != 0xFFFF) M.push_back(m);
  }
  const std::vector<TCmapFormat4Segment> segs = SegmentFormat4(M);

  // segCountX2 is written as a 16-bit word, so the segment count must stay below 0x8000.
  if (segs.size() >= 0x8000) throw ERangeError("Too many cmap format 4 segments");
  // Every idRangeOffset points inside the subtable, so it fits 16 bits
  // whenever the subtable's length does (checked when the length is patched).
  std::vector<uint16_t> rangeOffsets(segs.size(), 0);
  // d counts the glyph words of earlier range segments. A range segment's offset spans the
  // remaining idRangeOffset words plus those glyphs. With 3 segments and range segments 0 (4
  // entries) and 1, the offsets are 2 × (3 + 0) = 6 and 2 × (3 - 1 + 4) = 12.
  uint64_t d = 0;
  for (size_t j = 0; j < segs.size(); ++j) {
    if (segs[j].IsDelta) continue;
    rangeOffsets[j] = uint16_t(std::min<uint64_t>(2 * (segs.size() - j + d), 0xFFFF));
    d += segs[j].Last - segs[j].First + 1;
  }

  const uint64_t start = S.Position();
  const uint32_t segCount = uint32_t(segs.size());
  WriteUInt16(S, 4);
  WriteUInt16(S, 0);
  WriteUInt16(S, CheckedUInt16(Language, "cmap language"));
  WriteUInt16(S, uint16_t(2 * segCount));
  const TSearchParams p = CalcSearchParams(segCount, 2);
  WriteUInt16(S, p.SearchRange);
  WriteUInt16(S, p.EntrySelector);
  WriteUInt16(S, p.RangeShift);
  for (const auto& s : segs) WriteUInt16(S, s.EndCode);
  // This is the reservedPad word between the endCode and startCode arrays.
  WriteUInt16(S, 0);
  for (const auto& s : segs) WriteUInt16(S, s.StartCode);
  for (const auto& s : segs) {
    uint16_t delta = 0;
    if (s.IsClosing)
      delta = 1;
    else if (s.IsDelta)
      delta = uint16_t(M[s.First].GlyphIndex - M[s.First].CharCode);
    WriteUInt16(S, delta);
  }
  for (uint16_t r : rangeOffsets) WriteUInt16(S, r);
  // Glyph arrays follow in segment order, the same order that d followed when the offsets were
  // computed.
  for (const auto& s : segs)
    if (!s.IsDelta)
      for (size_t k = s.First; k <= s.Last; ++k) WriteUInt16(S, M[k].GlyphIndex);
  PatchLength16(S, start);
}

namespace {

// One per high byte; Glyphs is indexed by low byte and holds 0 where nothing is mapped.
struct TFormat2Group {
  bool Used = false;
  uint16_t FirstCode = 0, LastCode = 0, EntryCount = 0;
  int16_t IdDelta = 0;
  bool Shared = false;  // uses another group's glyph array
  bool Target = false;  // another group uses this group's glyph array
  // SharedWith is the high byte whose array is reused, and SharedStart is the low-byte position in
  // it where the window begins.
  int SharedWith = -1;
  uint16_t SharedStart = 0;
  std::array<uint16_t, 256> Glyphs{};
};

}  // namespace

void TCmapEncodingSubTable::WriteFormat2(TStream& S, const std::vector<TCharacterToGlyphIndexMapping>& M) const {
  std::vector<TFormat2Group> groups(256);
  for (const auto& m : M) {
    if (m.CharCode > 0xFFFF) throw ERangeError(tsy::Format("Character %u does not fit a cmap format 2 subtable", m.CharCode));
    // Mappings are grouped by high byte; codes under 256 fall into group 0.
    TFormat2Group& g = groups[m.CharCode >> 8];
    const uint16_t low = uint16_t(m.CharCode & 0xFF);
    if (!g.Used) {
      g.Used = true;
      g.FirstCode = g.LastCode = low;
    }
    g.FirstCode = std::min(g.FirstCode, low);  // sorted input: the first one is the lowest
    g.LastCode = std::max(g.LastCode, low);
    g.Glyphs[low] = m.GlyphIndex;
  }
  // EntryCount spans the lowest to the highest low byte, gaps included.
  for (auto& g : groups)
    if (g.Used) g.EntryCount = uint16_t(g.LastCode - g.FirstCode + 1);

  // A group may reuse a window of another group's glyph array with its own
  // idDelta. Every position must then decode to exactly its own mapping: an
  // empty slot (0) only over an empty slot, a mapped one only over a mapped
  // one. A group whose array is used by others is never redirected itself.
  for (int L = 1; L <= 256; ++L) {
    // Groups are taken shortest first and from high byte 255 down. Each may only reuse the array
    // of a lower-numbered group.
    for (int j = 255; j >= 0; --j) {
      TFormat2Group& gj = groups[size_t(j)];
      if (!gj.Used || gj.EntryCount != L || gj.Target || gj.Shared) continue;
      bool done = false;
      for (int k = 0; k < j && !done; ++k) {
        TFormat2Group& gk = groups[size_t(k)];
        if (!gk.Used || gk.Shared || gk.EntryCount < L) continue;
        for (int t = gk.FirstCode; t + L - 1 <= gk.LastCode && !done; ++t) {
          const uint16_t first = gj.Glyphs[gj.FirstCode], base = gk.Glyphs[size_t(t)];
          // The window must start on mapped slots in both groups, or no delta could be derived.
          if (first == 0 || base == 0) continue;
          // Example: target slots 10, 11, 0 against own glyphs 20, 21, 0 give delta 10 and match.
          const uint16_t delta = uint16_t(first - base);
          bool ok = true;
          for (int i = 1; i < L && ok; ++i) {
            const uint16_t vk = gk.Glyphs[size_t(t + i)], vj = gj.Glyphs[size_t(gj.FirstCode + i)];
            ok = vk == 0 ? vj == 0 : vj != 0 && vj == uint16_t(vk + delta);
          }
          if (ok) {
            gj.Shared = true;
            gj.SharedWith = k;
            gj.SharedStart = uint16_t(t);
            gj.IdDelta = int16_t(delta);
            gk.Target = true;
            done = true;
          }
        }
      }
    }
  }

  // Sub-header numbers: high byte 0 always has sub-header 0.
  std::array<int, 256> number{};
  // Numbering starts at 1, so used high bytes above 0 get sub-headers 1, 2 and so on. Unused ones
  // share sub-header 0, which the reader maps only once.
  int count = 1;
  for (int h = 1; h < 256; ++h) number[size_t(h)] = groups[size_t(h)].Used ? count++ : 0;
  // Sub-header order is 0 first, then each used high byte in ascending order. It matches number,
  // and sub-header 0 is written even when group 0 is unused.
  std::vector<int> order{0};
  for (int h = 1; h < 256; ++h)
    if (groups[size_t(h)].Used) order.push_back(h);
  // These are byte offsets of each unshared group's array from the end of the sub-headers; shared
  // groups get no array of their own.
  std::array<uint64_t, 256> arrayPos{};
  uint64_t a = 0;
  for (int h : order) {
    if (groups[size_t(h)].Shared) continue;
    arrayPos[size_t(h)] = a;
    a += 2ull * groups[size_t(h)].EntryCount;
  }

  const uint64_t start = S.Position();
  WriteUInt16(S, 2);
  WriteUInt16(S, 0);
  WriteUInt16(S, CheckedUInt16(Language, "cmap language"));
  // Keys are byte offsets into the sub-header array, 8 bytes per sub-header.
  for (int h = 0; h < 256; ++h) WriteUInt16(S, uint16_t(8 * number[size_t(h)]));
  for (size_t n = 0; n < order.size(); ++n) {
    const TFormat2Group& g = groups[size_t(order[n])];
    uint64_t pos = arrayPos[size_t(order[n])];
    // Example: a target array at 20 with FirstCode 0x40 and SharedStart 0x43 gives 20 + 2 × 3 =
    // 26.
    if (g.Shared) pos = arrayPos[size_t(g.SharedWith)] + 2ull * (g.SharedStart - groups[size_t(g.SharedWith)].FirstCode);
    WriteUInt16(S, g.FirstCode);
    WriteUInt16(S, g.EntryCount);
    WriteInt16(S, g.IdDelta);
    // The offset counts from this idRangeOffset field, 6 bytes into its sub-header, to the array.
    // With 3 sub-headers, n 0 and pos 0 it is 24 - 6 = 18.
    WriteUInt16(S, CheckedUInt16(int64_t((order.size() - n) * 8 - 6 + pos), "cmap format 2 idRangeOffset"));
  }
  // Arrays are written in sub-header order, skipping shared groups, just as arrayPos was laid out.
  for (int h : order) {
    const TFormat2Group& g = groups[size_t(h)];
    if (g.Shared) continue;
    for (uint32_t c = g.FirstCode; c < uint32_t(g.FirstCode) + g.EntryCount; ++c) WriteUInt16(S, g.Glyphs[c]);
  }
  // The length covers the header, 256 keys, all sub-headers and all arrays.
  PatchLength16(S, start);
}

}  // namespace tsy
