// Changes of the glyph order: one map from old to new glyph numbers, applied
// to every table of the font in one pass each.
#include <algorithm>

#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"

namespace tsy {

// Keeps the order of Dropped; entries can be labels such as "cmap (3, 1)" or "kern subtable 2"
// rather than table tags.
std::vector<std::string> TGlyphRenumbering::DroppedTags() const {
  std::vector<std::string> tags;
  for (const TDroppedTable& d : Dropped) tags.push_back(d.Tag);
  return tags;
}

namespace {

// "A, Z and glyph 12" for the glyphs Glyphs, by their names where the font
// has them; long lists end with how many more there are.
std::string GlyphList(const TTablePost* Post, const std::vector<uint32_t>& Glyphs) {
  // With 15 glyphs, 12 are named, followed by "3 more".
  constexpr size_t kShown = 12;
  std::vector<std::string> names;
  for (size_t i = 0; i < Glyphs.size() && i < kShown; ++i) {
    const std::string name = Post ? Post->GetName(Glyphs[i]) : std::string();
    // Glyphs without a post name are shown by number.
    names.push_back(name.empty() ? Format("glyph %u", unsigned(Glyphs[i])) : name);
  }
  if (Glyphs.size() > kShown) names.push_back(Format("%zu more", Glyphs.size() - kShown));
  return JoinTags(names);
}

}  // namespace

// Only tables loaded as TTableUnknown are collected; typed tables follow the map through their own
// ApplyGlyphMap in ApplyRenumbering.
TTableBytesByTag TTrueTypeFont::RawTableBytes() const {
  TTableBytesByTag raw;
  for (size_t i = 0; i < Tables.Count(); ++i)
    if (const auto* t = dynamic_cast<const TTableUnknown*>(Tables.Items(i))) raw[t->Tag()] = t->Data.Bytes();
  return raw;
}

TGlyphRenumbering TTrueTypeFont::PrepareRenumbering(const TGlyphMap& Map) const {
  if (Map.OldCount() != GlyphCount())
    throw std::invalid_argument(Format("Glyph map for %zu glyphs applied to a font of %zu", Map.OldCount(),
                                       GlyphCount()));
  // The limit is 65535 because maxp numGlyphs is 16 bits; ApplyRenumbering relies on this check
  // when it casts.
  if (Map.NewCount() > 0xFFFF) throw FontException("A font cannot hold more than 65535 glyphs");
  TGlyphRenumbering plan;
  plan.Map = Map;
  TRenumberedTables tables;
  try {
    // Works on copies of the bytes; an unwritable table aborts the whole plan before the font has
    // been touched.
    tables = RenumberTableBytes(RawTableBytes(), Map);
  } catch (const EUnwritableTable& e) {
    throw FontException(Format("The glyph order cannot change: %s. Nothing was changed.", e.what()));
  }
  plan.TableBytes = std::move(tables.Bytes);
  plan.Dropped = std::move(tables.Dropped);
  plan.LoseColour = std::move(tables.LoseColour);
  // Names are taken now, while post still uses the old numbering.
  plan.LoseColourNames = GlyphList(Post(), plan.LoseColour);
  // A map that keeps every number and deletes nothing leaves raw cmap and kern bytes valid, so
  // they are not rewritten.
  const bool numbersKept = Map.KeepsNumbers() && !Map.DeletesAny();
  if (const TTableCmap* cmap = Cmap(); cmap && !numbersKept)
    for (size_t k = 0; k < cmap->SubTables.Count(); ++k) {
      const TCmapEncodingTableEntry& e = cmap->SubTables.Items(k);
      if (!e.SubTable->IsRaw()) continue;
      try {
        plan.CmapSubtables[k] = RenumberCmapSubtableBytes(e.SubTable->RawData, Map);
      } catch (const ERenumberError& error) {
        // An empty vector tells ApplyRenumbering to delete this subtable; the Dropped label
        // carries its platform and encoding.
        plan.CmapSubtables[k] = {};
        plan.Dropped.push_back({Format("cmap (%u, %u)", unsigned(e.PlatformID), unsigned(e.EncodingID)),
                                error.what()});
      }
    }
  if (const TTableKern* kern = Kern(); kern && !numbersKept) {
    for (size_t k = 0; k < kern->KeptSubtables().size(); ++k) {
      try {
        plan.KernSubtables[k] = RenumberKernSubtableBytes(kern->KeptSubtables()[k], Map);
      } catch (const ERenumberError& error) {
        plan.KernSubtables[k] = {};
        plan.Dropped.push_back({Format("kern subtable %zu", k), error.what()});
      }
    }
    if (!kern->KeptTable().empty()) {
      try {
        plan.KernTable = RenumberKernTableBytes(kern->KeptTable(), Map);
      } catch (const ERenumberError& error) {
        // KernTable stays empty, so the whole kern table is removed through the Dropped entry when
        // the plan is applied.
        plan.Dropped.push_back({"kern", error.what()});
      }
    }
  }
  return plan;
}

void TTrueTypeFont::ApplyRenumbering(const TGlyphRenumbering& Plan, uint16_t InsertedAdvance) {
  const TGlyphMap& map = Plan.Map;
  // Checked again because a plan may be stale: a glyph change made since PrepareRenumbering would
  // give a different count.
  if (map.OldCount() != GlyphCount()) throw std::invalid_argument("Renumbering prepared for another glyph count");
  // One revision for every table covers all the tables changed below.
  AllTablesEdited();
  Outlines.ApplyGlyphMap(map);
  // Outlines were renumbered just above, so GlyphCount is already the new count.
  if (TTableMaxp* maxp = Maxp()) maxp->numGlyphs = uint16_t(GlyphCount());
  if (TTableHmtx* hmtx = Hmtx()) hmtx->ApplyGlyphMap(map, InsertedAdvance);
  if (TTablePost* post = Post()) post->ApplyGlyphMap(map);
  if (TTableKern* kern = Kern()) {
    kern->ApplyGlyphMap(map);
    // Goes from the highest position down, so removing a subtable does not shift the positions
    // still to be handled; positions past the current count are skipped.
    for (auto it = Plan.KernSubtables.rbegin(); it != Plan.KernSubtables.rend(); ++it) {
      if (it->first >= kern->KeptSubtables().size()) continue;
      if (it->second.empty())
        kern->RemoveKeptSubtable(it->first);
      else
        kern->KeptSubtables()[it->first] = it->second;
    }
    if (!Plan.KernTable.empty()) kern->KeptTable() = Plan.KernTable;
  }
  if (TTableCmap* cmap = Cmap()) {
    cmap->ApplyGlyphMap(map);
    // From the highest position down, so removals leave the lower ones valid.
    for (auto it = Plan.CmapSubtables.rbegin(); it != Plan.CmapSubtables.rend(); ++it) {
      if (it->first >= cmap->SubTables.Count()) continue;
      TCmapEncodingTableEntry& e = cmap->SubTables.Items(it->first);
      if (it->second.empty())
        cmap->SubTables.DeleteSubTable(e.PlatformID, e.EncodingID);
      else
        e.SubTable->RawData = it->second;
    }
  }
  // Tags whose table is now gone or is no longer raw are skipped.
  for (const auto& [tag, bytes] : Plan.TableBytes)
    if (auto* t = dynamic_cast<TTableUnknown*>(FindTable(tag))) t->Data.Bytes() = bytes;
  for (const TDroppedTable& d : Plan.Dropped)
    if (d.Tag == "kern" || (d.Tag.size() == 4 && dynamic_cast<TTableUnknown*>(FindTable(d.Tag)))) RemoveTable(d.Tag);
  // All drops, with their reasons, go into one warning.
  if (!Plan.Dropped.empty()) {
    std::string reasons;
    for (const TDroppedTable& d : Plan.Dropped) reasons += Format("; %s: %s", d.Tag.c_str(), d.Reason.c_str());
    TWarningCollector::AddFmt("Removed %s: they refer to glyphs by number and could not follow the new glyph order%s.",
                              JoinTags(Plan.DroppedTags()).c_str(), reasons.c_str());
  }
}

std::vector<std::string> TTrueTypeFont::RenumberGlyphs(const TGlyphMap& Map, uint16_t InsertedAdvance) {
  // PrepareRenumbering throws before anything changes, so a failure leaves the font untouched.
  const TGlyphRenumbering plan = PrepareRenumbering(Map);
  ApplyRenumbering(plan, InsertedAdvance);
  return plan.DroppedTags();
}

void TTrueTypeFont::DeleteGlyph(int Index) {
  const int count = int(GlyphCount());
  if (Index < 0 || Index >= count)
    throw std::out_of_range(Format("Glyph index %d out of range (0..%d)", Index, count - 1));
  RenumberGlyphs(TGlyphMap::Deletion(GlyphCount(), {Index}));
}

void TTrueTypeFont::InsertEmptyGlyph(int Index) {
  // Index may equal GlyphCount, which appends the glyph; with 10 glyphs, Index 10 adds glyph 10.
  if (Index < 0 || size_t(Index) > GlyphCount())
    throw std::out_of_range(Format("Glyph index %d out of range (0..%zu)", Index, GlyphCount()));
  RenumberGlyphs(TGlyphMap::Insertion(GlyphCount(), {Index}));
}

void TTrueTypeFont::SwapGlyphs(int A, int B) {
  // Checked before anything moves, so a bad index changes nothing.
  const int count = int(GlyphCount());
  if (A < 0 || A >= count || B < 0 || B >= count)
    throw std::out_of_range(Format("Glyph index %d or %d out of range (0..%d)", A, B, count - 1));
  // Swapping a glyph with itself returns before RenumberGlyphs, so no revision is recorded.
  if (A == B) return;
  RenumberGlyphs(TGlyphMap::Exchange(GlyphCount(), A, B));
}

}  // namespace tsy
