// Composite members: adding members from a list of glyphs, and the commit of
// the composite properties dialog.
#include <algorithm>
#include <cmath>
#include <set>

#include "document/glyphcommands_internal.h"

namespace tsy {

namespace {

// Refuses Members for Composite (glyph G) when the box of the glyph they make
// cannot stand in the glyph record's 16-bit header: the save would fail
// later. The composite is left as it was.
void CheckMembersBox(int G, TOutlineComposite& Composite, const TCompositeGlyph& Members) {
  const TCompositeGlyph kept = Composite.Members;
  const TFloatRect keptBounds = Composite.Bounds;
  Composite.Members = Members;
  Composite.UpdateBounds();
  const TFloatRect box = Composite.Bounds;
  Composite.Members = kept;
  Composite.Bounds = keptBounds;
  auto fits = [](double V) { return V >= -32768.5 && V < 32767.5; };  // rounded half up; NaN fails
  if (!fits(box.XMin) || !fits(box.YMin) || !fits(box.XMax) || !fits(box.YMax))
    throw ERangeError(Format("Glyph %d would reach from (%g, %g) to (%g, %g), beyond what its record can hold "
                             "(-32768 to 32767)",
                             G, box.XMin, box.YMin, box.XMax, box.YMax));
}

}  // namespace

void TTrueTypeFontManager::AddCompositeGlyphMembers(int G, const std::vector<int32_t>& Glyphs,
                                                    const std::string& Suffix) {
  CheckGlyph(G);
  if (FFont.Outlines.Items(size_t(G))->GetKind() == okSimple) {
    Changed();
    return;
  }
  // Glyphs that use G, directly or through members, would close a cycle.
  const std::vector<int32_t> users = GlyphUsers(G);
  const std::set<int32_t> refused(users.begin(), users.end());
  std::vector<int32_t> list(Glyphs);
  std::sort(list.begin(), list.end());
  GlyphLevel(G, Suffix, true, [&] {
    if (FFont.Outlines.Items(size_t(G))->GetKind() == okEmpty) FFont.Outlines.MakeComposite(G);
    auto* composite = static_cast<TOutlineComposite*>(FFont.Outlines.Items(size_t(G)));
    TGlyphSelection added;
    for (int32_t b : list) {
      if (b < 0 || b == G || size_t(b) >= FFont.GlyphCount() || refused.count(b)) continue;
      TCompositeMember m;
      m.GlyphIndex = uint16_t(b);
      composite->Members.push_back(m);
      added.Add(int32_t(composite->Members.size()) - 1);
    }
    FEditWindows.ClearPoints(nullptr, G);
    if (composite->Members.empty()) {
      FFont.Outlines.MakeEmpty(G);
      FEditWindows.ClearMembers(nullptr, G);
      return;
    }
    FFont.Outlines.ResolveReferences();
    composite->UpdateBounds();
    FEditWindows.SetMembers(nullptr, G, added);
    UpdateSelectionFrame(G);
  });
}

void TTrueTypeFontManager::PreviewCompositeMembers(int G, const TCompositeGlyph& Members, int Current,
                                                   TSelectedGlyphEditWindowList::TWindow Caller) {
  CheckGlyph(G);
  auto* composite = dynamic_cast<TOutlineComposite*>(FFont.Outlines.Items(size_t(G)));
  if (!composite) return;
  const std::vector<int32_t> users = GlyphUsers(G);
  for (const TCompositeMember& m : Members) {
    if (m.GlyphIndex == G || std::binary_search(users.begin(), users.end(), int32_t(m.GlyphIndex)) ||
        m.GlyphIndex >= FFont.GlyphCount())
      throw FontException(Format("Glyph %d cannot be a member of glyph %d", int(m.GlyphIndex), G));
    // What the glyph record can hold: the windows never show a member the
    // next save could not write.
    auto fits = [](double V) { return V >= -32768.5 && V < 32767.5; };  // rounded half up; NaN fails
    if (!fits(m.OffsetX) || !fits(m.OffsetY))
      throw ERangeError(Format("The offsets %g and %g of a member do not fit its glyph record", m.OffsetX, m.OffsetY));
  }
  CheckMembersBox(G, *composite, Members);
  FEditWindows.ClearMembers(Caller, G);
  if (Current >= 0 && size_t(Current) < Members.size()) FEditWindows.SelectMember(Caller, G, Current);
  composite->Members = Members;
  composite->UpdateBounds();
  UpdateSelectionFrame(G);
  FEditWindows.GlyphChanged(G);
  Changed();
}

void TTrueTypeFontManager::RestoreCompositeMembers(int G, const TOutlineComposite& Backup) {
  CheckGlyph(G);
  auto* composite = dynamic_cast<TOutlineComposite*>(FFont.Outlines.Items(size_t(G)));
  if (!composite) return;
  composite->Members = Backup.Members;
  composite->Bounds = Backup.Bounds;
  UpdateSelectionFrame(G);
  FEditWindows.GlyphChanged(G);
  Changed();
}

bool TTrueTypeFontManager::CommitCompositeGlyphProperties(int G, int MemberIndex, const TOutlineComposite& Copy) {
  CheckGlyph(G);
  auto* composite = dynamic_cast<TOutlineComposite*>(FFont.Outlines.Items(size_t(G)));
  if (!composite) return false;
  // Compared by the members' record form: the commit drops instructions and
  // recomputes the box either way.
  auto record = [](const TCompositeGlyph& Members) {
    TOutlineComposite c;
    c.Members = Members;
    TMemoryStream m;
    c.WriteGlyphRecord(m);
    return m.Bytes();
  };
  if (record(Copy.Members) == record(composite->Members)) return false;
  // A member that names G itself or a glyph using G would close a cycle.
  const std::vector<int32_t> users = GlyphUsers(G);
  for (const TCompositeMember& m : Copy.Members)
    if (m.GlyphIndex == G || std::binary_search(users.begin(), users.end(), int32_t(m.GlyphIndex)) ||
        m.GlyphIndex >= FFont.GlyphCount())
      throw FontException(Format("Glyph %d cannot be a member of glyph %d", int(m.GlyphIndex), G));
  if (!Copy.Members.empty()) CheckMembersBox(G, *composite, Copy.Members);
  (void)MemberIndex;  // the dialog's own position; the glyph's state item restores every selection
  GlyphLevel(G, "Edit Composite Glyph Properties", true, [&] {
    if (Copy.Members.empty()) {
      FFont.Outlines.MakeEmpty(G);
      FEditWindows.ClearMembers(nullptr, G);
      return;
    }
    auto fresh = std::make_unique<TOutlineComposite>();
    fresh->Members = Copy.Members;
    fresh->Bounds = Copy.Bounds;
    FFont.Outlines.SetOutline(G, std::move(fresh));
    FFont.Outlines.Items(size_t(G))->UpdateBounds();
    UpdateSelectionFrame(G);
  });
  return true;
}

}  // namespace tsy
