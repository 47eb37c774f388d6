// The document manager: owned objects, notifications, undo batches, the
// overview selection helpers, glyph shifting and the save-time commands.
#include "document/fontmanager.h"

#include "document/openfont.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <set>

#include "common/numeric.h"
#include "document/platformlines.h"
#include "document/tablesnapshot.h"
#include "fontfile/fontexception.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/name.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

// Whether a debugger is attached: undo captions then show level sizes.
bool DebuggerAttached() {
  // Linux only: without the status file, or without a TracerPid line, the answer is false.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  return false;
}

int64_t LocalSecondsSince1904() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Rounds to the nearest whole second before the conversion to local time.
  time_t seconds = now.tv_sec + (now.tv_nsec >= 500000000 ? 1 : 0);
  tm local{};
  // The result counts local wall-clock seconds, not UTC seconds.
  localtime_r(&seconds, &local);
  // Days from 1904-01-01 to the local date, by the civil calendar.
  auto daysFromCivil = [](int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The final constant makes the count zero on the Unix epoch day. For example, (1970, 1, 1)
    // traces to 719468 - 719468 = 0.
    return era * 146097 + doe - 719468;
  };
  // Subtracting the count for the first day of 1904 rebases the day number.
  const int64_t days = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - daysFromCivil(1904, 1, 1);
  return days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Takes the plain per-side minimum and maximum, with no notion of an empty rectangle; callers use
// it only once they hold a real box.
TFloatRect Union(const TFloatRect& A, const TFloatRect& B) {
  return {std::min(A.XMin, B.XMin), std::min(A.YMin, B.YMin), std::max(A.XMax, B.XMax), std::max(A.YMax, B.YMax)};
}

}  // namespace

// The edit-window list receives a users function. If the member index is current, only G's own
// entry is refreshed before asking; if it is stale, GlyphUsers rebuilds it completely through
// MemberIndex.
TTrueTypeFontManager::TTrueTypeFontManager()
    : Clock(LocalSecondsSince1904), FEditWindows([this](int32_t G) {
        // Asked right after G changed: G's own members are read again first.
        if (!FMemberIndexStale) FMemberIndex.UpdateGlyph(FFont.Outlines, G);
        return GlyphUsers(G);
      }) {
  FHistory.SetDebugging(DebuggerAttached());
}

// Members go in reverse order of creation: the edit-window list first, the
// font it was created on last.
TTrueTypeFontManager::~TTrueTypeFontManager() = default;

void TTrueTypeFontManager::SetFileName(const std::string& Name) {
  if (Name == FFileName) return;
  FFileName = Name;
  if (OnFileNameChange) OnFileNameChange(*this, FFileName);
}

void TTrueTypeFontManager::Changed() {
  // Any change may alter which glyphs a composite names, so the member index is rebuilt on its
  // next use.
  FMemberIndexStale = true;
  if (OnChange) OnChange(*this);
}

template <class Step>
void TTrueTypeFontManager::RunSteps(int Count, Step&& S) {
  // The callbacks come in pairs: OnAfterUndo runs even when a step throws, and the exception is
  // then rethrown. With Count 0 or less, no step runs but both callbacks still fire.
  FMemberIndexStale = true;
  if (OnBeforeUndo) OnBeforeUndo(*this);
  try {
    for (int i = 0; i < Count; ++i) S();
  } catch (...) {
    if (OnAfterUndo) OnAfterUndo(*this);
    throw;
  }
  if (OnAfterUndo) OnAfterUndo(*this);
}

void TTrueTypeFontManager::Undo(int Count) {
  RunSteps(Count, [this] { FHistory.Undo(); });
}

void TTrueTypeFontManager::Redo(int Count) {
  RunSteps(Count, [this] { FHistory.Redo(); });
}

void TTrueTypeFontManager::Repeat(int Count) {
  RunSteps(Count, [this] { FHistory.Repeat(); });
}

// ---------------------------------------------------------------------------
// Overview selection

void TTrueTypeFontManager::SelectAllGlyphs(bool Flag) {
  const int n = int(FFont.GlyphCount());
  // An empty font returns without calling Changed. With Flag false the empty vector clears the
  // selection.
  if (n == 0) return;
  std::vector<int32_t> all;
  if (Flag) {
    all.resize(size_t(n));
    for (int g = 0; g < n; ++g) all[size_t(g)] = g;
  }
  FSelectedGlyphs.Replace(std::move(all));
  Changed();
}

// Unlike SelectAllGlyphs, this calls Changed even when the font has no glyphs.
void TTrueTypeFontManager::InvertSelection() {
  const int n = int(FFont.GlyphCount());
  std::vector<int32_t> inverted;
  for (int g = 0; g < n; ++g)
    if (!FSelectedGlyphs.IsSelected(g)) inverted.push_back(g);
  FSelectedGlyphs.Replace(std::move(inverted));
  Changed();
}

// Marks glyphs that cmap maps from whitespace or invisible characters, so that an empty outline
// there is expected. Glyph indices past the glyph count are ignored, and without a cmap nothing is
// marked.
std::vector<bool> TTrueTypeFontManager::BlankGlyphs() const {
  std::vector<bool> blank(FFont.GlyphCount(), false);
  const TTableCmap* cmap = FindTyped<TTableCmap>(FFont, "cmap");
  if (!cmap) return blank;
  auto mark = [&](const TCmapEncodingTableEntry* Entry, auto IsBlank) {
    if (!Entry || !Entry->SubTable) return;
    for (const auto& m : Entry->SubTable->Mappings.All())
      if (IsBlank(m.CharCode) && m.GlyphIndex < blank.size()) blank[m.GlyphIndex] = true;
  };
  // The (1, 0) subtable counts every code up to 32 as blank. The (3, 1) subtable counts only the
  // listed Unicode code points.
  mark(cmap->SubTables.Find(1, 0), [](uint32_t C) { return C <= 32; });
  mark(cmap->SubTables.Find(3, 1), [](uint32_t C) {
    return C == 0x0020 || C == 0x00A0 || C == 0x1680 || (C >= 0x2000 && C <= 0x2011) ||
           (C >= 0x2028 && C <= 0x202F) || (C >= 0x205F && C <= 0x2063) || C == 0x3000 || C == 0xFEFF;
  });
  return blank;
}

void TTrueTypeFontManager::SelectIncomplete() {
  const std::vector<bool> blank = BlankGlyphs();
  std::vector<int32_t> incomplete;
  for (size_t g = 0; g < FFont.GlyphCount(); ++g)
    if (FFont.Outlines.Items(g)->GetKind() == okEmpty && !blank[g]) incomplete.push_back(int32_t(g));
  FSelectedGlyphs.Replace(std::move(incomplete));
  Changed();
}

void TTrueTypeFontManager::FillPlatformInformation() {
  FPlatformInformation.Build(NamePlatformPairs(FindTyped<TTableName>(FFont, "name")),
                             CmapPlatformPairs(FindTyped<TTableCmap>(FFont, "cmap")));
}

// ---------------------------------------------------------------------------
// Glyph helpers

const TReverseMemberIndex& TTrueTypeFontManager::MemberIndex() const {
  // A member index is rebuilt in full when it is marked stale or when its glyph count no longer
  // matches, as after a glyph is inserted or deleted. It is built lazily through mutable members,
  // so const callers can trigger the rebuild.
  if (FMemberIndexStale || FMemberIndex.GlyphCount() != FFont.Outlines.Count()) {
    FMemberIndex.Build(FFont.Outlines);
    FMemberIndexStale = false;
  }
  return FMemberIndex;
}

std::vector<int32_t> TTrueTypeFontManager::GlyphUsers(int32_t G) const { return MemberIndex().AllUsers(G); }

bool TTrueTypeFontManager::HasGlyphInstructions() const { return FFont.HasGlyphInstructions(); }

std::string TTrueTypeFontManager::GlyphIndexText(int G) const {
  bool hex = true;
  // Hexadecimal is the default when no settings instance exists. Glyph 26 prints as "$001a", or as
  // "26" in decimal.
  if (TRegistrySettings* settings = TRegistrySettings::AccessInstance(0)) hex = settings->ValueHexadecimal();
  return hex ? Format("$%.4x", G) : Format("%d", G);
}

std::string TTrueTypeFontManager::GlyphUndoName(int G, const std::string& Suffix) const {
  // For example, "Glyph $001a - Remove Hinting".
  return "Glyph " + GlyphIndexText(G) + " - " + Suffix;
}

void TTrueTypeFontManager::SetTransformOrigin(int G, int Anchor) {
  const TFloatRect f = FEditWindows.GetSelectionFrame(nullptr, G);
  // Anchor picks a cell of a 3 by 3 grid over the frame: row 0 is the top (YMax), column 0 the
  // left edge. Anchor 4 is the centre, and Anchor 5 gives the right edge at half height.
  const int column = Anchor % 3, row = Anchor / 3;
  const double x = column == 0 ? f.XMin : column == 1 ? (f.XMin + f.XMax) / 2 : f.XMax;
  const double y = row == 0 ? f.YMax : row == 1 ? (f.YMin + f.YMax) / 2 : f.YMin;
  // With a nullptr caller, every subscriber of G is notified.
  FEditWindows.StoreTransformOrigin(nullptr, G, {x, y});
}

void TTrueTypeFontManager::UpdateSelectionFrame(int G) {
  // Returns without an entry for G or with an index out of range.
  if (!FEditWindows.HasEntry(G) || G < 0 || size_t(G) >= FFont.GlyphCount()) return;
  const TOutlineBase* outline = FFont.Outlines.Items(size_t(G));
  if (const auto* simple = dynamic_cast<const TOutlineSimple*>(outline)) {
    TContourSelection sel;
    FEditWindows.GetContours(nullptr, G, sel);
    bool any = false;
    TFloatRect frame;
    // Selected contour indices outside the outline are skipped. With none left, the stored frame
    // stays as it was.
    for (int k = 0; k < sel.Count(); ++k) {
      const int32_t c = sel.Items(k);
      if (c < 0 || size_t(c) >= simple->Contours.size()) continue;
      const TFloatRect r = simple->Contours[size_t(c)].GetPointBounds();
      frame = any ? Union(frame, r) : r;
      any = true;
    }
    if (any) FEditWindows.SetSelectionFrame(nullptr, G, frame);
  } else if (const auto* composite = dynamic_cast<const TOutlineComposite*>(outline)) {
    TGlyphSelection sel;
    FEditWindows.GetMembers(nullptr, G, sel);
    bool any = false;
    TFloatRect frame;
    for (int k = 0; k < sel.Count(); ++k) {
      const int32_t m = sel.Items(k);
      if (m < 0 || size_t(m) >= composite->Members.size()) continue;
      TOutlineContours contours;
      // Each selected member's contours are taken with an identity transform, so the frame is in
      // the composite's own coordinates.
      composite->AddMemberContours(contours, size_t(m), TOutlineTransform{});
      const TFloatRect r = GetPointBounds(contours);
      frame = any ? Union(frame, r) : r;
      any = true;
    }
    if (any) FEditWindows.SetMemberFrame(nullptr, G, frame);
  }
  // The origin always moves to the centre of the stored frame, including when the frame was not
  // updated above.
  SetTransformOrigin(G, 4);
}

// G must be a valid glyph index, since nothing here checks it.
void TTrueTypeFontManager::ShiftGlyph(int G, double Dx) {
  TOutlineBase* outline = FFont.Outlines.Items(size_t(G));
  if (auto* simple = dynamic_cast<TOutlineSimple*>(outline)) {
    for (TContour& c : simple->Contours)
      for (TTrueTypePoint& p : c.Points) p.X += Dx;
  } else if (auto* composite = dynamic_cast<TOutlineComposite*>(outline)) {
    for (TCompositeMember& m : composite->Members) m.OffsetX += Dx;
  } else if (TTableHmtx* hmtx = FFont.Hmtx(); hmtx && size_t(G) < hmtx->Metrics.size()) {
    // Nothing to move: the origin moves instead, as the bearing.
    hmtx->SetLeftSideBearing(G, int64_t(hmtx->LeftSideBearing(G)) - RoundHalfUp(Dx));
  }
  UpdateSelectionFrame(G);
  // Only the composites that name G need their members adjusted; the reverse
  // index knows them without a walk over the font, and a shift changes no
  // member's glyph, so the index stays valid.
  for (int32_t u : MemberIndex().DirectUsers(G))
    if (auto* user = dynamic_cast<TOutlineComposite*>(FFont.Outlines.Items(size_t(u))))
      for (TCompositeMember& m : user->Members)
        if (m.GlyphIndex == G) {
          // The member's points moved by Dx before its transform.
          const TRealPoint back = m.TakeBackOffset(Dx);
          m.OffsetX -= back.X;
          m.OffsetY -= back.Y;
        }
}

// Shifts every listed glyph so that its box's left edge equals its stored left side bearing. With
// a bearing of 50 and XMin 30, d = 20 moves the glyph 20 units right. Invalid indices, empty
// outlines and glyphs already aligned are skipped.
void TTrueTypeFontManager::KeepBearings(const std::vector<int>& Glyphs) {
  TTableHmtx* hmtx = FFont.Hmtx();
  if (!hmtx) return;
  std::vector<std::pair<int, double>> shifts;
  for (int g : Glyphs) {
    if (g < 0 || size_t(g) >= FFont.GlyphCount() || size_t(g) >= hmtx->Metrics.size()) continue;
    TOutlineBase* outline = FFont.Outlines.Items(size_t(g));
    if (outline->GetKind() == okEmpty) continue;
    outline->UpdateBounds();
    const double d = double(hmtx->LeftSideBearing(g)) - outline->Bounds.XMin;
    if (d == 0) continue;
    ShiftGlyph(g, d);
    outline->UpdateBounds();
    shifts.push_back({g, d});
  }
  if (shifts.empty()) return;
  // The undo data is [count][glyph as uint16][shift as double]..., which UndoShiftGlyphs replays
  // with each shift negated.
  TMemoryStream& s = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { UndoShiftGlyphs(S); });
  WriteUInt32(s, uint32_t(shifts.size()));
  for (const auto& [g, d] : shifts) {
    WriteUInt16(s, uint16_t(g));
    WriteDouble(s, d);
  }
  FEditWindows.AllGlyphsChanged();
}

// ---------------------------------------------------------------------------
// Automatic removal of a glyph's hinting

bool TTrueTypeFontManager::RemoveGlyphHintingIfNeeded(int G) {
  TOutlineBase* outline = FFont.Outlines.Items(size_t(G));
  // Returns false and records nothing when the glyph has no instructions.
  if (!outline->HasInstructions()) return false;
  RecordLevel(GlyphUndoName(G, "Remove Hinting"), [&] {
    TMemoryStream& s =
        FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { RestoreGlyphInstructions(S); });
    // The undo data is the glyph index followed by the instructions as they were before clearing.
    WriteUInt16(s, CheckedUInt16(G, "glyph index"));
    outline->WriteInstructions(s);
    outline->ClearInstructions();
  });
  return true;
}

// Undoes a hinting removal. It first registers the inverse item, which needs only the index, and
// then reads the saved instructions back into the glyph. An index outside the font throws
// EStreamError.
void TTrueTypeFontManager::RestoreGlyphInstructions(TStream& Data) {
  const int g = ReadUInt16(Data);
  if (size_t(g) >= FFont.GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
  WriteUInt16(
      FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { RemoveGlyphInstructionsAgain(S); }),
      uint16_t(g));
  FFont.Outlines.Items(size_t(g))->ReadInstructions(Data);
  FEditWindows.GlyphChanged(g);
  Changed();
}

// The inverse of RestoreGlyphInstructions: it saves the current instructions into a new restoring
// item and clears them again, so undo and redo can alternate any number of times.
void TTrueTypeFontManager::RemoveGlyphInstructionsAgain(TStream& Data) {
  const int g = ReadUInt16(Data);
  if (size_t(g) >= FFont.GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
  TOutlineBase* outline = FFont.Outlines.Items(size_t(g));
  TMemoryStream& s =
      FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { RestoreGlyphInstructions(S); });
  WriteUInt16(s, uint16_t(g));
  outline->WriteInstructions(s);
  outline->ClearInstructions();
  FEditWindows.GlyphChanged(g);
  Changed();
}

// ---------------------------------------------------------------------------
// Save-time commands

bool TTrueTypeFontManager::SetLeftSideBearingAtX0() {
  TTableHmtx* hmtx = FFont.Hmtx();
  // The points stay where they are: the stored bearing is set to their left
  // edge, so the file says what every rasterizer draws. Loading and the edits
  // keep the two equal, so a glyph nobody edited costs one look at its box.
  TMemoryStream stale, bearings;
  uint32_t staleCount = 0, bearingCount = 0;
  // One pass does two jobs: it refreshes each non-empty outline's box, saving the old one where it
  // differed, and it aligns the bearing to the refreshed box.
  for (size_t g = 0; g < FFont.GlyphCount(); ++g) {
    TOutlineBase* outline = FFont.Outlines.Items(g);
    if (outline->GetKind() == okEmpty) continue;
    const TFloatRect stored = outline->Bounds;
    outline->UpdateBounds();
    if (!(outline->Bounds == stored)) {
      WriteUInt16(stale, uint16_t(g));
      WriteFloatRect(stale, stored);
      ++staleCount;
    }
    const int64_t points =
        outline->GetKind() == okComposite ? outline->GetCompositePointCount() : outline->GetPointCount();
    // Without hmtx, past its metrics, or for a glyph with no points, only the box refresh applies.
    if (!hmtx || g >= hmtx->Metrics.size() || points == 0) continue;
    // The edge is the rounded left edge minus the origin offset. XMin 12.5 with offset 0 gives 13;
    // a stored bearing of 10 is saved and replaced by 13.
    const int32_t edge = RoundHalfUp(outline->Bounds.XMin) - outline->OriginOffset;
    // Edges that do not fit a signed 16-bit bearing keep their old value.
    if (edge == hmtx->LeftSideBearing(int(g)) || edge < -32768 || edge > 32767) continue;
    WriteUInt16(bearings, uint16_t(g));
    WriteInt32(bearings, hmtx->LeftSideBearing(int(g)));
    hmtx->SetLeftSideBearing(int(g), edge);
    ++bearingCount;
  }
  // Nothing changed, so no undo level is recorded.
  if (staleCount == 0 && bearingCount == 0) return false;
  // The changes are already made by now; the level only stores the old boxes and bearings, each in
  // a swap item.
  RecordLevel("Set Left Side Bearing at x=0", [&] {
    TMemoryStream& boxes = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { SwapBounds(S); });
    WriteUInt16(boxes, uint16_t(std::min<uint32_t>(staleCount, 0xFFFF)));
    boxes.Write(stale.Memory(), size_t(stale.Size()));
    TMemoryStream& b = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { SwapBearings(S); });
    WriteUInt32(b, bearingCount);
    b.Write(bearings.Memory(), size_t(bearings.Size()));
  });
  Changed();
  FEditWindows.AllGlyphsChanged();
  return true;
}

// Swaps the saved boxes with the current ones and registers the same operation with the current
// values, so the item is its own inverse. The format is [count as uint16][glyph][rectangle]....
void TTrueTypeFontManager::SwapBounds(TStream& Data) {
  TMemoryStream& s = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { SwapBounds(S); });
  const uint16_t n = ReadUInt16(Data);
  WriteUInt16(s, n);
  for (uint16_t k = 0; k < n; ++k) {
    const int g = ReadUInt16(Data);
    if (size_t(g) >= FFont.GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
    TOutlineBase* outline = FFont.Outlines.Items(size_t(g));
    WriteUInt16(s, uint16_t(g));
    WriteFloatRect(s, outline->Bounds);
    outline->Bounds = ReadFloatRect(Data);
  }
}

// [count][glyph][left side bearing]...
void TTrueTypeFontManager::SwapBearings(TStream& Data) {
  // Self-inverse like SwapBounds: each stored bearing is exchanged with the current one. A glyph
  // index past hmtx, or a font without hmtx, throws EStreamError.
  TTableHmtx* hmtx = FFont.Hmtx();
  TMemoryStream& s = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { SwapBearings(S); });
  const uint32_t n = ReadUInt32(Data);
  WriteUInt32(s, n);
  for (uint32_t k = 0; k < n; ++k) {
    const int g = ReadUInt16(Data);
    const int32_t lsb = ReadInt32(Data);
    if (!hmtx || size_t(g) >= hmtx->Metrics.size()) throw EStreamError(Format("Glyph index %d out of range", g));
    WriteUInt16(s, uint16_t(g));
    WriteInt32(s, hmtx->LeftSideBearing(g));
    hmtx->SetLeftSideBearing(g, lsb);
  }
  Changed();
  FEditWindows.AllGlyphsChanged();
}

// [count][glyph][shift]...: each glyph moved back by its shift.
void TTrueTypeFontManager::UndoShiftGlyphs(TStream& Data) {
  // The new item holds the negated shifts, so replaying it moves the glyphs forward again.
  TMemoryStream& s = FHistory.AddUndoItem([this](TUndoRedoRepeatItem&, TStream& S) { UndoShiftGlyphs(S); });
  const uint32_t n = ReadUInt32(Data);
  WriteUInt32(s, n);
  for (uint32_t k = 0; k < n; ++k) {
    const int g = ReadUInt16(Data);
    const double d = ReadDouble(Data);
    if (size_t(g) >= FFont.GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
    WriteUInt16(s, uint16_t(g));
    WriteDouble(s, -d);
    ShiftGlyph(g, -d);
    FFont.Outlines.Items(size_t(g))->UpdateBounds();
  }
  Changed();
  FEditWindows.AllGlyphsChanged();
}

bool TTrueTypeFontManager::UpdateModifiedDateTime() {
  TTableHead* head = FFont.Head();
  if (!head) return false;
  // Clock is replaceable, so callers can fix the time; an empty Clock falls back to the local
  // time.
  const int64_t now = Clock ? Clock() : LocalSecondsSince1904();
  // An unchanged timestamp records no undo level.
  if (now == head->modified) return false;
  RecordLevel("Update Modified DateTime field", [&] {
    // A snapshot of the whole head table is taken before the field changes, so undo restores the
    // old value.
    RecordState(TSnapshotKind::Table, "head", TNotify::None);
    head->modified = now;
  });
  return true;
}

void TTrueTypeFontManager::RunSaveTimeCommands(TRegistrySettings& Settings) {
  // Bearings are aligned before the timestamp changes. Each step runs only when its setting is on,
  // and each records its own undo level.
  if (Settings.SetLeftSideBearingPointAtX0()) SetLeftSideBearingAtX0();
  if (Settings.UpdateModifiedDateTimeField()) UpdateModifiedDateTime();
}

void TTrueTypeFontManager::SaveFontFile(const std::string& FileName, TRegistrySettings& Settings) {
  // Save-time preparation, including the commands above, runs before the file is written.
  PrepareSave(Settings);
  WriteFontFile(FileName);
}

void TTrueTypeFontManager::PrepareSave(TRegistrySettings& Settings) {
  PrepareFontForSave(FFont, Settings);
  RunSaveTimeCommands(Settings);
}

void TTrueTypeFontManager::WriteFontFile(const std::string& FileName) { FFont.SaveToFile(FileName); }

}  // namespace tsy
