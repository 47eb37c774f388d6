// The glyph edit window's key table, the once-per-press keys, and the
// selection commands on the shared selection of a glyph.
#include "glyphview/editcommands.h"

#include <gtest/gtest.h>

#include "core/document/glyphcommands_support.h"

namespace tsy {
namespace {

using A = TEditKeyAction;
using K = TEditKey;
using T = TSelectionTarget;

// Fields are read as {Shift, Ctrl, Alt}, as the single-key constants show.
const TKeyModifiers kNone{}, kShift{true, false, false}, kCtrl{false, true, false}, kAlt{false, false, true},
    kCtrlShift{true, true, false};

// Target, Dx, Dy, Zoom and Clear default so that short rows can leave them out; the loop checks
// each only for the actions that use it.
struct TKeyCase {
  const char* Label;
  K Key;
  TKeyModifiers Mods;
  int Kind;
  uint8_t Mode;
  // The raw interaction state; 0 is the idle state, and the rows' labels name the others they use.
  int State;
  A Action;
  T Target = T::None;
  int Dx = 0, Dy = 0;
  double Zoom = 1.0;
  bool Clear = false;
};

// The rows show arrows moving by 10 units, or 1 with Ctrl, with up as +y; composites move members
// whatever the mode, empty glyphs move nothing, and any Shift on an arrow disables it. Keypad zoom
// is 1.25 in and 0.8 out, with or without Ctrl, but not with Shift.
TEST(EditKeys, KeyTable) {
  const TKeyCase cases[] = {
      {"Right moves contours by 10", K::Right, kNone, okSimple, emContour, 0, A::Move, T::Contours, 10, 0},
      {"Ctrl+Right moves contours by 1", K::Right, kCtrl, okSimple, emContour, 0, A::Move, T::Contours, 1, 0},
      {"Alt+Right is the next glyph", K::Right, kAlt, okSimple, emContour, 0, A::NextGlyph},
      {"Alt+Ctrl+Left is still the previous glyph", K::Left, {false, true, true}, okSimple, emContour, 0,
       A::PreviousGlyph},
      {"up is +y", K::Up, kNone, okSimple, emPoint, 0, A::Move, T::Points, 0, 10},
      {"Ctrl+Down in point mode", K::Down, kCtrl, okSimple, emPoint, 0, A::Move, T::Points, 0, -1},
      {"Left on a composite moves members", K::Left, kNone, okComposite, emPoint, 0, A::Move, T::Members, -10, 0},
      {"an empty glyph has nothing to move", K::Left, kNone, okEmpty, emContour, 0, A::None},
      {"Shift+arrow does nothing", K::Right, kShift, okSimple, emContour, 0, A::None},
      {"Ctrl+Shift+arrow does nothing", K::Right, kCtrlShift, okSimple, emContour, 0, A::None},
      {"Alt+Up is no glyph step", K::Up, kAlt, okSimple, emContour, 0, A::None},
      {"arrows in the zoom tool state", K::Right, kNone, okSimple, emContour, 2, A::Move, T::Contours, 10, 0},
      {"arrows in the measure state", K::Right, kNone, okSimple, emContour, 35, A::Move, T::Contours, 10, 0},
      {"no arrows while dragging points", K::Right, kNone, okSimple, emPoint, 10, A::None},
      {"no arrows in the rubber band", K::Right, kNone, okSimple, emPoint, 1, A::None},
      {"Esc clears", K::Escape, kNone, okSimple, emPoint, 0, A::Escape, T::Points, 0, 0, 1.0, true},
      {"Shift+Esc only resets", K::Escape, kShift, okSimple, emPoint, 0, A::Escape, T::Points},
      {"Esc during a drag drops it", K::Escape, kNone, okSimple, emContour, 13, A::Escape, T::Contours},
      {"Esc cancels a new contour", K::Escape, kNone, okSimple, emContour, 18, A::CancelNewContour},
      {"Esc on a composite clears members", K::Escape, kNone, okComposite, emContour, 0, A::Escape, T::Members, 0, 0,
       1.0, true},
      {"no other key while a new contour is entered", K::Delete, kNone, okSimple, emPoint, 18, A::None},
      {"Delete points", K::Delete, kNone, okSimple, emPoint, 0, A::Delete, T::Points},
      {"Delete members", K::Delete, kNone, okComposite, emContour, 0, A::Delete, T::Members},
      {"Ctrl+Delete does nothing", K::Delete, kCtrl, okSimple, emContour, 0, A::None},
      {"A in point mode", K::A, kNone, okSimple, emPoint, 0, A::AddPoints},
      {"A in contour mode", K::A, kNone, okSimple, emContour, 0, A::None},
      {"Shift+A", K::A, kShift, okSimple, emPoint, 0, A::None},
      {"N", K::N, kNone, okSimple, emPoint, 0, A::OnCurve},
      {"F", K::F, kNone, okSimple, emPoint, 0, A::OffCurve},
      {"F on a composite", K::F, kNone, okComposite, emPoint, 0, A::None},
      {"Q with any modifiers", K::Q, kCtrlShift, okSimple, emContour, 0, A::PreviousItem},
      {"W in point mode", K::W, kNone, okSimple, emPoint, 0, A::NextItem},
      {"W on a composite", K::W, kNone, okComposite, emContour, 0, A::None},
      {"G", K::G, kNone, okComposite, emContour, 0, A::AddGuidelines},
      {"Ctrl+G", K::G, kCtrl, okSimple, emContour, 0, A::None},
      {"keypad plus", K::KeypadPlus, kNone, okSimple, emContour, 0, A::Zoom, T::None, 0, 0, 1.25},
      {"Ctrl+keypad minus", K::KeypadMinus, kCtrl, okEmpty, emContour, 33, A::Zoom, T::None, 0, 0, 0.8},
      {"Shift+keypad minus", K::KeypadMinus, kShift, okSimple, emContour, 0, A::None},
      {"comma with Shift", K::Comma, kShift, okSimple, emContour, 0, A::PreviousGlyph},
      {"period", K::Period, kNone, okEmpty, emContour, 0, A::NextGlyph},
      {"Alt+Enter", K::Enter, kAlt, okSimple, emContour, 0, A::GlyphProperties},
      {"plain Enter", K::Enter, kNone, okSimple, emContour, 0, A::None},
      {"another key", K::Other, kNone, okSimple, emContour, 0, A::None},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // A new held-key record per row keeps the once-per-press rule from swallowing a key that an
    // earlier row already pressed.
    TEditKeyHeld held;
    const TEditKeyResult r = EditKeyPress(c.Key, c.Mods, {c.Kind, c.Mode, c.State}, held);
    EXPECT_EQ(r.Action, c.Action);
    // Target is checked only for the actions that carry one; for the others its value is not part
    // of the result.
    if (c.Action == A::Move || c.Action == A::Delete || c.Action == A::Escape) {
      EXPECT_EQ(r.Target, c.Target);
    }
    if (c.Action == A::Move) {
      EXPECT_EQ(r.Dx, c.Dx);
      EXPECT_EQ(r.Dy, c.Dy);
    }
    if (c.Action == A::Zoom) {
      EXPECT_DOUBLE_EQ(r.ZoomMultiplier, c.Zoom);
    }
    if (c.Action == A::Escape) {
      EXPECT_EQ(r.ClearSelection, c.Clear);
    }
  }
}

// A key that acts is marked held and then yields None until it is released without modifiers;
// arrows are never marked, and a key that did not act stays unmarked.
TEST(EditKeys, OncePerPressUntilReleasedWithoutModifiers) {
  TEditKeyHeld held;
  const TEditKeyContext simplePoints{okSimple, emPoint, 0};
  EXPECT_EQ(EditKeyPress(K::Q, kNone, simplePoints, held).Action, A::PreviousItem);
  EXPECT_EQ(EditKeyPress(K::Q, kNone, simplePoints, held).Action, A::None) << "auto-repeat";
  EXPECT_EQ(EditKeyPress(K::A, kNone, simplePoints, held).Action, A::AddPoints) << "each key has its own flag";
  held.Release(K::Q, kShift);
  EXPECT_EQ(EditKeyPress(K::Q, kNone, simplePoints, held).Action, A::None) << "released with Shift held";
  held.Release(K::Q, kNone);
  EXPECT_EQ(EditKeyPress(K::Q, kNone, simplePoints, held).Action, A::PreviousItem);
  // Arrows repeat freely.
  EXPECT_EQ(EditKeyPress(K::Up, kNone, simplePoints, held).Action, A::Move);
  EXPECT_EQ(EditKeyPress(K::Up, kNone, simplePoints, held).Action, A::Move);
  // A key that did not act (contour mode) is not marked held.
  TEditKeyHeld other;
  EXPECT_EQ(EditKeyPress(K::N, kNone, {okSimple, emContour, 0}, other).Action, A::None);
  EXPECT_FALSE(other.IsHeld(K::N));
}

// ---- Selection commands

const int kWindow = 0, kOther = 0;

// Two windows subscribe to the same glyph; the second one's callback counts selection changes,
// which shows how often a command on the first window notifies other windows.
struct TSelFixture {
  TTrueTypeFontManager M;
  int OtherNotified = 0;
  TSelFixture() { tsytest::BuildCommandFont(M); }
  // The mode is set only for the first window; the default is contour mode.
  void Open(int G, uint8_t Mode = emContour) {
    M.EditWindows().Subscribe(&kWindow, G, [](TGlyphNotification) {});
    // The comparison is a bool, so only gnSelectionChanged adds 1 to the count.
    M.EditWindows().Subscribe(&kOther, G, [this](TGlyphNotification K) { OtherNotified += K == gnSelectionChanged; });
    M.EditWindows().SetEditMode(&kWindow, G, Mode);
  }
  // These read the first window's selection of glyph G.
  std::vector<int32_t> Contours(int G) { return tsytest::SelectedContours(M, &kWindow, G); }
  std::vector<TPointSelectionItem> Points(int G) { return tsytest::SelectedPoints(M, &kWindow, G); }
  std::vector<int32_t> Members(int G) { return tsytest::SelectedMembers(M, &kWindow, G); }
};

TEST(EditSelection, ContourModeSelectsWithFrameOriginAndScaleHandles) {
  TSelFixture f;
  f.Open(2);  // boxes (100,0)-(400,700) and (200,100)-(300,600)
  TSelectedGlyphEditWindowList& list = f.M.EditWindows();
  SelectAllItems(f.M, &kWindow, 2);
  EXPECT_EQ(f.Contours(2), (std::vector<int32_t>{0, 1}));
  // Kind 1 is the scale handles.
  EXPECT_EQ(list.GetHandleKind(&kWindow, 2), 1);
  const TFloatRect frame = list.GetSelectionFrame(&kWindow, 2);
  EXPECT_EQ(frame.XMin, 100);
  EXPECT_EQ(frame.YMax, 700);
  // The origin is the frame's centre: (100 + 400) / 2 = 250 and (0 + 700) / 2 = 350.
  EXPECT_EQ(list.GetTransformOrigin(&kWindow, 2).X, 250);
  EXPECT_EQ(list.GetTransformOrigin(&kWindow, 2).Y, 350);
  EXPECT_EQ(f.OtherNotified, 1) << "one repaint for the whole selection";

  list.ClearContours(&kWindow, 2);
  list.SelectContour(&kWindow, 2, 0);
  // Inverting {0} in a glyph of two contours leaves {1}, whose box (200,100)-(300,600) becomes the
  // frame; its centre y is (100 + 600) / 2 = 350, so the origin's y does not change.
  InvertItemSelection(f.M, &kWindow, 2);
  EXPECT_EQ(f.Contours(2), (std::vector<int32_t>{1}));
  EXPECT_EQ(list.GetSelectionFrame(&kWindow, 2).XMin, 200) << "the frame follows the inverted selection";
  EXPECT_EQ(list.GetTransformOrigin(&kWindow, 2).Y, 350);

  SelectNoItems(f.M, &kWindow, 2);
  EXPECT_TRUE(f.Contours(2).empty());
}

TEST(EditSelection, PointModeAndComposites) {
  TSelFixture f;
  f.Open(2, emPoint);
  SelectAllItems(f.M, &kWindow, 2);
  // Each box contributes 4 points, so selecting all gives 8.
  EXPECT_EQ(f.Points(2).size(), 8u);
  EXPECT_TRUE(f.Contours(2).empty()) << "point mode leaves contours alone";
  f.M.EditWindows().ClearPoints(&kWindow, 2);
  f.M.EditWindows().SelectPoint(&kWindow, 2, 1, 2);
  InvertItemSelection(f.M, &kWindow, 2);
  const auto rest = f.Points(2);
  // One selected point inverted out of 8 leaves 7.
  EXPECT_EQ(rest.size(), 7u);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), TPointSelectionItem{1, 2}), 0);

  f.Open(3, emPoint);  // composite of glyphs 1 and 2: members whatever the mode
  SelectAllItems(f.M, &kWindow, 3);
  EXPECT_EQ(f.Members(3), (std::vector<int32_t>{0, 1}));
  // Glyph 2's right edge at 400 plus the 300 shift gives 700.
  EXPECT_EQ(f.M.EditWindows().GetMemberFrame(&kWindow, 3).XMax, 700) << "second member moved 300 right";
  f.M.EditWindows().DeselectMember(&kWindow, 3, 0);
  InvertItemSelection(f.M, &kWindow, 3);
  EXPECT_EQ(f.Members(3), (std::vector<int32_t>{1})) << "invert does nothing for composites";
  SelectNoItems(f.M, &kWindow, 3);
  EXPECT_TRUE(f.Members(3).empty());

  f.Open(0);  // empty glyph: nothing to select, nothing breaks
  SelectAllItems(f.M, &kWindow, 0);
  InvertItemSelection(f.M, &kWindow, 0);
  EXPECT_TRUE(f.Contours(0).empty());
}

TEST(EditSelection, StepThroughContoursAndPoints) {
  TSelFixture f;
  f.Open(2);
  // false steps backward, as Q does, and true steps forward, as W does.
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 2, false));
  EXPECT_EQ(f.Contours(2), (std::vector<int32_t>{0})) << "Q without a selection takes contour 0";
  EXPECT_EQ(f.M.EditWindows().GetHandleKind(&kWindow, 2), 1);
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 2, false));
  EXPECT_EQ(f.Contours(2), (std::vector<int32_t>{1})) << "Q from the first wraps to the last";
  EXPECT_EQ(f.M.EditWindows().GetSelectionFrame(&kWindow, 2).XMin, 200);
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 2, true));
  EXPECT_EQ(f.Contours(2), (std::vector<int32_t>{0})) << "W from the last wraps to contour 0";

  f.M.EditWindows().SetEditMode(&kWindow, 2, emPoint);
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 2, true));
  // With no point selected, a forward step takes the first point of contour 0.
  EXPECT_EQ(f.Points(2), (std::vector<TPointSelectionItem>{{0, 0}}));
  f.M.EditWindows().ClearPoints(&kWindow, 2);
  f.M.EditWindows().SelectPoint(&kWindow, 2, 1, 3);
  f.M.EditWindows().SelectPoint(&kWindow, 2, 0, 1);
  // With (1,3) selected first, the step goes from it and wraps within contour 1's four points to
  // (1,0); stepping back from there returns to (1,3).
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 2, true));
  EXPECT_EQ(f.Points(2), (std::vector<TPointSelectionItem>{{1, 0}})) << "after the first selected, wrapping";
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 2, false));
  EXPECT_EQ(f.Points(2), (std::vector<TPointSelectionItem>{{1, 3}}));
}

TEST(EditSelection, StepOnNothingToStepThroughChangesNothing) {
  TSelFixture f;
  // Glyph 5 becomes a simple glyph without contours, glyph 6 one whose first
  // contour has no points.
  f.M.Font().Outlines.SetOutline(5, tsytest::SimpleGlyph({}));
  TContour empty;
  f.M.Font().Outlines.SetOutline(6, tsytest::SimpleGlyph({empty, tsytest::Box(0, 0, 10, 10)}));
  // Glyph 0 is empty, glyph 3 a composite and glyph 5 a simple glyph without contours; none has
  // anything to step to in either mode.
  for (int g : {0, 3, 5}) {
    for (uint8_t mode : {emContour, emPoint}) {
      // The trace folds glyph and mode into one number, the glyph times 10 plus the mode.
      SCOPED_TRACE(g * 10 + mode);
      f.Open(g, mode);
      EXPECT_FALSE(StepSelection(f.M, &kWindow, g, true));
      EXPECT_FALSE(StepSelection(f.M, &kWindow, g, false));
      EXPECT_TRUE(f.Points(g).empty());
      EXPECT_TRUE(f.Contours(g).empty());
      // Both windows are unsubscribed so the next pass's Open can subscribe them again.
      f.M.EditWindows().Unsubscribe(&kWindow, g);
      f.M.EditWindows().Unsubscribe(&kOther, g);
    }
  }
  f.Open(6, emPoint);
  EXPECT_FALSE(StepSelection(f.M, &kWindow, 6, true)) << "the first contour has no point to select";
  EXPECT_TRUE(f.Points(6).empty());
  // A selected point that no longer exists counts as no selection.
  f.M.EditWindows().SelectPoint(&kWindow, 6, 1, 9);
  // Point 9 does not exist in the four-point box, so the step still finds no selection and fails.
  EXPECT_FALSE(StepSelection(f.M, &kWindow, 6, true));
  f.M.EditWindows().SetEditMode(&kWindow, 6, emContour);
  // In contour mode, contour 0 has no points and is skipped, so contour 1 is taken.
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 6, true));
  EXPECT_EQ(f.Contours(6), (std::vector<int32_t>{1})) << "a contour without points is stepped over";
  EXPECT_TRUE(StepSelection(f.M, &kWindow, 6, true));
  EXPECT_EQ(f.Contours(6), (std::vector<int32_t>{1})) << "it is the only one to step to";
}

TEST(EditNavigation, GlyphBoundsAndMemberJump) {
  // The arguments are the current glyph, the step and the glyph count; a step off either end gives
  // no glyph, and so does a count of 0.
  EXPECT_EQ(NeighbourGlyph(0, -1, 12), std::nullopt);
  EXPECT_EQ(NeighbourGlyph(0, 1, 12), 1);
  EXPECT_EQ(NeighbourGlyph(11, 1, 12), std::nullopt);
  EXPECT_EQ(NeighbourGlyph(11, -1, 12), 10);
  EXPECT_EQ(NeighbourGlyph(5, 0, 0), std::nullopt);

  TSelFixture f;
  f.Open(3);
  // No member is selected here, so there is no glyph to jump to; with member 1 alone selected, the
  // result is its glyph, 2.
  EXPECT_EQ(SelectedMemberGlyph(f.M, &kWindow, 3), std::nullopt);
  f.M.EditWindows().SelectMember(&kWindow, 3, 1);
  EXPECT_EQ(SelectedMemberGlyph(f.M, &kWindow, 3), 2);
  f.M.EditWindows().SelectMember(&kWindow, 3, 0);
  EXPECT_EQ(SelectedMemberGlyph(f.M, &kWindow, 3), std::nullopt) << "two members selected";
}

}  // namespace
}  // namespace tsy
