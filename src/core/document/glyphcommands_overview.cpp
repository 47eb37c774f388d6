// The whole-glyph commands of the overview: insert, delete, cut, make empty
// and make simple, with the renumbering of every table that names glyphs.
#include <algorithm>
#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "document/glyphcommands_internal.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/renumber/renumbertables.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/post.h"

namespace tsy {

namespace {

// Glyph indices are 16 bits wide, so a font holds at most 65535 glyphs.
constexpr size_t kMaxGlyphs = 0xFFFF;

// A whole glyph order: the count, then every glyph as 16 bits.
void WriteGlyphOrder(TStream& S, const std::vector<int32_t>& Order) {
  // The count is written as 32 bits, and each index goes through CheckedUInt16 with a label for
  // its message.
  WriteUInt32(S, uint32_t(Order.size()));
  for (int32_t g : Order) WriteUInt16(S, CheckedUInt16(g, "glyph index"));
}

std::vector<int32_t> ReadGlyphOrder(TStream& S) {
  const uint32_t n = ReadUInt32(S);
  // The count is checked before the vector is allocated, so a damaged stream cannot ask for a huge
  // order.
  if (n > kMaxGlyphs) throw EStreamError("Damaged glyph order");
  std::vector<int32_t> order(n);
  for (int32_t& g : order) g = ReadUInt16(S);
  return order;
}

void WriteGlyphList(TStream& S, const std::vector<int32_t>& Glyphs) {
  // The count is 16 bits, so a list holds at most 65535 glyphs.
  WriteUInt16(S, CheckedUInt16(int64_t(Glyphs.size()), "glyph count"));
  for (int32_t g : Glyphs) WriteUInt16(S, CheckedUInt16(g, "glyph index"));
}

// Snapshots read in a batch leave the members unlinked until the end; the
// members are linked again whichever way the batch ends, so no member ever
// keeps pointing at a replaced outline.
class TRelinkAfterSnapshots {
public:
  explicit TRelinkAfterSnapshots(TFontOutlines& Outlines) : FOutlines(Outlines) {}
  // The destructor runs only when Now was never reached, for example when a snapshot read throws
  // partway through the batch.
  ~TRelinkAfterSnapshots() {
    if (!FDone) FOutlines.ResolveReferences();
  }
  TRelinkAfterSnapshots(const TRelinkAfterSnapshots&) = delete;
  TRelinkAfterSnapshots& operator=(const TRelinkAfterSnapshots&) = delete;
  void Now() {
    // The flag is set first, so the destructor never resolves a second time, even if this call
    // throws.
    FDone = true;
    FOutlines.ResolveReferences();
  }

private:
  TFontOutlines& FOutlines;
  bool FDone = false;
};

std::vector<int32_t> ReadGlyphList(TStream& S) {
  std::vector<int32_t> glyphs(ReadUInt16(S));
  for (int32_t& g : glyphs) g = ReadUInt16(S);
  // Sorting and removing duplicates gives callers ascending, distinct indices whatever order the
  // stream held; InsertionLanding needs exactly that.
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  return glyphs;
}

}  // namespace

// ---------------------------------------------------------------------------
// A change of the glyph order in every table

int TTrueTypeFontManager::InsertAdvanceWidth() const {
  const TTableOS_2* os2 = FFont.OS2();
  // Inserted glyphs take the OS/2 average width, clamped to 0..65535, or 0 when the font has no
  // OS/2 table.
  return os2 ? std::clamp<int>(os2->xAvgCharWidth, 0, 0xFFFF) : 0;
}

bool TTrueTypeFontManager::PrepareGlyphMap(const TGlyphMap& Map, const std::string& CommandName,
                                           TGlyphRenumbering& Plan) {
  // Plan is filled even when the user declines. No question is asked when nothing would be lost or
  // no callback is set.
  Plan = FFont.PrepareRenumbering(Map);
  if ((Plan.Dropped.empty() && Plan.LoseColour.empty()) || !OnConfirmTableLoss) return true;
  std::vector<std::string> losses;
  if (!Plan.Dropped.empty())
    losses.push_back(Format("remove the tables %s, which this program cannot renumber",
                            JoinTags(Plan.DroppedTags()).c_str()));
  if (!Plan.LoseColour.empty())
    losses.push_back(Format("take the colour from %s, whose colour layers or images use a deleted glyph",
                            Plan.LoseColourNames.c_str()));
  // The callback's answer decides; false means the caller makes no change.
  return OnConfirmTableLoss(*this, Format("%s will %s. Continue?", CommandName.c_str(), JoinTags(losses).c_str()));
}

void TTrueTypeFontManager::RecordTablesOf(const TGlyphRenumbering& Plan) {
  // Recorded before the glyph items, so undo brings these bytes back after
  // the glyphs: whatever the reverse renumbering wrote, the tables end
  // exactly as they were.
  std::set<std::string> tags;
  // A std::set records each table once. A dropped table counts only when its tag is four
  // characters long, and cmap and kern count whenever the plan rewrites their subtables or pairs.
  for (const auto& entry : Plan.TableBytes) tags.insert(entry.first);
  for (const TDroppedTable& d : Plan.Dropped)
    if (d.Tag.size() == 4) tags.insert(d.Tag);
  if (!Plan.CmapSubtables.empty()) tags.insert("cmap");
  if (!Plan.KernSubtables.empty() || !Plan.KernTable.empty()) tags.insert("kern");
  for (const std::string& tag : tags)
    if (FFont.FindTable(tag)) RecordState(TSnapshotKind::Table, tag, TNotify::None);
}

void TTrueTypeFontManager::ApplyGlyphRenumbering(const TGlyphRenumbering& Plan, uint16_t InsertedAdvance) {
  // The edit windows are told about the map before the font's tables change. FMemberIndexStale
  // then marks the composite member index for a rebuild.
  FEditWindows.GlyphsRenumbered(Plan.Map);
  FFont.ApplyRenumbering(Plan, InsertedAdvance);
  FMemberIndexStale = true;
}

void TTrueTypeFontManager::ReportRemovedTables(const TGlyphRenumbering& Plan) {
  // After the command, never from undo or redo: the tables an undo removes
  // on the way come back from their own undo items.
  if (!Plan.Dropped.empty() && OnTablesRemoved)
    OnTablesRemoved(*this, Format("Removed the tables %s: this program cannot renumber them.",
                                  JoinTags(Plan.DroppedTags()).c_str()));
  if (!Plan.LoseColour.empty() && OnTablesRemoved)
    OnTablesRemoved(*this, Format(Plan.LoseColour.size() == 1
                                      ? "%zu glyph lost its colour: its colour layers or images used a deleted glyph (%s)."
                                      : "%zu glyphs lost their colour: their colour layers or images used a deleted "
                                        "glyph (%s).",
                                  Plan.LoseColour.size(), Plan.LoseColourNames.c_str()));
}

namespace {

// The new indices no old glyph lands on: the inserted glyphs, ascending.
std::vector<int32_t> InsertedGlyphs(const TGlyphMap& Map) {
  std::vector<int32_t> inserted;
  for (size_t n = 0; n < Map.NewCount(); ++n)
    if (Map.Old(int64_t(n)) == TGlyphMap::kDeleted) inserted.push_back(int32_t(n));
  return inserted;
}

// The insertion that puts empty glyphs exactly at the indices Glyphs
// (ascending, distinct) of the font it makes.
TGlyphMap InsertionLanding(size_t Count, const std::vector<int32_t>& Glyphs) {
  std::vector<int32_t> at;
  at.reserve(Glyphs.size());
  // Each target is lowered by the number of insertions before it, because those insertions already
  // shift it up. For Count = 5 and Glyphs = {1, 3}, at becomes {1, 2}: one glyph goes before old 1
  // and one before old 2, which lands them on new indices 1 and 3. The value is capped at Count,
  // which means the end of the font.
  for (size_t k = 0; k < Glyphs.size(); ++k) at.push_back(std::min<int32_t>(Glyphs[k] - int32_t(k), int32_t(Count)));
  return TGlyphMap::Insertion(Count, at);
}

}  // namespace

// ---------------------------------------------------------------------------
// Insert

TGlyphMap TTrueTypeFontManager::InsertionMap(int Count, int Position, const std::vector<int32_t>& Selected) const {
  // Count glyphs go at each position. ipAtTop uses slot 0 and ipAfterLast the end. Any other
  // position uses each selected glyph g, or g + 1 when the glyphs go after each selected one.
  const size_t n = FFont.GlyphCount();
  switch (Position) {
    case ipAtTop: return TGlyphMap::Insertion(n, {0}, Count);
    case ipAfterLast: return TGlyphMap::Insertion(n, {int32_t(n)}, Count);
    default: {
      std::vector<int32_t> at;
      for (int32_t g : Selected) at.push_back(g + (Position == ipAfterEachSelected ? 1 : 0));
      return TGlyphMap::Insertion(n, at, Count);
    }
  }
}

std::vector<int32_t> TTrueTypeFontManager::DoInsertGlyphs(const TGlyphRenumbering& Plan) {
  // The order is: table snapshots, the undo item, then the change itself. Undo then deletes the
  // listed glyphs before the recorded table bytes return.
  RecordTablesOf(Plan);
  // Glyphs appended after the last change no table that names glyphs by
  // number, but the undo deletes them, and a deletion writes every such
  // table anew: their bytes come back from a snapshot, so undo gives back
  // the font's bytes.
  if (Plan.Map.KeepsNumbers() && !Plan.Map.DeletesAny())
    for (size_t i = 0; i < FFont.TableCount(); ++i) {
      const std::string tag = FFont.Table(i)->Tag();
      if (NamesGlyphsByNumber(tag) && !Plan.TableBytes.contains(tag))
        RecordState(TSnapshotKind::Table, tag, TNotify::None);
    }
  const std::vector<int32_t> inserted = InsertedGlyphs(Plan.Map);
  // The undo item holds the new indices of the inserted glyphs, for UndoInsertGlyphs to delete.
  WriteGlyphList(FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { UndoInsertGlyphs(S); }), inserted);
  ApplyGlyphRenumbering(Plan, uint16_t(InsertAdvanceWidth()));
  return inserted;
}

void TTrueTypeFontManager::InsertGlyphs(int Count, int Position) {
  // A non-positive count or an unknown position is ignored without a message.
  if (Count <= 0 || Position < ipAtTop || Position > ipAfterEachSelected) return;
  std::vector<int32_t> selected;
  for (int32_t g : FSelectedGlyphs.Glyphs())
    if (g >= 0 && size_t(g) < FFont.GlyphCount()) selected.push_back(g);
  const bool perSelected = Position == ipBeforeEachSelected || Position == ipAfterEachSelected;
  if (perSelected && selected.empty()) return;
  // Refused before anything changes: glyph indices are 16 bits wide.
  const uint64_t adding = uint64_t(Count) * (perSelected ? selected.size() : 1);
  if (FFont.GlyphCount() + adding > kMaxGlyphs)
    throw FontException(Format("Cannot insert %llu glyphs: a font holds at most 65535 glyphs and this one has %zu.",
                               static_cast<unsigned long long>(adding), FFont.GlyphCount()));
  // Kerning pairs may name glyphs past the last one; they move up with the
  // count and must not pass 65535.
  if (const TTableKern* kern = FFont.Kern())
    for (size_t k = 0; k < kern->PairCount(); ++k)
      for (uint16_t g : {kern->Pair(k).Left, kern->Pair(k).Right})
        if (g >= FFont.GlyphCount() && g + adding > kMaxGlyphs)
          throw ERangeError(Format("Kerning glyph index out of range: a pair names glyph %u", unsigned(g)));
  TGlyphRenumbering plan;
  // All range checks come before the question, and a declined question leaves no undo level.
  if (!PrepareGlyphMap(InsertionMap(Count, Position, selected), "Inserting glyphs", plan)) return;
  std::vector<int32_t> inserted;
  try {
    RecordLevel("Insert Glyphs", [&] {
      // Only ipAtTop gets a repeat item, because RepeatInsertGlyphs refuses every other position.
      // When AddRepeatItem returns null, nothing is written.
      if (Position == ipAtTop)
        if (TMemoryStream* r =
                FHistory.AddRepeatItem([this](TUndoRedoRepeatItem&, TStream& S) { RepeatInsertGlyphs(S); })) {
          WriteUInt16(*r, uint16_t(Count));
          WriteUInt16(*r, uint16_t(Position));
          FSelectedGlyphs.SaveToStream(*r);
        }
      inserted = DoInsertGlyphs(plan);
    });
  } catch (...) {
    // The views are refreshed even when recording fails, and then the error is passed on.
    Changed();
    throw;
  }
  FSelectedGlyphs.Clear();
  // After the command, exactly the inserted glyphs are selected.
  for (int32_t g : inserted) FSelectedGlyphs.SetSelected(g, true);
  Changed();
  ReportRemovedTables(plan);
}

// The repeat prepares its plan directly, so no table-loss question is asked and no removal report
// follows.
void TTrueTypeFontManager::RepeatInsertGlyphs(TStream& Data) {
  const int count = ReadUInt16(Data);
  const int position = ReadUInt16(Data);
  // Only position and count are read back; the repeat always inserts at the top.
  if (position != ipAtTop) throw EStreamError(Format("Insert position %d cannot be repeated", position));
  if (FFont.GlyphCount() + size_t(count) > kMaxGlyphs)
    throw FontException(Format("Cannot insert %d glyphs: a font holds at most 65535 glyphs and this one has %zu.",
                               count, FFont.GlyphCount()));
  DoInsertGlyphs(FFont.PrepareRenumbering(InsertionMap(count, position, {})));
  Changed();
}

void TTrueTypeFontManager::UndoInsertGlyphs(TStream& Data) {
  const std::vector<int32_t> glyphs = ReadGlyphList(Data);
  // DeleteGlyphList filters, sorts and prepares its own deletion plan from the stored list.
  DeleteGlyphList(glyphs);
  FSelectedGlyphs.Clear();
  Changed();
}

// ---------------------------------------------------------------------------
// Delete

void TTrueTypeFontManager::DeleteGlyphList(const std::vector<int32_t>& Glyphs, const TGlyphRenumbering* Prepared) {
  // Indices outside the font are dropped and duplicates removed; an empty result records nothing.
  std::vector<int32_t> s;
  for (int32_t g : Glyphs)
    if (g >= 0 && size_t(g) < FFont.GlyphCount()) s.push_back(g);
  std::sort(s.begin(), s.end());
  s.erase(std::unique(s.begin(), s.end()), s.end());
  if (s.empty()) return;
  // A plan the user already confirmed is reused; the undo and redo paths prepare a fresh one.
  const TGlyphRenumbering plan =
      Prepared ? *Prepared : FFont.PrepareRenumbering(TGlyphMap::Deletion(FFont.GlyphCount(), s));
  const TGlyphMap& map = plan.Map;
  // Undo replays these items in reverse. C re-creates the empty slots, B refills them, A restores
  // the composites once their members exist again, and the table bytes come back last.
  RecordTablesOf(plan);

  // A: composites outside the set that use a glyph of it become simple.
  {
    // Only surviving composites are saved, and a member counts only when its index lies inside the
    // font and the map deletes it.
    TMemoryStream& a = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { RestoreComposites(S); });
    std::vector<int32_t> users;
    for (size_t i = 0; i < FFont.GlyphCount(); ++i) {
      if (map.New(int64_t(i)) == TGlyphMap::kDeleted) continue;
      const auto* c = dynamic_cast<const TOutlineComposite*>(FFont.Outlines.Items(i));
      if (c && std::any_of(c->Members.begin(), c->Members.end(), [&](const TCompositeMember& M) {
            return M.GlyphIndex < FFont.GlyphCount() && map.New(M.GlyphIndex) == TGlyphMap::kDeleted;
          }))
        users.push_back(int32_t(i));
    }
    WriteUInt16(a, CheckedUInt16(int64_t(users.size()), "glyph count"));
    for (int32_t i : users) {
      WriteUInt16(a, uint16_t(i));
      FFont.Outlines.WriteSnapshot(i, a);
    }
    // The renumbering flattens them with every member still in place.
  }

  // B: everything the deleted glyphs carry, from the highest to the lowest.
  {
    // Layout: count, then for each glyph from highest to lowest its index, outline snapshot, name
    // (only if post has names), bearing and advance as int32 (0 without metrics) and cmap record;
    // kerning pairs follow. RestoreGlyphData reads the same order, so both must change together.
    TMemoryStream& b = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { RestoreGlyphData(S); });
    const TTablePost* post = FFont.Post();
    const TTableHmtx* hmtx = FFont.Hmtx();
    const TTableCmap* cmap = FFont.Cmap();
    const TTableKern* kern = FFont.Kern();
    WriteUInt16(b, uint16_t(s.size()));
    // One pass over the mappings for all deleted glyphs, not one per glyph.
    std::unordered_map<uint16_t, std::vector<uint8_t>> mappings;
    if (cmap) {
      const std::unordered_set<uint16_t> set(s.begin(), s.end());
      mappings = cmap->SubTables.GlyphMappingRecords(set);
    }
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
      const int g = *it;
      WriteUInt16(b, uint16_t(g));
      FFont.Outlines.WriteSnapshot(g, b);
      if (post && post->HasGlyphNames()) WriteShortString(b, post->GetName(size_t(g)));
      const bool metrics = hmtx && size_t(g) < hmtx->Metrics.size();
      WriteInt32(b, metrics ? hmtx->LeftSideBearing(g) : 0);
      WriteInt32(b, metrics ? hmtx->AdvanceWidth(g) : 0);
      if (cmap) {
        // at expects the single pass to have produced an entry for every deleted glyph.
        const std::vector<uint8_t>& record = mappings.at(uint16_t(g));
        b.Write(record.data(), record.size());
      }
    }
    if (kern) {
      std::vector<uint16_t> glyphs(s.begin(), s.end());
      kern->WritePairsOfGlyphs(b, glyphs);
    }
  }

  // C: the slots to re-create.
  WriteGlyphList(FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { RecreateGlyphSlots(S); }), s);

  // Deletion inserts nothing, so the inserted advance is 0.
  ApplyGlyphRenumbering(plan, 0);
}

// This runs as the undo of item C. It records DeleteGlyphsAgain first so redo can delete again,
// then inserts empty slots at the exact old indices and selects them.
void TTrueTypeFontManager::RecreateGlyphSlots(TStream& Data) {
  const std::vector<int32_t> glyphs = ReadGlyphList(Data);
  // The slots are checked against the 65535 limit before anything changes.
  if (FFont.GlyphCount() + glyphs.size() > kMaxGlyphs)
    throw EStreamError("The glyphs to restore do not fit the font");
  WriteGlyphList(FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { DeleteGlyphsAgain(S); }), glyphs);
  FSelectedGlyphs.Clear();
  // The tables kept as bytes come back from their own undo items.
  ApplyGlyphRenumbering(FFont.PrepareRenumbering(InsertionLanding(FFont.GlyphCount(), glyphs)), 0);
  for (int32_t g : glyphs) FSelectedGlyphs.SetSelected(g, true);
}

// The slots must already exist, which RecreateGlyphSlots ensures. A name is set only within the
// post name count, and metrics only where the glyph has its own entry. Cmap and kern are marked
// edited even when the font lacks them.
void TTrueTypeFontManager::RestoreGlyphData(TStream& Data) {
  TTablePost* post = FFont.Post();
  TTableHmtx* hmtx = FFont.Hmtx();
  TTableCmap* cmap = FFont.Cmap();
  TTableKern* kern = FFont.Kern();
  const int n = ReadUInt16(Data);
  std::vector<int> restored;
  // The guard relinks the composite members even if a read throws partway.
  TRelinkAfterSnapshots relink(FFont.Outlines);
  for (int k = 0; k < n; ++k) {
    const int g = ReadUInt16(Data);
    if (size_t(g) >= FFont.GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
    FFont.Outlines.ReadSnapshot(g, Data, false);
    if (post && post->HasGlyphNames()) {
      const std::string name = ReadShortString(Data);
      if (size_t(g) < post->NameCount()) post->SetName(size_t(g), name);
    }
    const int32_t lsb = ReadInt32(Data), advance = ReadInt32(Data);
    if (hmtx && size_t(g) < hmtx->Metrics.size()) {
      hmtx->SetLeftSideBearing(g, lsb);
      hmtx->SetAdvanceWidth(g, advance);
    }
    if (cmap) cmap->SubTables.ReadGlyphMappings(Data, uint16_t(g));
    restored.push_back(g);
  }
  if (kern) kern->ReadPairs(Data);
  FFont.TableEdited("cmap");
  FFont.TableEdited("kern");
  relink.Now();
  // One notification for all: telling each restored glyph would look for
  // its users glyph by glyph, over the whole font each time.
  if (!restored.empty()) FEditWindows.AllGlyphsChanged();
}

// This reads the snapshots from item A back into the composites that were flattened, then relinks
// them through the guard.
void TTrueTypeFontManager::RestoreComposites(TStream& Data) {
  const int n = ReadUInt16(Data);
  TRelinkAfterSnapshots relink(FFont.Outlines);
  for (int k = 0; k < n; ++k) {
    const int g = ReadUInt16(Data);
    if (size_t(g) >= FFont.GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
    FFont.Outlines.ReadSnapshot(g, Data, false);
  }
  relink.Now();
  if (n > 0) FEditWindows.AllGlyphsChanged();
  Changed();
}

void TTrueTypeFontManager::DeleteGlyphsAgain(TStream& Data) {
  // This is the redo of a delete, kept by RecreateGlyphSlots.
  DeleteGlyphList(ReadGlyphList(Data));
  FSelectedGlyphs.Clear();
  Changed();
}

// ---------------------------------------------------------------------------
// Exchange and reorder

void TTrueTypeFontManager::ExchangeGlyphs(int A, int B) {
  const size_t n = FFont.GlyphCount();
  // Out-of-range indices, or A equal to B, change nothing.
  if (A < 0 || B < 0 || size_t(A) >= n || size_t(B) >= n || A == B) return;
  std::vector<int32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = int32_t(i);
  // For n = 4, A = 1 and B = 3, the order becomes {0, 3, 2, 1}.
  std::swap(order[size_t(A)], order[size_t(B)]);
  PermuteGlyphs(order, "Exchange Glyphs");
}

bool TTrueTypeFontManager::PermuteGlyphs(const std::vector<int32_t>& NewOrder, const std::string& UndoName) {
  // A wrong length is a caller error, so it throws invalid_argument rather than a stream error.
  if (NewOrder.size() != FFont.GlyphCount())
    throw std::invalid_argument(Format("A new order of %zu glyphs for a font of %zu", NewOrder.size(),
                                       FFont.GlyphCount()));
  const TGlyphMap map = TGlyphMap::Permutation(NewOrder);
  // The identity order, and a declined question, both return false with no level.
  if (map.KeepsNumbers()) return false;
  TGlyphRenumbering plan;
  if (!PrepareGlyphMap(map, UndoName, plan)) return false;
  RenumberingLevel(UndoName, plan, [&] { DoPermuteGlyphs(plan); });
  return true;
}

void TTrueTypeFontManager::RenumberingLevel(const std::string& Name, const TGlyphRenumbering& Plan,
                                            const std::function<void()>& Body) {
  // On failure the views still refresh before the error is passed on. On success the selection is
  // cleared and removed tables are reported once.
  try {
    RecordLevel(Name, Body);
  } catch (...) {
    Changed();
    throw;
  }
  FSelectedGlyphs.Clear();
  Changed();
  ReportRemovedTables(Plan);
}

void TTrueTypeFontManager::DoPermuteGlyphs(const TGlyphRenumbering& Plan) {
  RecordTablesOf(Plan);
  // The undo item holds the order that brings every glyph back: old index
  // of each new position is the new index of each old glyph.
  TMemoryStream& u = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { UndoPermuteGlyphs(S); });
  // If old 0, 1 and 2 move to 1, 2 and 0, OldToNew is {1, 2, 0}. Read back as an order, it puts
  // the glyph now at 1 (old 0) in slot 0, and so on, which restores the original order.
  WriteGlyphOrder(u, Plan.Map.OldToNew());
  ApplyGlyphRenumbering(Plan, 0);
}

void TTrueTypeFontManager::UndoPermuteGlyphs(TStream& Data) {
  const std::vector<int32_t> order = ReadGlyphOrder(Data);
  if (order.size() != FFont.GlyphCount()) throw EStreamError("The glyph order does not fit the font");
  // Going through DoPermuteGlyphs records the inverse again, so redo works the same way as undo.
  DoPermuteGlyphs(FFont.PrepareRenumbering(TGlyphMap::Permutation(order)));
  FSelectedGlyphs.Clear();
  Changed();
}

void TTrueTypeFontManager::DeleteGlyphs() {
  if (FSelectedGlyphs.Count() == 0) return;
  const std::vector<int32_t> glyphs = FSelectedGlyphs.Glyphs();
  TGlyphRenumbering plan;
  // The confirmed plan is handed to DeleteGlyphList so it is not prepared a second time.
  if (!PrepareGlyphMap(TGlyphMap::Deletion(FFont.GlyphCount(), glyphs), "Deleting glyphs", plan)) return;
  RenumberingLevel("Delete Glyphs", plan, [&] { DeleteGlyphList(glyphs, &plan); });
}

void TTrueTypeFontManager::CutGlyphs(const TGlyphCopyEvent& CopyToClipboard) {
  if (FSelectedGlyphs.Count() == 0) return;
  const std::vector<int32_t> glyphs = FSelectedGlyphs.Glyphs();
  TGlyphRenumbering plan;
  if (!PrepareGlyphMap(TGlyphMap::Deletion(FFont.GlyphCount(), glyphs), "Cutting glyphs", plan)) return;
  // Copied before the level opens: a copy that fails leaves no empty level.
  if (CopyToClipboard) CopyToClipboard(*this, FSelectedGlyphs);
  RenumberingLevel("Cut Glyphs", plan, [&] { DeleteGlyphList(glyphs, &plan); });
}

// ---------------------------------------------------------------------------
// Make empty, make simple

void TTrueTypeFontManager::ReplaceSelectedGlyphs(const std::string& Name, bool Decompose) {
  // Decomposition affects only composite glyphs; making empty affects every glyph that is not
  // already empty.
  if (FSelectedGlyphs.Count() == 0) return;
  std::vector<int32_t> affected;
  for (int32_t g : FSelectedGlyphs.Glyphs()) {
    if (g < 0 || size_t(g) >= FFont.GlyphCount()) continue;
    const int kind = FFont.Outlines.Items(size_t(g))->GetKind();
    if (Decompose ? kind == okComposite : kind != okEmpty) affected.push_back(g);
  }
  try {
    RecordLevel(Name, [&] {
      TMemoryStream& s =
          FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { SwapGlyphSnapshots(S); });
      // One swap item holds the snapshot of every affected glyph, taken before any of them
      // changes.
      WriteUInt16(s, CheckedUInt16(int64_t(affected.size()), "glyph count"));
      for (int32_t g : affected) {
        WriteUInt16(s, uint16_t(g));
        FFont.Outlines.WriteSnapshot(g, s);
      }
      // Every decomposition is built while all members are still in place.
      for (int32_t g : affected) {
        if (Decompose)
          FFont.Outlines.Decompose(g);
        else
          FFont.Outlines.MakeEmpty(g);
      }
    });
  } catch (...) {
    Changed();
    throw;
  }
  // Only affected glyphs are reported, after the level closes.
  for (int32_t g : affected) FEditWindows.GlyphChanged(g);
  Changed();
}

// Undo and redo are the same step. Each glyph's current outline goes into a new swap item before
// the stored one is read, so running the new item swaps them back.
void TTrueTypeFontManager::SwapGlyphSnapshots(TStream& Data) {
  const int n = ReadUInt16(Data);
  TMemoryStream& s = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { SwapGlyphSnapshots(S); });
  WriteUInt16(s, uint16_t(n));
  FSelectedGlyphs.Clear();
  std::vector<int> touched;
  TRelinkAfterSnapshots relink(FFont.Outlines);
  for (int k = 0; k < n; ++k) {
    const int g = ReadUInt16(Data);
    if (size_t(g) >= FFont.GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
    // The restored glyphs become the selection.
    FSelectedGlyphs.SetSelected(g, true);
    WriteUInt16(s, uint16_t(g));
    FFont.Outlines.WriteSnapshot(g, s);
    FFont.Outlines.ReadSnapshot(g, Data, false);
    touched.push_back(g);
  }
  relink.Now();
  if (!touched.empty()) FEditWindows.AllGlyphsChanged();
  Changed();
}

void TTrueTypeFontManager::MakeEmpty() { ReplaceSelectedGlyphs("Make Empty", false); }

void TTrueTypeFontManager::MakeSimple() { ReplaceSelectedGlyphs("Make Simple", true); }

}  // namespace tsy
