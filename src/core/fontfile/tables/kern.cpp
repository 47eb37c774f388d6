#include "fontfile/tables/kern.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "fontfile/fontexception.h"
#include "fontfile/renumber/glyphmap.h"
#include "fontfile/tables/tablewindow.h"
#include "fontfile/warnings.h"

namespace tsy {

namespace {

bool Less(const TKerningPair& A, const TKerningPair& B) {
  return A.Left < B.Left || (A.Left == B.Left && A.Right < B.Right);
}

uint32_t Key(uint16_t L, uint16_t R) { return (uint32_t(L) << 16) | R; }

constexpr uint16_t kHorizontal = 0x0001;
constexpr uint16_t kCrossStream = 0x0004;

// Subtables whose pairs join the font's list: format 0, horizontal, not
// cross-stream. The minimum and override bits travel with the pairs.
bool IsPairSubtable(uint16_t Coverage) {
  return (Coverage >> 8) == 0 && (Coverage & kHorizontal) && !(Coverage & kCrossStream);
}

}  // namespace

void TTableKern::Edited() {
  if (FKeptTable.empty()) return;
  // The Apple table is replaced by pairs from here on: a version 0 table.
  FKeptTable.clear();
  Version = 0;
}

void TTableKern::Clear() {
  FPairs.clear();
  FSorted = true;
  Edited();
}

size_t TTableKern::SubtableCount() const {
  std::map<uint16_t, size_t> groups;
  for (const TKerningPair& p : FPairs) ++groups[CoverageOf(p)];
  size_t n = FKeptSubtables.size();
  for (const auto& [coverage, count] : groups) n += (count + kMaxPairsPerSubtable - 1) / kMaxPairsPerSubtable;
  return n;
}

void TTableKern::AddPair(const TKerningPair& Pair) {
  // The exact count is only worth taking near the limit: below it even 256
  // coverage groups with a part-filled subtable each leave room.
  const size_t roomy = (kMaxSubtables - std::min(kMaxSubtables, FKeptSubtables.size() + 256)) * kMaxPairsPerSubtable;
  if (FPairs.size() >= roomy) {
    const uint16_t coverage = CoverageOf(Pair);
    const size_t sameGroup = size_t(
        std::count_if(FPairs.begin(), FPairs.end(), [&](const TKerningPair& p) { return CoverageOf(p) == coverage; }));
    if (sameGroup % kMaxPairsPerSubtable == 0 && SubtableCount() >= kMaxSubtables)
      throw FontException(Format("[%s] Can't have more than %d kerning pairs", ClassName(), int(FPairs.size())));
  }
  // Pairs read from a file keep the file's order, which need not be sorted;
  // then the first greater pair is found by walking.
  auto at = FSorted ? std::upper_bound(FPairs.begin(), FPairs.end(), Pair, Less)
                    : std::find_if(FPairs.begin(), FPairs.end(), [&](const TKerningPair& p) { return Less(Pair, p); });
  FPairs.insert(at, Pair);
  Edited();
}

int TTableKern::FindPair(uint16_t Left, uint16_t Right) const {
  for (size_t i = 0; i < FPairs.size(); ++i)
    if (FPairs[i].Left == Left && FPairs[i].Right == Right) return int(i);
  return -1;
}

void TTableKern::DeletePair(size_t Index) {
  FPairs.erase(FPairs.begin() + long(Index));
  Edited();
}

bool TTableKern::GlyphEditOfKeptBytes() const {
  if (!FKeptSubtables.empty())
    TWarningCollector::Add("[kern] The kern subtables kept byte for byte are not renumbered with the glyphs.");
  if (FKeptTable.empty()) return false;
  TWarningCollector::Add("[kern] The kern table kept byte for byte is not renumbered with the glyphs.");
  return true;
}

void TTableKern::InsertGlyph(uint16_t Index) {
  if (GlyphEditOfKeptBytes()) return;
  for (auto& p : FPairs) {
    if (p.Left >= Index) p.Left = CheckedUInt16(int64_t(p.Left) + 1, "Kerning glyph index");
    if (p.Right >= Index) p.Right = CheckedUInt16(int64_t(p.Right) + 1, "Kerning glyph index");
  }
}

void TTableKern::DeleteGlyph(uint16_t Index) {
  if (GlyphEditOfKeptBytes()) return;
  std::erase_if(FPairs, [&](const TKerningPair& p) { return p.Left == Index || p.Right == Index; });
  for (auto& p : FPairs) {
    if (p.Left > Index) --p.Left;
    if (p.Right > Index) --p.Right;
  }
}

void TTableKern::SwapGlyphs(uint16_t A, uint16_t B) {
  if (GlyphEditOfKeptBytes()) return;
  auto swap = [&](uint16_t& g) {
    if (g == A)
      g = B;
    else if (g == B)
      g = A;
  };
  for (auto& p : FPairs) {
    swap(p.Left);
    swap(p.Right);
  }
  FSorted = std::is_sorted(FPairs.begin(), FPairs.end(), Less);
}

void TTableKern::ApplyGlyphMap(const TGlyphMap& Map) {
  // A table kept whole is renumbered as bytes by the caller.
  if (!FKeptTable.empty()) return;
  // A glyph past the last one stays past it, moved by the change of the
  // glyph count, so that undoing an insertion brings it back.
  const int64_t growth = int64_t(Map.NewCount()) - int64_t(Map.OldCount());
  auto moved = [&](uint16_t G) -> int64_t {
    if (G >= Map.OldCount()) return int64_t(G) + growth <= 0xFFFF ? int64_t(G) + growth : TGlyphMap::kDeleted;
    return Map.New(G);
  };
  size_t out = 0;
  for (const TKerningPair& p : FPairs) {
    const int64_t left = moved(p.Left), right = moved(p.Right);
    if (left == TGlyphMap::kDeleted || right == TGlyphMap::kDeleted) continue;
    TKerningPair& q = FPairs[out++];
    q = p;
    q.Left = uint16_t(left);
    q.Right = uint16_t(right);
  }
  FPairs.resize(out);
  std::stable_sort(FPairs.begin(), FPairs.end(), Less);
  FSorted = true;
}

void TTableKern::RemoveKeptSubtable(size_t K) {
  if (K >= FKeptSubtables.size()) return;
  FKeptSubtables.erase(FKeptSubtables.begin() + long(K));
  std::erase_if(FOrder, [&](const TSlot& Slot) { return Slot.Kept == int(K); });
  for (TSlot& slot : FOrder)
    if (slot.Kept > int(K)) --slot.Kept;
}

void TTableKern::WritePairsOfGlyphs(TStream& S, const std::vector<uint16_t>& Glyphs) const {
  const std::unordered_set<uint16_t> set(Glyphs.begin(), Glyphs.end());
  const uint64_t at = S.Position();
  WriteUInt16(S, 0);
  int64_t count = 0;
  for (size_t i = FPairs.size(); i-- > 0;) {
    const TKerningPair& p = FPairs[i];
    if (!set.count(p.Left) && !set.count(p.Right)) continue;
    WriteUInt16(S, p.Left);
    WriteUInt16(S, p.Right);
    WriteInt16(S, p.Value);
    ++count;
  }
  const uint64_t end = S.Position();
  S.Seek(at);
  WriteUInt16(S, CheckedUInt16(count, "Kerning pair count"));
  S.Seek(end);
}

void TTableKern::ReadPairs(TStream& S) {
  const uint16_t n = ReadUInt16(S);
  std::vector<TKerningPair> pairs(n);
  for (TKerningPair& p : pairs) {
    p.Left = ReadUInt16(S);
    p.Right = ReadUInt16(S);
    p.Value = ReadInt16(S);
  }
  // Many pairs come back at once when thousands of deleted glyphs return:
  // one sort instead of an insertion each. Near the limit every pair is
  // checked on its own.
  const size_t roomy = (kMaxSubtables - std::min(kMaxSubtables, FKeptSubtables.size() + 256)) * kMaxPairsPerSubtable;
  if (n < 32 || FPairs.size() + n >= roomy) {
    for (const TKerningPair& p : pairs) AddPair(p);
    return;
  }
  // The program's own stream lists them last to first.
  FPairs.insert(FPairs.end(), pairs.rbegin(), pairs.rend());
  std::stable_sort(FPairs.begin(), FPairs.end(), Less);
  FSorted = true;
  Edited();
}

void TTableKern::LoadFromStream(TStream& S) {
  FPairs.clear();
  FKeptSubtables.clear();
  FOrder.clear();
  FKeptTable.clear();
  FSorted = true;
  Coverage = 1;
  std::vector<uint8_t> holder;
  TReadOnlyStream t = TableWindow(S, holder);
  Version = ReadUInt16(t);
  const uint16_t nTables = ReadUInt16(t);
  if (Version == 1 && nTables == 0 && t.Size() > 8) {
    // Apple's kern table (a 32-bit version 1.0 and subtable count) has
    // formats of its own: kept whole rather than lost at the next save.
    TWarningCollector::Add("[kern] An Apple kern table (version 1) is kept byte for byte; its pairs cannot be edited.");
    FKeptTable.assign(t.Memory(), t.Memory() + t.Size());
    return;
  }
  // Where each pair stands in FPairs and which subtable gave it.
  std::unordered_map<uint32_t, std::pair<size_t, uint32_t>> seen;
  bool warnedDuplicate = false, mainFound = false;
  uint64_t at = 4;
  for (uint32_t i = 0; i < nTables; ++i) {
    if (at + 6 > t.Size()) {
      TWarningCollector::AddFmt("[kern] Subtable %u lies past the end of the table; reading stops.", i);
      break;
    }
    t.Seek(at);
    const uint16_t version = ReadUInt16(t), length = ReadUInt16(t), coverage = ReadUInt16(t);
    const int format = coverage >> 8;
    if (length < 6) {
      // a zero length would loop on the same bytes
      TWarningCollector::AddFmt("[kern] Subtable %u has the length %d; reading stops.", i, int(length));
      break;
    }
    uint64_t next = at + length;
    if (format != 0 || version != 0 || !IsPairSubtable(coverage)) {
      if (format == 2)
        TWarningCollector::AddFmt("Unsupported Kern FormatType %d Version %d.", format, version);
      else if (format != 0)
        TWarningCollector::AddFmt("Unknown Kern FormatType %d Version %d.", format, version);
      else if (version != 0)
        TWarningCollector::AddFmt("Unsupported Kern SubtableVersion: FormatType %d SubtableVersion %d.", format,
                                  version);
      if (next > t.Size()) {
        TWarningCollector::AddFmt("[kern] Subtable %u runs past the end of the table and is dropped.", i);
        break;
      }
      FOrder.push_back({int(FKeptSubtables.size()), coverage});
      FKeptSubtables.emplace_back(t.Memory() + at, t.Memory() + next);
      at = next;
      continue;
    }
    if (!mainFound) {
      mainFound = true;
      Coverage = coverage;
    }
    if (std::none_of(FOrder.begin(), FOrder.end(),
                     [&](const TSlot& s) { return s.Kept < 0 && s.Coverage == coverage; }))
      FOrder.push_back({-1, coverage});
    const uint16_t nPairs = ReadUInt16(t), searchRange = ReadUInt16(t), entrySelector = ReadUInt16(t),
                   rangeShift = ReadUInt16(t);
    const TSearchParams p = CalcSearchParams(nPairs, 6);
    if (searchRange != p.SearchRange)
      TWarningCollector::AddFmt("Integrity: Kern SubtableFormat0 SearchRange not correct (%d should be %d).",
                                searchRange, p.SearchRange);
    if (entrySelector != p.EntrySelector)
      TWarningCollector::AddFmt("Integrity: Kern SubtableFormat0 EntrySelector not correct (%d should be %d).",
                                entrySelector, p.EntrySelector);
    if (rangeShift != p.RangeShift)
      TWarningCollector::AddFmt("Integrity: Kern SubtableFormat0 RangeShift not correct (%d should be %d).", rangeShift,
                                p.RangeShift);
    if (nPairs > kMaxPairsPerSubtable) {
      // Such subtables exist: their 16-bit length wrapped, so the pairs
      // themselves say where the subtable ends.
      TWarningCollector::AddFmt("[kern] Subtable %u holds %d pairs, more than its length field can count.", i,
                                int(nPairs));
      next = at + 14 + 6ull * nPairs;
    }
    const uint16_t pairCoverage = coverage == Coverage ? kMainCoverage : coverage;
    const uint64_t pairsAt = at + 14;
    for (uint32_t k = 0; k < nPairs; ++k) {
      if (pairsAt + 6ull * k + 6 > t.Size()) {
        TWarningCollector::AddFmt("[kern] Only %u of %d kerning pairs fit the table.", k, nPairs);
        break;
      }
      t.Seek(pairsAt + 6ull * k);
      TKerningPair pair;
      pair.Left = ReadUInt16(t);
      pair.Right = ReadUInt16(t);
      pair.Value = ReadInt16(t);
      pair.Coverage = pairCoverage;
      const auto [it, added] = seen.try_emplace(Key(pair.Left, pair.Right), FPairs.size(), i);
      if (added) {
        FPairs.push_back(pair);
        continue;
      }
      if (!warnedDuplicate) TWarningCollector::Add("kern table has same kerning pair twice (or more).");
      warnedDuplicate = true;
      // Within one subtable a lookup finds one of the two: the first is
      // kept. A later subtable's pair is the font's last word on it.
      if (it->second.second != i) {
        FPairs[it->second.first] = pair;
        it->second.second = i;
      }
    }
    at = next;
  }
  FSorted = std::is_sorted(FPairs.begin(), FPairs.end(), Less);
}

void TTableKern::SaveToStream(TStream& S) const {
  if (!FKeptTable.empty()) {
    S.Write(FKeptTable.data(), FKeptTable.size());
    return;
  }
  // Format 0 lookups binary-search the pairs, so each subtable's pairs go
  // out sorted whatever order reading or glyph swapping left them in.
  std::map<uint16_t, std::vector<TKerningPair>> groups;
  for (const TKerningPair& p : FPairs) groups[uint16_t(CoverageOf(p) & 0x00FF)].push_back(p);
  size_t subtables = FKeptSubtables.size();
  for (auto& [coverage, pairs] : groups) {
    std::stable_sort(pairs.begin(), pairs.end(), Less);
    subtables += (pairs.size() + kMaxPairsPerSubtable - 1) / kMaxPairsPerSubtable;
  }
  if (subtables > kMaxSubtables)
    throw FontException(Format("[%s] Can't have more than %d kern subtables", ClassName(), int(kMaxSubtables)));
  WriteUInt16(S, Version);
  WriteUInt16(S, uint16_t(subtables));

  auto writeGroup = [&](uint16_t Coverage) {
    auto it = groups.find(Coverage);
    if (it == groups.end()) return;
    const std::vector<TKerningPair>& pairs = it->second;
    for (size_t from = 0; from < pairs.size(); from += kMaxPairsPerSubtable) {
      const size_t n = std::min(kMaxPairsPerSubtable, pairs.size() - from);
      WriteUInt16(S, 0);
      WriteUInt16(S, uint16_t(14 + 6 * n));
      WriteUInt16(S, Coverage);
      WriteUInt16(S, uint16_t(n));
      const TSearchParams p = CalcSearchParams(uint32_t(n), 6);
      WriteUInt16(S, p.SearchRange);
      WriteUInt16(S, p.EntrySelector);
      WriteUInt16(S, p.RangeShift);
      for (size_t k = from; k < from + n; ++k) {
        WriteUInt16(S, pairs[k].Left);
        WriteUInt16(S, pairs[k].Right);
        WriteInt16(S, pairs[k].Value);
      }
    }
    groups.erase(it);
  };
  for (const TSlot& slot : FOrder) {
    if (slot.Kept >= 0) {
      const std::vector<uint8_t>& bytes = FKeptSubtables[size_t(slot.Kept)];
      S.Write(bytes.data(), bytes.size());
    } else {
      writeGroup(uint16_t(slot.Coverage & 0x00FF));
    }
  }
  // Kept subtables added by hand have no place yet; pairs of a coverage the
  // file did not have (a new table's) come last.
  for (size_t k = 0; k < FKeptSubtables.size(); ++k)
    if (std::none_of(FOrder.begin(), FOrder.end(), [&](const TSlot& s) { return s.Kept == int(k); }))
      S.Write(FKeptSubtables[k].data(), FKeptSubtables[k].size());
  while (!groups.empty()) writeGroup(groups.begin()->first);
}

}  // namespace tsy
