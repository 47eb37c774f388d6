/*
 * Implements the clipboard commands for whole glyphs and for contours. Copy writes several formats
 * per selected glyph. The paste commands decode and check all clipboard data into plans before any
 * undo item is added or the font changes. Each change is recorded as an undo item whose stream
 * holds the old state. On undo or redo, the matching Swap function reads that stream, registers a
 * reverse item of the same kind holding the current state, and writes the stored state back. A
 * paste maps clipboard entries to glyphs by position through PasteDestination and wraps all its
 * items in one RecordLevel, so they undo together.
 */
#include "document/clipboardcommands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/fontmanager.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/post.h"

namespace tsy {

// Entry J goes to the J-th selected glyph; with exactly one glyph selected, entries beyond the
// first run on through the following glyph indices. Example: selection {5} in a font of 7 glyphs
// gives 5 and 6 for J = 0 and 1, then -1 from J = 2 on; selection {3, 9} gives -1 for J = 2. The
// sum is formed in 64 bits so it cannot wrap int32, and any index outside the font yields -1.
int32_t PasteDestination(const std::vector<int32_t>& Selection, size_t J, size_t GlyphCount) {
  int64_t d = -1;
  if (J < Selection.size())
    d = Selection[J];
  else if (Selection.size() == 1)
    d = int64_t(Selection[0]) + int64_t(J);
  return d >= 0 && uint64_t(d) < GlyphCount ? int32_t(d) : -1;
}

namespace {

// Sorted and without duplicates, so clipboard entries follow glyph order and the destinations of a
// multi-glyph selection rise with J.
std::vector<int32_t> SortedSelection(const TTrueTypeFontManager& M) {
  std::vector<int32_t> s = M.SelectedGlyphs().Glyphs();
  std::sort(s.begin(), s.end());
  s.erase(std::unique(s.begin(), s.end()), s.end());
  return s;
}

// Where the pasted data comes from, as far as the paste cares: without an
// identity (data of another program) nothing is scaled and no instructions
// are kept, since they would belong to a different font's program.
struct TPasteSource {
  bool KeepInstructions = false;
  double Scale = 1;
};

// DecodeFontIdentity throws EClipboardData when the identity bytes are too short. Scale is the
// destination em over the source em, e.g. 1000 / 2048 ≈ 0.488. A zero on either side, as written
// for a font without head, leaves Scale at 1.
TPasteSource ReadSource(const TTrueTypeFontManager& M, const TClipboardAccess& Clip) {
  TPasteSource src;
  if (!Clip.HasFormat(clipfmt::FontIdentification)) return src;
  const TClipboardFontIdentity id = DecodeFontIdentity(Clip.Data(clipfmt::FontIdentification));
  src.KeepInstructions = id.Id == M.Font().FontIdentification;
  const TTableHead* head = M.Font().Head();
  const uint16_t ud = head ? head->unitsPerEm : 0;
  if (id.UnitsPerEm != 0 && ud != 0 && id.UnitsPerEm != ud) src.Scale = double(ud) / double(id.UnitsPerEm);
  return src;
}

struct TPlannedOutline {
  int32_t Glyph;
  std::unique_ptr<TOutlineBase> Outline;
};

struct TPlannedMetrics {
  int32_t Glyph;
  // 64-bit so the scaled values can be range-checked before they are narrowed into hmtx.
  int64_t LeftSideBearing, AdvanceWidth;
};

// The decoded entry's own Glyph field, its index in the source font, is ignored; only its position
// in the list picks the destination. Decoding errors throw here, before anything changes.
std::vector<TPlannedOutline> PlanOutlines(const TClipboardAccess& Clip, const std::vector<int32_t>& Selection,
                                          size_t GlyphCount) {
  std::vector<TPlannedOutline> plan;
  if (!Clip.HasFormat(clipfmt::GlyphOutlines)) return plan;
  std::vector<TClipboardOutline> entries = DecodeGlyphOutlines(Clip.Data(clipfmt::GlyphOutlines));
  for (size_t j = 0; j < entries.size(); ++j) {
    const int32_t d = PasteDestination(Selection, j, GlyphCount);
    if (d < 0) break;  // destinations only grow: the rest has none either
    plan.push_back({d, std::move(entries[j].Outline)});
  }
  return plan;
}

// Scales each metric, then rejects values the hmtx fields cannot hold: the bearing must fit int16
// and the advance uint16. For example, an advance of 40000 pasted at scale 2.048 becomes 81920 and
// throws EClipboardData, which ends the whole paste because no undo item exists yet.
std::vector<TPlannedMetrics> PlanMetrics(const TClipboardAccess& Clip, const std::vector<int32_t>& Selection,
                                         size_t GlyphCount, double Scale) {
  std::vector<TPlannedMetrics> plan;
  if (!Clip.HasFormat(clipfmt::GlyphMetrics)) return plan;
  const std::vector<TClipboardMetrics> entries = DecodeGlyphMetrics(Clip.Data(clipfmt::GlyphMetrics));
  for (size_t j = 0; j < entries.size(); ++j) {
    const int32_t d = PasteDestination(Selection, j, GlyphCount);
    if (d < 0) break;
    // Truncation toward zero, so -7 at half the em gives -3.
    const int64_t lsb = int64_t(std::trunc(double(entries[j].LeftSideBearing) * Scale));
    const int64_t adv = int64_t(std::trunc(double(entries[j].AdvanceWidth) * Scale));
    if (lsb < std::numeric_limits<int16_t>::min() || lsb > std::numeric_limits<int16_t>::max() || adv < 0 ||
        adv > std::numeric_limits<uint16_t>::max())
      throw EClipboardData(clipfmt::GlyphMetrics,
                           Format("the metrics for glyph %d (%lld, %lld) do not fit the font", d,
                                  static_cast<long long>(lsb), static_cast<long long>(adv)));
    plan.push_back({d, lsb, adv});
  }
  return plan;
}

// A count the stream starts with, known only once the entries are written.
class TCountPatch {
public:
  // Remembers where the count goes and reserves it with a zero, so the stream has a valid count
  // before any entry is written.
  explicit TCountPatch(TStream& S) : FStream(S), FAt(S.Position()) { WriteUInt16(S, 0); }
  // Writes the count in place, then returns to the end so the next entry appends after the last
  // one. Callers patch after every entry, so if applying a later entry throws, the undo item's
  // count still matches the snapshots already written.
  void Finish(size_t Count) {
    const uint64_t end = FStream.Position();
    FStream.Seek(FAt);
    WriteUInt16(FStream, CheckedUInt16(int64_t(Count), "entry count"));
    FStream.Seek(end);
  }

private:
  TStream& FStream;
  uint64_t FAt;
};

// Guards undo data against a font whose glyph count has shrunk since the item was recorded.
int32_t ReadGlyphIndex(const TTrueTypeFontManager& M, TStream& S) {
  const int32_t g = ReadUInt16(S);
  if (size_t(g) >= M.Font().GlyphCount()) throw EStreamError(Format("Glyph index %d out of range", g));
  return g;
}

// [count][glyph][GlyphSnapshot]...: each stored outline goes back into its
// glyph, the current one into the item of the other direction.
void SwapOutlines(TTrueTypeFontManager& M, TStream& Data) {
  const uint16_t n = ReadUInt16(Data);
  // Registered before the loop so the reverse item can receive each current snapshot just before
  // it is overwritten; running that item later performs this same swap in the other direction.
  TMemoryStream& back =
      M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapOutlines(M, S); });
  WriteUInt16(back, n);
  std::vector<int32_t> changed;
  for (uint16_t k = 0; k < n; ++k) {
    const int32_t g = ReadGlyphIndex(M, Data);
    WriteUInt16(back, uint16_t(g));
    // The current outline must be saved before ReadSnapshot replaces it, or the reverse item would
    // hold the restored state instead of the one being undone.
    M.Font().Outlines.WriteSnapshot(g, back);
    M.Font().Outlines.ReadSnapshot(g, Data);
    changed.push_back(g);
  }
  // Notified only after the loop, when every listed glyph already holds its restored outline.
  for (int32_t g : changed) M.EditWindows().GlyphChanged(g);
  M.Changed();
}

// [count][glyph][lsb][advance]..., 32 bits each.
void SwapMetrics(TTrueTypeFontManager& M, TStream& Data) {
  TTableHmtx* hmtx = M.Font().Hmtx();
  const uint16_t n = ReadUInt16(Data);
  TMemoryStream& back =
      M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapMetrics(M, S); });
  WriteUInt16(back, n);
  for (uint16_t k = 0; k < n; ++k) {
    const int32_t g = ReadGlyphIndex(M, Data);
    const int32_t lsb = ReadInt32(Data), adv = ReadInt32(Data);
    // Checked per entry, so a zero count never needs the table.
    if (!hmtx) throw FontException("The font has no hmtx table");
    WriteUInt16(back, uint16_t(g));
    // Old values go into the reverse item in the same 32-bit layout this function reads.
    WriteInt32(back, hmtx->LeftSideBearing(g));
    WriteInt32(back, hmtx->AdvanceWidth(g));
    hmtx->SetLeftSideBearing(g, lsb);
    hmtx->SetAdvanceWidth(g, adv);
    M.EditWindows().GlyphChanged(g);
  }
  M.Changed();
}

// [count][glyph][name]...
void SwapNames(TTrueTypeFontManager& M, TStream& Data) {
  TTablePost* post = M.Font().Post();
  const uint16_t n = ReadUInt16(Data);
  TMemoryStream& back = M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapNames(M, S); });
  WriteUInt16(back, n);
  for (uint16_t k = 0; k < n; ++k) {
    const int32_t g = ReadGlyphIndex(M, Data);
    const std::string name = ReadShortString(Data);
    if (!post) throw FontException("The font has no post table");
    WriteUInt16(back, uint16_t(g));
    // The name being replaced goes to the reverse item before SetName overwrites it.
    WriteShortString(back, post->GetName(size_t(g)));
    post->SetName(size_t(g), name);
  }
  M.Changed();
}

// Serialises the table in its file form; LoadCmap does the reverse, so together they copy or
// restore a whole cmap.
std::vector<uint8_t> CmapBytes(const TTableCmap& Cmap) {
  TMemoryStream s;
  Cmap.SaveToStream(s);
  return s.Bytes();
}

void LoadCmap(TTableCmap& Cmap, const std::vector<uint8_t>& Bytes) {
  TMemoryStream s(Bytes);
  Cmap.LoadFromStream(s);
}

// The whole cmap table in its file form.
void SwapCmap(TTrueTypeFontManager& M, TStream& Data) {
  TTableCmap* cmap = M.Font().Cmap();
  if (!cmap) throw FontException("The font has no cmap table");
  // The stream holds nothing but the table, so its size is everything left in Data.
  std::vector<uint8_t> stored(Data.Remaining());
  if (!stored.empty()) Data.ReadExact(stored.data(), stored.size());
  TMemoryStream& back = M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapCmap(M, S); });
  const std::vector<uint8_t> current = CmapBytes(*cmap);
  back.Write(current.data(), current.size());
  // TableEdited and AllGlyphsChanged follow because the whole table is replaced, and any glyph's
  // mapping may now differ.
  LoadCmap(*cmap, stored);
  M.Font().TableEdited("cmap");
  M.EditWindows().AllGlyphsChanged();
  M.Changed();
}

// Records each glyph's current snapshot, then installs the planned outline. The outline is scaled
// to the destination em when Scale is not 1, and its instructions are dropped unless the source is
// this same font. The outlines are moved out of Plan, so afterwards only its Glyph fields are
// meaningful, which is all ApplyMetrics reads.
void ApplyOutlines(TTrueTypeFontManager& M, std::vector<TPlannedOutline>& Plan, const TPasteSource& Source) {
  TFontOutlines& outlines = M.Font().Outlines;
  TMemoryStream& s = M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapOutlines(M, S); });
  TCountPatch count(s);
  size_t done = 0;
  for (TPlannedOutline& p : Plan) {
    WriteUInt16(s, uint16_t(p.Glyph));
    outlines.WriteSnapshot(p.Glyph, s);
    ++done;
    count.Finish(done);
    outlines.SetOutline(p.Glyph, std::move(p.Outline));
    if (Source.Scale != 1) outlines.ScaleOutline(p.Glyph, Source.Scale);
    if (!Source.KeepInstructions) outlines.ClearInstructions(p.Glyph);
  }
  // Composites that use a pasted glyph must see its new outline.
  outlines.ResolveReferences();
  for (const TPlannedOutline& p : Plan) M.EditWindows().GlyphChanged(p.Glyph);
}

// Records the old bearing and advance of every planned glyph and sets the new ones; without an
// hmtx table or with nothing planned, no undo item is added. Outlines decides, per glyph, how the
// bearing relates to the points afterwards.
void ApplyMetrics(TTrueTypeFontManager& M, const std::vector<TPlannedMetrics>& Plan,
                  const std::vector<TPlannedOutline>& Outlines) {
  TTableHmtx* hmtx = M.Font().Hmtx();
  if (!hmtx || Plan.empty()) return;
  TMemoryStream& s = M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapMetrics(M, S); });
  TCountPatch count(s);
  size_t done = 0;
  for (const TPlannedMetrics& p : Plan) {
    WriteUInt16(s, uint16_t(p.Glyph));
    WriteInt32(s, hmtx->LeftSideBearing(p.Glyph));
    WriteInt32(s, hmtx->AdvanceWidth(p.Glyph));
    count.Finish(++done);
    hmtx->SetLeftSideBearing(p.Glyph, p.LeftSideBearing);
    hmtx->SetAdvanceWidth(p.Glyph, p.AdvanceWidth);
    M.EditWindows().GlyphChanged(p.Glyph);
  }
  // A bearing pasted alone places the points (the origin stays x = 0); one
  // pasted with its outline is rounded and scaled apart from it, and the
  // points say where the glyph is.
  std::vector<int> alone;
  for (const TPlannedMetrics& p : Plan) {
    const bool withOutline = std::any_of(Outlines.begin(), Outlines.end(),
                                         [&](const TPlannedOutline& O) { return O.Glyph == p.Glyph; });
    if (withOutline)
      M.BearingFollowsPoints(p.Glyph);
    else
      alone.push_back(p.Glyph);
  }
  M.KeepBearings(alone);
}

}  // namespace

bool CanCopyGlyphs(const TTrueTypeFontManager& Manager) { return Manager.SelectedGlyphs().Count() > 0; }

bool CanPasteGlyphData(const TTrueTypeFontManager& Manager, const TClipboardAccess& Clipboard) {
  // Pasting needs outlines on the clipboard; metrics alone do not enable it.
  return Manager.SelectedGlyphs().Count() > 0 && Clipboard.HasFormat(clipfmt::GlyphOutlines);
}

bool CanPasteSpecialGlyphData(const TTrueTypeFontManager& Manager, const TClipboardAccess& Clipboard) {
  // Paste special is offered only when mappings are present, which CopyGlyphs writes on every
  // copy.
  return Manager.SelectedGlyphs().Count() > 0 && Clipboard.HasFormat(clipfmt::GlyphMappings);
}

// Writes all six formats in one Put, each listing the glyphs of the sorted selection in the same
// order, so a paste can line their entries up by position. Nothing is put when no glyph is
// selected.
void CopyGlyphs(TTrueTypeFontManager& Manager, TClipboardAccess& Clipboard) {
  const std::vector<int32_t> glyphs = SortedSelection(Manager);
  if (glyphs.empty()) return;
  const TTrueTypeFont& font = Manager.Font();
  Clipboard.Put("Glyph Data", {
                                  {clipfmt::FontIdentification, EncodeFontIdentity(font)},
                                  {clipfmt::GlyphOutlines, EncodeGlyphOutlines(font, glyphs)},
                                  {clipfmt::GlyphMetrics, EncodeGlyphMetrics(font, glyphs)},
                                  {clipfmt::GlyphNames, EncodeGlyphNames(font, glyphs)},
                                  {clipfmt::GlyphMappings, EncodeGlyphMappings(font, glyphs)},
                                  {clipfmt::GlyphSelection, EncodeGlyphSelection(glyphs)},
                              });
}

// Only outlines and metrics are pasted here, both inside one undo level; names and mappings on the
// clipboard are left to PasteSpecialGlyphData.
void PasteGlyphData(TTrueTypeFontManager& Manager, const TClipboardAccess& Clipboard) {
  const std::vector<int32_t> selection = SortedSelection(Manager);
  if (selection.empty()) return;
  const size_t count = Manager.Font().GlyphCount();
  // Everything is read and checked before the font changes.
  const TPasteSource source = ReadSource(Manager, Clipboard);
  std::vector<TPlannedOutline> outlines = PlanOutlines(Clipboard, selection, count);
  const std::vector<TPlannedMetrics> metrics = PlanMetrics(Clipboard, selection, count, source.Scale);

  Manager.RecordLevel("Paste Glyph Data", [&] {
    ApplyOutlines(Manager, outlines, source);
    ApplyMetrics(Manager, metrics, outlines);
  });
  Manager.Changed();
}

// Destinations come from the clipboard's selection format: one per copied glyph, by position,
// through PasteDestination. Example: glyph 10 selected with three glyphs copied gives {10, 11,
// 12}; selection {10, 20} with three copied gives {10, 20}. Without the selection format there are
// no destinations and nothing is pasted, though the selection is still cleared inside the level.
void PasteSpecialGlyphData(TTrueTypeFontManager& Manager, const TClipboardAccess& Clipboard,
                           const TPasteSpecialOptions& Options) {
  const std::vector<int32_t> before = SortedSelection(Manager);
  if (before.empty()) return;
  TTrueTypeFont& font = Manager.Font();
  const size_t count = font.GlyphCount();

  const TPasteSource source = ReadSource(Manager, Clipboard);
  std::vector<int32_t> sources;
  if (Clipboard.HasFormat(clipfmt::GlyphSelection))
    sources = DecodeGlyphSelection(Clipboard.Data(clipfmt::GlyphSelection));
  std::vector<int32_t> selection;
  for (size_t j = 0; j < sources.size(); ++j) {
    const int32_t d = PasteDestination(before, j, count);
    if (d < 0) break;
    selection.push_back(d);
  }

  std::vector<TPlannedOutline> outlines;
  // Planned against the new destination list, so entry j lands on selection[j].
  if (Options.Outlines) outlines = PlanOutlines(Clipboard, selection, count);
  std::vector<TPlannedMetrics> metrics;
  if (Options.Metrics) metrics = PlanMetrics(Clipboard, selection, count, source.Scale);
  std::vector<TClipboardName> names;
  TTablePost* post = font.Post();
  // Names are decoded only when the destination's post table stores glyph names.
  if (Options.Names && post && post->HasGlyphNames() && Clipboard.HasFormat(clipfmt::GlyphNames))
    names = DecodeGlyphNames(Clipboard.Data(clipfmt::GlyphNames));
  std::vector<TClipboardGlyphMappings> mappings;
  TTableCmap* cmap = font.Cmap();
  if (Options.Mappings && cmap && Clipboard.HasFormat(clipfmt::GlyphMappings))
    mappings = DecodeGlyphMappings(Clipboard.Data(clipfmt::GlyphMappings));

  Manager.RecordLevel("Paste Special Glyph Data", [&] {
    Manager.SelectedGlyphs().Clear();
    for (int32_t g : selection) Manager.SelectedGlyphs().SetSelected(g, true);
    if (!outlines.empty()) ApplyOutlines(Manager, outlines, source);
    // Called even with no outlines planned; every metric then counts as pasted alone.
    ApplyMetrics(Manager, metrics, outlines);

    if (!names.empty()) {
      TMemoryStream& s =
          Manager.History().AddUndoItem([&Manager](TUndoRedoRepeatItem&, TStream& S) { SwapNames(Manager, S); });
      TCountPatch patch(s);
      size_t done = 0;
      for (size_t j = 0; j < names.size(); ++j) {
        const int32_t d = PasteDestination(selection, j, count);
        if (d < 0) break;
        // Only this entry is skipped; later destinations may still be covered by the name table.
        if (size_t(d) >= post->NameCount()) continue;
        WriteUInt16(s, uint16_t(d));
        WriteShortString(s, post->GetName(size_t(d)));
        patch.Finish(++done);
        post->SetName(size_t(d), names[j].Name);
      }
    }

    if (!mappings.empty()) {
      // Mappings are applied to a copy loaded from the current bytes, so an exception from the
      // cmap reader leaves the real table untouched and no undo item behind.
      TTableCmap copy;
      const std::vector<uint8_t> original = CmapBytes(*cmap);
      LoadCmap(copy, original);
      for (size_t j = 0; j < mappings.size(); ++j) {
        const int32_t d = PasteDestination(selection, j, count);
        if (d < 0) break;
        // The cmap's own reader applies the three modes to one glyph.
        TMemoryStream entry;
        // Rebuilds one clipboard entry in the layout ReadMappingsWithIDs reads: a count, then
        // platform ID, encoding ID and 32-bit character code for each mapping.
        WriteUInt16(entry, uint16_t(mappings[j].Mappings.size()));
        for (const TClipboardMapping& m : mappings[j].Mappings) {
          WriteUInt16(entry, m.PlatformID);
          WriteUInt16(entry, m.EncodingID);
          WriteUInt32(entry, m.CharCode);
        }
        entry.Seek(0);
        copy.SubTables.ReadMappingsWithIDs(entry, uint16_t(d), uint32_t(count), int(Options.MappingMode));
      }
      const std::vector<uint8_t> changed = CmapBytes(copy);
      // Comparing the file forms keeps a paste that maps nothing new from adding an undo item or
      // marking the cmap edited.
      if (changed != original) {
        TMemoryStream& s =
            Manager.History().AddUndoItem([&Manager](TUndoRedoRepeatItem&, TStream& S) { SwapCmap(Manager, S); });
        s.Write(original.data(), original.size());
        LoadCmap(*cmap, changed);
        Manager.Font().TableEdited("cmap");
        Manager.EditWindows().AllGlyphsChanged();
      }
    }
  });
  Manager.Changed();
}

// Returns the sorted, distinct contour indices selected for glyph G in window W, dropping any the
// outline does not have. The result is empty for an index outside the font or an outline that is
// not simple.
std::vector<int32_t> SelectedContours(const TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W,
                                      int32_t G) {
  std::vector<int32_t> out;
  if (G < 0 || size_t(G) >= Manager.Font().GlyphCount()) return out;
  const auto* simple = dynamic_cast<const TOutlineSimple*>(Manager.Font().Outlines.Items(size_t(G)));
  if (!simple) return out;
  TContourSelection sel;
  Manager.EditWindows().GetContours(W, G, sel);
  for (int i = 0; i < sel.Count(); ++i) {
    const int32_t c = sel.Items(i);
    if (c >= 0 && size_t(c) < simple->Contours.size()) out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool CanCopyContours(const TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W, int32_t G) {
  return Manager.EditWindows().GetEditMode(W, G) == emContour && !SelectedContours(Manager, W, G).empty();
}

void CopyContours(const TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W, int32_t G,
                  TClipboardAccess& Clipboard) {
  const std::vector<int32_t> selected = SelectedContours(Manager, W, G);
  if (selected.empty()) return;
  // The static_cast relies on SelectedContours returning entries only for a simple outline.
  const auto* simple = static_cast<const TOutlineSimple*>(Manager.Font().Outlines.Items(size_t(G)));
  std::vector<const TContour*> contours;
  for (int32_t c : selected) contours.push_back(&simple->Contours[size_t(c)]);
  Clipboard.Put("Glyph Contours", {{clipfmt::ContourData, EncodeContours(contours)}});
}

namespace {

// Returns -1 for an index outside the font, which matches none of the outline kinds tested below.
int KindOf(const TTrueTypeFontManager& M, int32_t G) {
  if (G < 0 || size_t(G) >= M.Font().GlyphCount()) return -1;
  return M.Font().Outlines.Items(size_t(G))->GetKind();
}

}  // namespace

bool CanPasteContours(const TTrueTypeFontManager& Manager, int32_t G, const TClipboardAccess& Clipboard) {
  const int kind = KindOf(Manager, G);
  // Contours can go into a simple glyph or an empty one, never into a composite.
  return (kind == okSimple || kind == okEmpty) && Clipboard.HasFormat(clipfmt::ContourData);
}

void PasteContoursFromClipboard(TTrueTypeFontManager& Manager, int32_t G, const TClipboardAccess& Clipboard) {
  if (!CanPasteContours(Manager, G, Clipboard)) return;
  const std::vector<TContour> contours = DecodeContours(Clipboard.Data(clipfmt::ContourData));
  Manager.PasteContours(G, contours);
}

void CutContoursToClipboard(TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W, int32_t G,
                            TClipboardAccess& Clipboard) {
  if (!CanCopyContours(Manager, W, G)) return;
  // CutContours passes the glyph back to the callback, which copies its contours from the same
  // window W.
  Manager.CutContours(G, [&](TTrueTypeFontManager& M, int Glyph) { CopyContours(M, W, Glyph, Clipboard); });
}

// Members refer to glyphs of this font by index, so the clipboard must come from the same font.
// Damaged identity data disables the command instead of throwing.
bool CanPasteGlyphsAsMembers(const TTrueTypeFontManager& Manager, int32_t G, const TClipboardAccess& Clipboard) {
  const int kind = KindOf(Manager, G);
  if (kind != okComposite && kind != okEmpty) return false;
  if (!Clipboard.HasFormat(clipfmt::FontIdentification) || !Clipboard.HasFormat(clipfmt::GlyphSelection)) return false;
  try {
    return DecodeFontIdentity(Clipboard.Data(clipfmt::FontIdentification)).Id == Manager.Font().FontIdentification;
  } catch (const EClipboardData&) {
    return false;
  }
}

void PasteGlyphsAsMembersFromClipboard(TTrueTypeFontManager& Manager, int32_t G, const TClipboardAccess& Clipboard) {
  if (!CanPasteGlyphsAsMembers(Manager, G, Clipboard)) return;
  // Indices at or beyond the glyph count name glyphs deleted since the copy.
  std::vector<int32_t> glyphs = DecodeGlyphSelection(Clipboard.Data(clipfmt::GlyphSelection));
  std::erase_if(glyphs, [&](int32_t g) { return size_t(g) >= Manager.Font().GlyphCount(); });
  // Nothing happens when every copied glyph is gone.
  if (!glyphs.empty()) Manager.PasteGlyphsAsMembers(G, glyphs);
}

}  // namespace tsy
