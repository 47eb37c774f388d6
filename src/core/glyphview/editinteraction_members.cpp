// Pressing and moving the members of a composite glyph: a press selects a
// member as a press on a contour does, and the drag moves the offsets of the
// selected members in the copy the window draws until the release.
#include "glyphview/editinteraction.h"

#include "document/editwindowlist.h"
#include "document/fontmanager.h"
#include "glyphview/layers.h"
#include "outline/hittest.h"
#include "outline/outline.h"

namespace tsy {

bool TGlyphEditInteraction::HitMember(int X, int Y, int& Member) const {
  const auto* composite = dynamic_cast<const TOutlineComposite*>(Outline());
  if (!composite) return false;
  const TDeviceMapping m = OutlineMapping(FView);
  TGlyphSelection hits;
  if (!HitTestMembers(*composite, {m.OriginX, m.OriginY}, m.Zoom, {X, Y}, hits) || hits.Count() == 0) return false;
  Member = hits.Items(0);
  return true;
}

bool TGlyphEditInteraction::PressMember(int X, int Y, TModifiers Mods) {
  int m = -1;
  if (Kind() != okComposite || !HitMember(X, Y, m)) return false;
  if (List().IsMemberSelected(FGlyph, m)) {
    if (Mods.Shift) {
      EnterState(EditState::Toggled);
      List().DeselectMember(FWindow, FGlyph, m);
    } else {
      EnterState(EditState::MemberPressed);
    }
  } else {
    if (!Mods.Shift) {
      List().ClearMembers(FWindow, FGlyph);
      EnterState(EditState::MemberPressed);
    } else {
      EnterState(EditState::Toggled);
    }
    List().SelectMember(FWindow, FGlyph, m);
  }
  FManager.UpdateSelectionFrame(FGlyph);
  const TFloatRect f = List().GetMemberFrame(FWindow, FGlyph);
  FPressedPosition = {f.XMin, f.YMax};
  FEdges = {{f.XMin, f.XMax}, {f.YMax, f.YMin}, false};
  return true;
}

void TGlyphEditInteraction::MoveCopiedMembers(const TOutlineComposite& Composite, double Dx, double Dy) {
  auto* copy = static_cast<TOutlineComposite*>(FDragCopy.get());
  copy->Members = Composite.Members;
  TGlyphSelection sel;
  List().GetMembers(FWindow, FGlyph, sel);
  for (int i = 0; i < sel.Count(); ++i) {
    const int32_t m = sel.Items(i);
    if (m < 0 || size_t(m) >= copy->Members.size()) continue;
    copy->Members[size_t(m)].OffsetX += Dx;
    copy->Members[size_t(m)].OffsetY += Dy;
  }
}

}  // namespace tsy
