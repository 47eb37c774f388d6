/*
 * Holds the cmap table as encoding subtables kept sorted by platform and then encoding, each a
 * plain list of character-to-glyph pairs with lazily rebuilt lookup indexes. Appends keep those
 * indexes current, while any other edit marks them stale until the next lookup. Renumbering glyphs
 * (delete, insert, swap, map) rewrites every subtable's list through Modify. Per-glyph records
 * carry a glyph's characters between streams either by subtable position (read back in the same
 * order they were written) or tagged with platform and encoding IDs. Loading reads the encoding
 * records and gives each subtable a window from its offset to the table's end, and saving renders
 * each subtable into memory so that identical bodies are stored only once.
 */
#include "fontfile/tables/cmap.h"

#include <algorithm>
#include <map>
#include <string>

#include "fontfile/fontexception.h"
#include "fontfile/renumber/glyphmap.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/tablewindow.h"
#include "fontfile/warnings.h"

namespace tsy {

// ---- mapping list

void TCharacterToGlyphIndexMappings::NoteGlyph(uint16_t GlyphIndex, uint32_t At) const {
  // The glyph index grows to the highest glyph seen plus one, padded with kNone; noting glyph 5 in
  // an empty index gives 6 slots.
  if (GlyphIndex >= FGlyphIndex.size()) FGlyphIndex.resize(size_t(GlyphIndex) + 1, TFlatU32Map::kNone);
  if (FGlyphIndex[GlyphIndex] == TFlatU32Map::kNone) FGlyphIndex[GlyphIndex] = At;  // keeps an earlier first mapping
}

void TCharacterToGlyphIndexMappings::Add(uint32_t CharCode, uint16_t GlyphIndex) {
  FItems.push_back({CharCode, GlyphIndex});
  // With stale indexes the append is left to BuildIndex. Otherwise Assign overwrites the
  // character's slot, so it keeps pointing at the last mapping, while NoteGlyph keeps the glyph's
  // first.
  if (FIndexValid) {
    const uint32_t at = uint32_t(FItems.size() - 1);
    FCharIndex.Assign(CharCode, at);
    NoteGlyph(GlyphIndex, at);
  }
}

void TCharacterToGlyphIndexMappings::Delete(size_t Index) {
  // Erasing shifts every later position, so both indexes go stale.
  FItems.erase(FItems.begin() + long(Index));
  FIndexValid = false;
}

void TCharacterToGlyphIndexMappings::Clear() {
  FItems.clear();
  FCharIndex.Clear();
  FGlyphIndex.clear();
  // An empty list with empty indexes is consistent, so the indexes count as valid at once.
  FIndexValid = true;
}

void TCharacterToGlyphIndexMappings::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& a, const auto& b) { return a.CharCode < b.CharCode; });
  // Sorting moves positions, so the indexes must be rebuilt.
  FIndexValid = false;
}

void TCharacterToGlyphIndexMappings::BuildIndex() const {
  if (FIndexValid) return;
  FCharIndex.Clear();
  FGlyphIndex.clear();
  FCharIndex.Reserve(FItems.size());
  // Walking in list order makes later mappings of a character overwrite earlier ones; with
  // (0x41→3) then (0x41→7), GlyphOf(0x41) answers 7 while CharOf(3) still finds 0x41.
  for (uint32_t i = 0; i < FItems.size(); ++i) {
    FCharIndex.Assign(FItems[i].CharCode, i);
    NoteGlyph(FItems[i].GlyphIndex, i);
  }
  FIndexValid = true;
}

bool TCharacterToGlyphIndexMappings::IsCharMapped(uint32_t CharCode) const {
  BuildIndex();
  return FCharIndex.Find(CharCode) != TFlatU32Map::kNone;
}

int32_t TCharacterToGlyphIndexMappings::GlyphOf(uint32_t CharCode) const {
  BuildIndex();
  const uint32_t at = FCharIndex.Find(CharCode);
  return at == TFlatU32Map::kNone ? -1 : FItems[at].GlyphIndex;
}

int64_t TCharacterToGlyphIndexMappings::CharOf(uint16_t GlyphIndex) const {
  BuildIndex();
  // A glyph beyond the index was never mapped.
  const uint32_t at = GlyphIndex < FGlyphIndex.size() ? FGlyphIndex[GlyphIndex] : TFlatU32Map::kNone;
  return at == TFlatU32Map::kNone ? -1 : int64_t(FItems[at].CharCode);
}

// ---- one subtable: editing and queries

void TCmapEncodingSubTable::RemoveMapping(uint16_t GlyphIndex, uint32_t CharCode) {
  Mappings.Modify([&](auto& v) {
    std::erase_if(v, [&](const auto& m) { return m.GlyphIndex == GlyphIndex && m.CharCode == CharCode; });
  });
}

void TCmapEncodingSubTable::RemoveGlyph(uint16_t GlyphIndex) {
  // Returning early leaves the indexes valid when there is nothing to erase.
  if (!IsGlyphMapped(GlyphIndex)) return;
  Mappings.Modify([&](auto& v) { std::erase_if(v, [&](const auto& m) { return m.GlyphIndex == GlyphIndex; }); });
}

bool TCmapEncodingSubTable::HasCharInRange(uint32_t Low, uint32_t High) const {
  // Mappings to glyph 0 do not count as mapped characters.
  for (const auto& m : Mappings.All())
    if (m.GlyphIndex != 0 && m.CharCode >= Low && m.CharCode <= High) return true;
  return false;
}

void TCmapEncodingSubTable::CharRange(uint32_t& First, uint32_t& Last) const {
  First = 0xFFFF;
  Last = 0;
  for (const auto& m : Mappings.All()) {
    if (m.GlyphIndex == 0) continue;
    // Supplementary codes are clamped, so a subtable mapping U+1F600 reports 0xFFFF as its last
    // character.
    const uint32_t c = std::min<uint32_t>(m.CharCode, 0xFFFF);
    First = std::min(First, c);
    Last = std::max(Last, c);
  }
}

void TCmapEncodingSubTable::RemoveWideChars() {
  Mappings.Modify([](auto& v) { std::erase_if(v, [](const auto& m) { return m.CharCode > 0xFFFF; }); });
}

void TCmapEncodingSubTable::SetFormat(uint16_t NewFormat) {
  if (NewFormat != 12) RemoveWideChars();
  Format = NewFormat;
  // Clearing RawData turns a subtable kept as bytes into a decoded one, written from Mappings from
  // now on.
  RawData.clear();
}

std::vector<TCharacterToGlyphIndexMapping> TCmapEncodingSubTable::SortedUniqueMappings() const {
  std::vector<TCharacterToGlyphIndexMapping> v = Mappings.All();
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.CharCode < b.CharCode; });
  // Two mappings of one character would give overlapping segments or groups;
  // the last one is the one lookups answer, so it is the one written.
  size_t out = 0;
  // A compaction pass over the stable-sorted list in which a later mapping of the same character
  // replaces the kept one; [0x41→3, 0x41→7, 0x42→9] becomes [0x41→7, 0x42→9], matching GlyphOf.
  for (size_t i = 0; i < v.size(); ++i) {
    if (out > 0 && v[out - 1].CharCode == v[i].CharCode)
      v[out - 1] = v[i];
    else
      v[out++] = v[i];
  }
  v.resize(out);
  return v;
}

// ---- the list of subtables

TCmapEncodingTableEntry* TCmapMappingTable::Find(uint16_t PlatformID, uint16_t EncodingID) {
  for (auto& e : FItems)
    if (e.PlatformID == PlatformID && e.EncodingID == EncodingID) return &e;
  return nullptr;
}

const TCmapEncodingTableEntry* TCmapMappingTable::Find(uint16_t PlatformID, uint16_t EncodingID) const {
  for (const auto& e : FItems)
    if (e.PlatformID == PlatformID && e.EncodingID == EncodingID) return &e;
  return nullptr;
}

TCmapEncodingSubTable* TCmapMappingTable::Insert(uint16_t PlatformID, uint16_t EncodingID) {
  // A duplicate pair is refused with a warning, and callers get nullptr.
  if (Find(PlatformID, EncodingID)) {
    TWarningCollector::AddFmt(
        "CmapEncodingSubTable with PlatFormID %d and PlatformSpecificEncodingID %d already exists", PlatformID,
        EncodingID);
    return nullptr;
  }
  // The new entry goes before the first greater pair, keeping the list sorted; (1,0) lands between
  // (0,3) and (3,1).
  auto at = std::find_if(FItems.begin(), FItems.end(), [&](const TCmapEncodingTableEntry& e) {
    return e.PlatformID > PlatformID || (e.PlatformID == PlatformID && e.EncodingID > EncodingID);
  });
  TCmapEncodingTableEntry entry;
  entry.PlatformID = PlatformID;
  entry.EncodingID = EncodingID;
  entry.SubTable = std::make_unique<TCmapEncodingSubTable>();
  // The pointer targets the heap subtable the unique_ptr owns, so it stays valid when the vector
  // moves its entries, as long as the entry is not deleted.
  return FItems.insert(at, std::move(entry))->SubTable.get();
}

TCmapEncodingSubTable* TCmapMappingTable::CreateSubTable(uint16_t PlatformID, uint16_t EncodingID) {
  TCmapEncodingSubTable* t = Insert(PlatformID, EncodingID);
  if (!t) return nullptr;
  if (PlatformID == 0 || PlatformID == 3) {
    // Unicode full-repertoire pairs (0,4) and (3,10) get format 12, and other Unicode and Windows
    // pairs get format 4.
    t->Format = (PlatformID == 0 && EncodingID == 4) || (PlatformID == 3 && EncodingID == 10) ? 12 : 4;
  } else {
    t->Format = 0;
    // Other platforms get a format 0 subtable with all 256 codes mapped to glyph 0.
    for (uint32_t c = 0; c < 256; ++c) t->AddMapping(0, c);
  }
  return t;
}

void TCmapMappingTable::DeleteSubTable(uint16_t PlatformID, uint16_t EncodingID) {
  std::erase_if(FItems, [&](const TCmapEncodingTableEntry& e) {
    return e.PlatformID == PlatformID && e.EncodingID == EncodingID;
  });
}

void TCmapMappingTable::AddMapping(uint16_t PlatformID, uint16_t EncodingID, uint32_t CharCode, uint16_t GlyphIndex) {
  // The check comes before any lookup, so a rejected code never creates a subtable.
  if (CharCode > 0xFFFF) throw ERangeError(Format("Character code %u does not fit 16 bits", CharCode));
  TCmapEncodingTableEntry* e = Find(PlatformID, EncodingID);
  TCmapEncodingSubTable* t = e ? e->SubTable.get() : Insert(PlatformID, EncodingID);
  // A subtable created here gets format 4, and an existing one keeps its format; Insert cannot
  // return nullptr here because Find just failed.
  if (!e) t->Format = 4;
  t->AddMapping(GlyphIndex, CharCode);
}

int32_t TCmapMappingTable::UnicodeGlyph(uint32_t CharCode) const {
  // Supplementary codes are answered by (3,10) and BMP codes by (3,1).
  const TCmapEncodingTableEntry* e = CharCode > 0xFFFF ? Find(3, 10) : Find(3, 1);
  return e ? e->SubTable->GlyphOf(CharCode) : -1;
}

int32_t TCmapMappingTable::SymbolGlyph(uint32_t Code) const {
  const TCmapEncodingTableEntry* e = Find(3, 0);
  // Symbol codes are stored offset by 0xF000, so code 0x41 is looked up as 0xF041.
  return e ? e->SubTable->GlyphOf(Code + 0xF000) : -1;
}

int64_t TCmapMappingTable::UnicodeCharOfGlyph(uint16_t GlyphIndex) const {
  const TCmapEncodingTableEntry* e = Find(3, 1);
  return e ? e->SubTable->CharOf(GlyphIndex) : -1;
}

int64_t TCmapMappingTable::SymbolCharOfGlyph(uint16_t GlyphIndex) const {
  const TCmapEncodingTableEntry* e = Find(3, 0);
  if (!e) return -1;
  const int64_t c = e->SubTable->CharOf(GlyphIndex);
  // The offset is removed only from codes at or above 0xF000; lower codes are returned as they
  // are.
  return c >= 0xF000 ? c - 0xF000 : c;
}

bool TCmapMappingTable::IsGlyphMapped(uint16_t GlyphIndex) const {
  for (const auto& e : FItems)
    if (e.SubTable->IsGlyphMapped(GlyphIndex)) return true;
  return false;
}

bool TCmapMappingTable::NextGlyphOfChar(uint16_t PlatformID, uint16_t EncodingID, uint16_t& Glyph,
                                        uint32_t CharCode) const {
  const TCmapEncodingTableEntry* e = Find(PlatformID, EncodingID);
  if (!e) return false;
  const int32_t g = e->SubTable->GlyphOf(CharCode);
  // Glyph works as a lower bound: the call succeeds only when the character's glyph is at least
  // the value passed in.
  if (g < 0 || g < Glyph) return false;
  Glyph = uint16_t(g);
  return true;
}

void TCmapMappingTable::GetCharRange(uint32_t& First, uint32_t& Last) const {
  // The range of the subtable Windows reads: Symbol, else Unicode. One that
  // maps nothing (a Symbol subtable just added) describes no characters, so
  // the next one with mappings gives the range; none at all gives 0 and 0.
  First = Last = 0;
  // Lookup order: (3,0), (3,1), (3,10), then each platform 0 subtable in list order; absent pairs
  // are null and skipped.
  std::vector<const TCmapEncodingTableEntry*> order = {Find(3, 0), Find(3, 1), Find(3, 10)};
  for (const auto& e : FItems)
    if (e.PlatformID == 0) order.push_back(&e);
  bool found = false;
  for (const TCmapEncodingTableEntry* e : order) {
    if (!e) continue;
    uint32_t first = 0, last = 0;
    e->SubTable->CharRange(first, last);
    // CharRange leaves First 0xFFFF above Last 0 when no character maps to a non-zero glyph.
    if (first > last) continue;
    First = first;
    Last = last;
    found = true;
    break;
  }
  if (!found) return;
  // A font that maps characters beyond U+FFFF anywhere has 0xFFFF as its
  // last index, even when the 16-bit subtable decided the range.
  for (const auto& e : FItems) {
    // Only platform 0 and (3,10) subtables are checked for supplementary characters.
    if (e.PlatformID != 0 && !(e.PlatformID == 3 && e.EncodingID == 10)) continue;
    for (const auto& m : e.SubTable->Mappings.All())
      if (m.CharCode > 0xFFFF && m.GlyphIndex != 0) {
        Last = 0xFFFF;
        return;
      }
  }
}

void TCmapMappingTable::DeleteGlyph(uint16_t GlyphIndex) {
  for (auto& e : FItems)
    e.SubTable->Mappings.Modify([&](auto& v) {
      // The glyph's mappings go first and higher glyphs then shift down by one; deleting glyph 4
      // turns mappings to 5 into 4.
      std::erase_if(v, [&](const auto& m) { return m.GlyphIndex == GlyphIndex; });
      for (auto& m : v)
        if (m.GlyphIndex > GlyphIndex) --m.GlyphIndex;
    });
}

void TCmapMappingTable::InsertGlyph(uint16_t GlyphIndex) {
  for (auto& e : FItems)
    e.SubTable->Mappings.Modify([&](auto& v) {
      for (auto& m : v)
        if (m.GlyphIndex >= GlyphIndex) m.GlyphIndex = CheckedUInt16(int64_t(m.GlyphIndex) + 1, "Glyph index");
    });
}

void TCmapMappingTable::SwapGlyphs(uint16_t A, uint16_t B) {
  for (auto& e : FItems)
    e.SubTable->Mappings.Modify([&](auto& v) {
      for (auto& m : v) {
        // The else keeps a mapping just changed from A to B from being changed back in the same
        // pass.
        if (m.GlyphIndex == A)
          m.GlyphIndex = B;
        else if (m.GlyphIndex == B)
          m.GlyphIndex = A;
      }
    });
}

void TCmapMappingTable::ApplyGlyphMap(const TGlyphMap& Map) {
  for (auto& e : FItems)
    e.SubTable->Mappings.Modify([&](auto& v) {
      // Deleted glyphs are erased before renumbering, so the kDeleted marker is never cast into a
      // glyph index.
      std::erase_if(v, [&](const auto& m) { return Map.New(m.GlyphIndex) == TGlyphMap::kDeleted; });
      for (auto& m : v) m.GlyphIndex = uint16_t(Map.New(m.GlyphIndex));
    });
}

void TCmapMappingTable::DropInvalidGlyphs(uint32_t Count) {
  for (auto& e : FItems) {
    TCmapEncodingSubTable& t = *e.SubTable;
    bool any = false;
    // The scan first avoids Modify, and so a rebuild of the indexes, for subtables with nothing to
    // drop.
    for (const auto& m : t.Mappings.All()) any |= m.GlyphIndex >= Count;
    if (!any) continue;
    t.Mappings.Modify([&](auto& v) {
      std::erase_if(v, [&](const auto& m) {
        if (m.GlyphIndex < Count) return false;
        // One warning is recorded per dropped mapping.
        TWarningCollector::AddCase("[fixed] TCmapEncodingSubTable has illegal mappings from glyph index to character",
                                   "format %d, glyph index %d to character %d", t.Format, m.GlyphIndex,
                                   int(m.CharCode));
        return true;
      });
    });
  }
}

std::unordered_map<uint16_t, std::vector<uint8_t>> TCmapMappingTable::GlyphMappingRecords(
    const std::unordered_set<uint16_t>& Glyphs) const {
  // codes[g][i] holds the characters glyph g has in subtable i; glyphs outside Glyphs are ignored
  // by the find below.
  std::unordered_map<uint16_t, std::vector<std::vector<uint32_t>>> codes;
  for (uint16_t g : Glyphs) codes[g].resize(FItems.size());
  for (size_t i = 0; i < FItems.size(); ++i)
    for (const auto& m : FItems[i].SubTable->Mappings.All())
      if (auto found = codes.find(m.GlyphIndex); found != codes.end()) found->second[i].push_back(m.CharCode);
  std::unordered_map<uint16_t, std::vector<uint8_t>> records;
  for (auto& [glyph, perTable] : codes) {
    TMemoryStream s;
    // Same layout and order as WriteGlyphMappings: per subtable, last one first, a 16-bit count
    // followed by 32-bit codes.
    for (size_t i = perTable.size(); i-- > 0;) {
      WriteUInt16(s, CheckedUInt16(int64_t(perTable[i].size()), "Mapping count"));
      for (uint32_t c : perTable[i]) WriteUInt32(s, c);
    }
    records[glyph] = std::move(s.Bytes());
  }
  return records;
}

void TCmapMappingTable::WriteGlyphMappings(TStream& S, uint16_t GlyphIndex) const {
  // The record carries no IDs, so the reader must have the same subtables in the same order; with
  // two subtables, the second's count and codes come first.
  for (size_t i = FItems.size(); i-- > 0;) {
    std::vector<uint32_t> codes;
    for (const auto& m : FItems[i].SubTable->Mappings.All())
      if (m.GlyphIndex == GlyphIndex) codes.push_back(m.CharCode);
    WriteUInt16(S, CheckedUInt16(int64_t(codes.size()), "Mapping count"));
    for (uint32_t c : codes) WriteUInt32(S, c);
  }
}

namespace {

// Adds a mapping read back from the program's own streams. Supplementary
// characters come from format 12 subtables and go back into one; any other
// subtable cannot hold them.
void AddStreamMapping(TCmapEncodingSubTable& T, uint32_t CharCode, uint16_t GlyphIndex) {
  // A supplementary code is added only to a format 12 subtable; for any other it is warned about
  // and dropped.
  if (CharCode > 0xFFFF && T.Format != 12) {
    TWarningCollector::AddFmt("Character %u does not fit a cmap format %d subtable; mapping to glyph %d skipped.",
                              CharCode, T.Format, GlyphIndex);
    return;
  }
  T.AddMapping(GlyphIndex, CharCode);
}

}  // namespace

void TCmapMappingTable::ReadGlyphMappings(TStream& S, uint16_t GlyphIndex) {
  // Reads in the same reverse order as the writers, so record i lands in subtable i.
  for (size_t i = FItems.size(); i-- > 0;) {
    const uint16_t n = ReadUInt16(S);
    for (uint16_t k = 0; k < n; ++k) AddStreamMapping(*FItems[i].SubTable, ReadUInt32(S), GlyphIndex);
  }
}

void TCmapMappingTable::WriteMappingsWithIDs(TStream& S, uint16_t GlyphIndex) const {
  const uint64_t at = S.Position();
  // A placeholder count is patched once the entries are written; each entry is 8 bytes: platform,
  // encoding, code.
  WriteUInt16(S, 0);
  int64_t count = 0;
  for (size_t i = FItems.size(); i-- > 0;) {
    for (const auto& m : FItems[i].SubTable->Mappings.All()) {
      if (m.GlyphIndex != GlyphIndex) continue;
      WriteUInt16(S, FItems[i].PlatformID);
      WriteUInt16(S, FItems[i].EncodingID);
      WriteUInt32(S, m.CharCode);
      ++count;
    }
  }
  const uint64_t end = S.Position();
  S.Seek(at);
  WriteUInt16(S, CheckedUInt16(count, "Mapping count"));
  S.Seek(end);
}

void TCmapMappingTable::ReadMappingsWithIDs(TStream& S, uint16_t GlyphIndex, uint32_t Limit, int Mode) {
  // Mode 1 clears the glyph's existing mappings in every subtable before the record is applied.
  if (Mode == 1)
    for (auto& e : FItems) e.SubTable->RemoveGlyph(GlyphIndex);
  const uint16_t n = ReadUInt16(S);
  for (uint16_t k = 0; k < n; ++k) {
    const uint16_t platform = ReadUInt16(S), encoding = ReadUInt16(S);
    const uint32_t code = ReadUInt32(S);
    // Entries are still read past so that the stream stays aligned when the glyph is out of range
    // or its subtable is absent.
    if (GlyphIndex >= Limit) continue;
    TCmapEncodingTableEntry* e = Find(platform, encoding);
    if (!e) continue;
    TCmapEncodingSubTable& t = *e->SubTable;
    const int32_t old = t.GlyphOf(code);
    // A character already mapped to a non-zero glyph is kept in mode 0 and replaced in any other
    // mode; a mapping to glyph 0 is not erased, and the new one, added after it, is the one
    // GlyphOf answers.
    if (old > 0) {
      if (Mode == 0) continue;
      t.Mappings.Modify([&](auto& v) { std::erase_if(v, [&](const auto& m) { return m.CharCode == code; }); });
    }
    AddStreamMapping(t, code, GlyphIndex);
  }
}

// ---- the table

void TTableCmap::Clear() {
  Version = 0;
  SubTables.Clear();
}

uint32_t TTableCmap::SubTablePair(size_t Index) const {
  const auto& e = SubTables.Items(Index);
  // Platform 3, encoding 1 gives 0x00010003.
  return (uint32_t(e.EncodingID) << 16) | e.PlatformID;
}

TCmapEncodingSubTable* TTableCmap::FindSubTable(uint16_t PlatformID, uint16_t EncodingID) {
  TCmapEncodingTableEntry* e = SubTables.Find(PlatformID, EncodingID);
  return e ? e->SubTable.get() : nullptr;
}

void TTableCmap::LoadFromStream(TStream& S) {
  Clear();
  std::vector<uint8_t> holder;
  TReadOnlyStream table = TableWindow(S, holder);
  const uint32_t limit = GlyphLimit;
  // The limit is consumed by this load, so a later load without a new limit reads with none.
  GlyphLimit = 0;
  Version = ReadUInt16(table);
  const uint16_t count = ReadUInt16(table);
  // Each encoding record takes 8 bytes after the 4-byte header; 10 records need 84 bytes.
  if (uint64_t(4) + 8ull * count > table.Size()) {
    TWarningCollector::AddFmt("[cmap] %d encoding records do not fit the table; only the complete ones are read.",
                              count);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t rec = 4 + 8ull * i;
    if (rec + 8 > table.Size()) break;
    table.Seek(rec);
    const uint16_t platform = ReadUInt16(table), encoding = ReadUInt16(table);
    const uint32_t offset = ReadUInt32(table);
    // Offsets of 2^31 and above raise instead of being skipped.
    if (offset >= 0x80000000u) throw ERangeError(Format("cmap subtable offset %u out of range", offset));
    // A subtable needs at least its 2-byte format field inside the table.
    if (uint64_t(offset) + 2 > table.Size()) {
      TWarningCollector::AddFmt(
          "[cmap] Subtable of platform %d encoding %d lies outside the table (offset %u); it is left out.", platform,
          encoding, offset);
      continue;
    }
    TCmapEncodingSubTable* t = SubTables.Insert(platform, encoding);
    // A repeated platform and encoding pair is skipped after Insert's warning.
    if (!t) continue;
    TReadOnlyStream sub = table.Sub(offset, table.Size() - offset);
    t->LoadFromStream(sub, limit);
  }
}

void TTableCmap::SaveToStream(TStream& S) const {
  const uint64_t start = S.Position();
  WriteUInt16(S, Version);
  WriteUInt16(S, CheckedUInt16(int64_t(SubTables.Count()), "cmap subtable count"));
  // With no subtables only the 4-byte header is written.
  if (SubTables.Count() == 0) return;

  std::vector<TMemoryStream> renders(SubTables.Count());
  std::vector<uint32_t> offsets(SubTables.Count());
  std::vector<bool> kept(SubTables.Count(), false);
  std::map<std::vector<uint8_t>, uint32_t> seen;  // identical renderings share one body
  // Offsets are relative to the table start, with bodies beginning after the 4 + 8n byte header
  // and records.
  uint64_t next = 4 + 8ull * SubTables.Count();
  for (size_t i = 0; i < SubTables.Count(); ++i) {
    SubTables.Items(i).SubTable->SaveToStream(renders[i]);
    // A rendering seen before reuses that body's offset and is not written again; two identical
    // 20-byte subtables both get offset 20, and the table ends at 40.
    auto it = seen.find(renders[i].Bytes());
    if (it != seen.end()) {
      offsets[i] = it->second;
      continue;
    }
    // Checked before assigning, since offsets are 32-bit.
    if (next > 0xFFFFFFFFull) throw ERangeError("cmap table too large");
    offsets[i] = uint32_t(next);
    kept[i] = true;
    seen.emplace(renders[i].Bytes(), offsets[i]);
    next += renders[i].Size();
  }
  for (size_t i = 0; i < SubTables.Count(); ++i) {
    WriteUInt16(S, SubTables.Items(i).PlatformID);
    WriteUInt16(S, SubTables.Items(i).EncodingID);
    WriteUInt32(S, offsets[i]);
  }
  for (size_t i = 0; i < SubTables.Count(); ++i) {
    if (!kept[i]) continue;
    // Kept bodies are written in order at their offsets, so they follow one another without gaps.
    S.Seek(start + offsets[i]);
    S.Write(renders[i].Memory(), renders[i].Size());
  }
  // The stream is left at the end of the last body.
  S.Seek(start + next);
}

void TTableCmap::BuildFromMacRoman(uint16_t PlatformID, uint16_t OldEncodingID, uint16_t NewEncodingID) {
  SubTables.DeleteSubTable(PlatformID, OldEncodingID);
  // If the new pair already exists, Insert warns and nothing is built; the old pair is deleted
  // either way.
  TCmapEncodingSubTable* target = SubTables.Insert(PlatformID, NewEncodingID);
  if (!target) return;
  target->Format = 4;
  // Mac Roman mappings come from the (1,0) subtable; without it the new subtable stays empty.
  const TCmapEncodingTableEntry* mac = SubTables.Find(1, 0);
  if (!mac) return;
  const auto& all = mac->SubTable->Mappings.All();
  // Walking backwards means that of two source mappings of one character, the earlier is added
  // last and is the one the new subtable's GlyphOf answers.
  for (size_t i = all.size(); i-- > 0;) {
    const auto& m = all[i];
    const int u = MacRomanToUnicode(int(m.CharCode));
    // Codes with no Unicode value (result zero or below) are skipped.
    if (u <= 0) continue;
    // (3,1) receives the Unicode value, and (3,0) receives the Mac code plus 0xF000; any other
    // pair gets no mappings.
    if (PlatformID == 3 && NewEncodingID == 1)
      target->AddMapping(m.GlyphIndex, uint32_t(u));
    else if (PlatformID == 3 && NewEncodingID == 0)
      target->AddMapping(m.GlyphIndex, m.CharCode + 0xF000);
  }
}

}  // namespace tsy
