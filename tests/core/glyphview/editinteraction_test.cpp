// Editing a glyph with the mouse, driven headless: selection by presses,
// dragging with snapping and the Shift axis lock, the handles, zooming, new
// contours, measuring, and that every committed drag is one undo level that
// undoes exactly.
#include "glyphview/editinteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/document/glyphcommands_support.h"

namespace tsy {
namespace {

using tsytest::Box;
using tsytest::BuildCommandFont;
using tsytest::CommandStateOf;
using tsytest::TCommandState;

const int kWindow = 0;  // identity of the test's edit window

struct THost : TEditHost {
  TGlyphViewport* View = nullptr;
  std::string Status0, Status1;
  int StateChanges = 0;
  int ZoomX = -1, ZoomY = -1;
  double ZoomTo = 0;
  void ZoomAtPoint(int X, int Y, double Z) override {
    ZoomX = X, ZoomY = Y, ZoomTo = Z;
    View->ZoomAtPoint(X, Y, Z);
  }
  void ShowStatus(const std::string& A, const std::string& B) override { Status0 = A, Status1 = B; }
  void StateChanged() override { ++StateChanges; }
  int GuidelineDialogs = 0;
  void OpenGuidelineProperties(int, int) override { ++GuidelineDialogs; }
};

// Glyph 1 becomes a 100 x 50 box with its lower left corner at the font
// origin; the 400 x 300 view at zoom 1 shows font (x, y) at pixel
// (200 + x, 150 - y).
struct TFixture {
  TTrueTypeFontManager M;
  TGuideLineSettings Guides;
  TGlyphViewport View;
  THost Host;
  std::unique_ptr<TGlyphEditInteraction> E;
  int G;

  explicit TFixture(int Glyph = 1, std::vector<TContour> Contours = {Box(0, 0, 100, 50)}) : G(Glyph) {
    BuildCommandFont(M);
    if (!Contours.empty()) {
      auto& s = dynamic_cast<TOutlineSimple&>(*M.Font().Outlines.Items(size_t(G)));
      s.Contours = std::move(Contours);
      s.UpdateBounds();
    }
    View.SetSize(400, 300);
    View.ResetZoom(1);
    View.UpdateScrollRanges();
    View.CentreOn(0, 0);
    Host.View = &View;
    M.EditWindows().Subscribe(&kWindow, G, [](TGlyphNotification) {});
    E = std::make_unique<TGlyphEditInteraction>(M, G, &kWindow, View, Guides, Host);
    E->Options.Snap = {};
  }
  static int Px(double X) { return 200 + int(X); }
  static int Py(double Y) { return 150 - int(Y); }
  void SetMode(uint8_t Mode) { M.EditWindows().SetEditMode(&kWindow, G, Mode); }
  TOutlineSimple& Simple() { return dynamic_cast<TOutlineSimple&>(*M.Font().Outlines.Items(size_t(G))); }
  std::vector<TPointSelectionItem> Points() {
    TPointSelection s;
    M.EditWindows().GetPoints(&kWindow, G, s);
    std::vector<TPointSelectionItem> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.Items(i));
    return out;
  }
  // Press, move in two steps (past the drag distance) and release.
  void Drag(int X0, int Y0, int X1, int Y1, TModifiers Mods = {}) {
    E->Press(X0, Y0, TMouseButton::Left, Mods);
    E->Move((X0 + X1) / 2, (Y0 + Y1) / 2, Mods);
    E->Move(X1, Y1, Mods);
    E->Release(X1, Y1, TMouseButton::Left, Mods);
  }
  void Click(int X, int Y, TModifiers Mods = {}) {
    E->Press(X, Y, TMouseButton::Left, Mods);
    E->Release(X, Y, TMouseButton::Left, Mods);
  }
  // Exactly one level named "Glyph ... - Suffix"; undoing it restores Before.
  void ExpectOneLevel(const std::string& Suffix, const TCommandState& Before) {
    ASSERT_EQ(M.History().UndoList().size(), 1u) << Suffix;
    EXPECT_EQ(M.History().UndoCaption(), M.GlyphUndoName(G, Suffix));
    M.Undo();
    EXPECT_TRUE(CommandStateOf(M.Font()) == Before) << Suffix;
  }
};

TEST(EditInteraction, PressOnPointKeepsOrReplacesTheSelection) {
  struct Case {
    const char* Name;
    int Point;
    bool Shift;
    std::vector<TPointSelectionItem> Expected;
  } cases[] = {
      {"selected, no Shift: the group stays", 0, false, {{0, 0}, {0, 2}}},
      {"unselected, no Shift: replaces", 1, false, {{0, 1}}},
      {"selected, Shift: deselects", 0, true, {{0, 2}}},
      {"unselected, Shift: adds", 1, true, {{0, 0}, {0, 2}, {0, 1}}},
  };
  const TRealPoint pts[] = {{0, 0}, {0, 50}, {100, 50}, {100, 0}};
  for (const Case& c : cases) {
    TFixture f;
    f.SetMode(emPoint);
    f.M.EditWindows().SelectPoint(&kWindow, 1, 0, 0);
    f.M.EditWindows().SelectPoint(&kWindow, 1, 0, 2);
    f.Click(TFixture::Px(pts[c.Point].X) + 2, TFixture::Py(pts[c.Point].Y) - 3, {c.Shift, false, false});
    EXPECT_EQ(f.Points(), c.Expected) << c.Name;
    EXPECT_EQ(f.E->State(), EditState::Normal) << c.Name;
    EXPECT_FALSE(f.M.History().CanUndo()) << c.Name;
  }
}

TEST(EditInteraction, PointDragSnapsToGuidelineUnlessAltAndLocksAxisWithShift) {
  struct Case {
    const char* Name;
    int DX, DY;  // mouse movement in pixels
    TModifiers Mods;
    TRealPoint Expected;  // where point 1 (0, 50) ends
  } cases[] = {
      {"4 px short of the guideline snaps onto it", 0, -46, {}, {0, 100}},
      {"Alt switches snapping off", 0, -46, {false, false, true}, {0, 96}},
      {"Shift after 30 right, 10 down: horizontal only", 30, 10, {true, false, false}, {30, 50}},
      {"Shift after 10 right, 30 down: vertical only", 10, 30, {true, false, false}, {0, 20}},
  };
  for (const Case& c : cases) {
    TFixture f;
    f.SetMode(emPoint);
    f.Guides.Horizontal.Add(100);
    f.E->Options.Snap.Guidelines = true;
    const TCommandState before = CommandStateOf(f.M.Font());
    const int x = TFixture::Px(0), y = TFixture::Py(50);
    f.Drag(x, y, x + c.DX, y + c.DY, c.Mods);
    const TTrueTypePoint& p = f.Simple().Contours[0].Points[1];
    EXPECT_DOUBLE_EQ(p.X, c.Expected.X) << c.Name;
    EXPECT_DOUBLE_EQ(p.Y, c.Expected.Y) << c.Name;
    EXPECT_EQ(f.E->DragCopy(), nullptr) << c.Name;
    f.ExpectOneLevel("Move Points", before);
  }
}

TEST(EditInteraction, SnappingPrefersStrictlyCloserGridAndFramesSnapByTheirEdges) {
  // The point lands at x = 101.5: the guideline at 103 and the grid line at
  // 100 are equally close; the guideline came first and the grid is not
  // strictly closer.
  TFixture f;
  f.Guides.Vertical.Add(103);
  TSnapOptions o{true, true, 100, 16};
  const TRealPoint p = SnapDragPosition(f.View, &f.Guides, o, {0, 50}, {101.5, 0}, {{0}, {50}, true});
  EXPECT_DOUBLE_EQ(p.X, 103);
  // The grid alone pulls the point onto x = 100.
  const TRealPoint q = SnapDragPosition(f.View, nullptr, o, {0, 50}, {97, 0}, {{0}, {50}, true});
  EXPECT_DOUBLE_EQ(q.X, 100);
  // A frame whose right edge comes within reach lands that edge on the line:
  // the frame's left (the reference) moves by the same amount.
  const TRealPoint r = SnapDragPosition(f.View, &f.Guides, {true, false}, {0, 50}, {5, 0}, {{0, 100}, {50, 0}});
  EXPECT_DOUBLE_EQ(r.X, 3);
  // A diagonal through the origin at 45 degrees catches a point near it.
  f.Guides.Vertical.Clear();
  f.Guides.Diagonal.Add({0, 0}, {}, gkDiagonalAngle, 45);
  const TRealPoint d = SnapDragPosition(f.View, &f.Guides, {true, false}, {40, 44}, {0, 0}, {{40}, {44}, true});
  EXPECT_NEAR(d.X, 42, 1e-9);
  EXPECT_NEAR(d.Y, 42, 1e-9);
  // With a vertical guideline won 3 px away, a diagonal's crossing with it
  // competes by its whole distance from where the point would land
  // unsnapped: 8 px higher is sqrt(9 + 64), rounded 9, not below the limit
  // of 9; 6 px higher is 7 and wins.
  for (auto [crossingY, expectedY] : {std::pair{58, 50.0}, {56, 56.0}}) {
    TGuideLineSettings g;
    g.Vertical.Add(100);
    g.Diagonal.Add({100, crossingY}, {}, gkDiagonalAngle, 45);
    const TRealPoint c = SnapDragPosition(f.View, &g, {true, false}, {0, 50}, {97, 0}, {{0}, {50}, true});
    EXPECT_NEAR(c.X, 100, 1e-9) << crossingY;
    EXPECT_NEAR(c.Y, expectedY, 1e-9) << crossingY;
  }
}

TEST(EditInteraction, CancelledDragCommitsNothing) {
  // Esc and deactivation end the state from outside; a zoom change and a
  // change of the glyph (an undo while the button is held) drop the drag too.
  const std::pair<const char*, void (*)(TGlyphEditInteraction&)> cancellers[] = {
      {"Esc", [](TGlyphEditInteraction& E) { E.SetState(EditState::Normal); }},
      {"zoom", [](TGlyphEditInteraction& E) { E.ZoomChanged(); }},
      {"glyph changed", [](TGlyphEditInteraction& E) { E.GlyphChanged(); }},
  };
  for (const auto& [name, cancel] : cancellers) {
    TFixture f;
    f.SetMode(emPoint);
    const int x = TFixture::Px(0), y = TFixture::Py(50);
    f.E->Press(x, y, TMouseButton::Left, {});
    f.E->Move(x + 20, y, {});
    f.E->Move(x + 40, y, {});
    ASSERT_EQ(f.E->State(), EditState::PointsDrag) << name;
    ASSERT_NE(f.E->DragCopy(), nullptr) << name;
    cancel(*f.E);
    EXPECT_EQ(f.E->State(), EditState::Normal) << name;
    f.E->Release(x + 40, y, TMouseButton::Left, {});
    EXPECT_FALSE(f.M.History().CanUndo()) << name;
    EXPECT_EQ(f.E->DragCopy(), nullptr) << name;
    EXPECT_DOUBLE_EQ(f.Simple().Contours[0].Points[1].X, 0) << name;
  }
  // A glyph change does not end interactions that never read the glyph.
  TFixture f;
  f.E->ArmMeasure();
  f.E->GlyphChanged();
  EXPECT_EQ(f.E->State(), EditState::MeasureArmed);
}

TEST(EditInteraction, TheReleasePositionDecidesWhereTheDragEnds) {
  // The platform may report the release where no move was seen.
  TFixture f;
  f.SetMode(emPoint);
  const int x = TFixture::Px(0), y = TFixture::Py(50);
  f.E->Press(x, y, TMouseButton::Left, {});
  f.E->Move(x + 20, y, {});
  f.E->Release(x + 30, y - 5, TMouseButton::Left, {});
  EXPECT_DOUBLE_EQ(f.Simple().Contours[0].Points[1].X, 30);
  EXPECT_DOUBLE_EQ(f.Simple().Contours[0].Points[1].Y, 55);
}

TEST(EditInteraction, ContourDragMovesOrCopiesAsOneLevel) {
  for (bool ctrl : {false, true}) {
    TFixture f;
    const TCommandState before = CommandStateOf(f.M.Font());
    f.Drag(250, 125, 270, 115, {false, ctrl, false});
    ASSERT_EQ(f.Simple().Contours.size(), ctrl ? 2u : 1u);
    EXPECT_EQ(f.Simple().Contours.back().Points[0], (TTrueTypePoint{20, 10, true}));
    f.ExpectOneLevel(ctrl ? "Copy contours" : "Move Contours", before);
  }
}

TEST(EditInteraction, MemberDragMovesOrCopiesAsOneLevel) {
  // Glyph 3: members glyph 1 (50..450 x 0..600) and glyph 2 moved 300 right.
  for (bool ctrl : {false, true}) {
    TFixture f(3, {});
    const TCommandState before = CommandStateOf(f.M.Font());
    f.Drag(TFixture::Px(100), TFixture::Py(50), TFixture::Px(120), TFixture::Py(40), {false, ctrl, false});
    const auto& c = dynamic_cast<const TOutlineComposite&>(*f.M.Font().Outlines.Items(3));
    ASSERT_EQ(c.Members.size(), ctrl ? 3u : 2u);
    const TCompositeMember& moved = ctrl ? c.Members.back() : c.Members[0];
    EXPECT_EQ(moved.GlyphIndex, 1);
    EXPECT_DOUBLE_EQ(moved.OffsetX, 20);
    EXPECT_DOUBLE_EQ(moved.OffsetY, -10);
    f.ExpectOneLevel(ctrl ? " Copy glyph members" : "Move Composite Glyph Members", before);
  }
}

// Selects the box by a click inside it (scale handles), optionally clicks
// again to switch to the rotate and skew handles.
void SelectBox(TFixture& F, bool RotateHandles) {
  F.Click(250, 125);
  ASSERT_EQ(F.M.EditWindows().GetHandleKind(&kWindow, 1), 1);
  if (RotateHandles) {
    F.Click(250, 125);
    ASSERT_EQ(F.M.EditWindows().GetHandleKind(&kWindow, 1), 2);
  }
}

TEST(EditInteraction, ScaleHandleKeepsProportionsSmallerFactorWins) {
  TFixture f;
  SelectBox(f, false);
  const TCommandState before = CommandStateOf(f.M.Font());
  // Handle 4 (upper right) to 150 right and 40 up of the fixed corner (0, 0).
  f.E->Press(TFixture::Px(100), TFixture::Py(50), TMouseButton::Left, {});
  EXPECT_EQ(f.E->State(), EditState::HandlePressed);
  EXPECT_EQ(f.E->HandleIndex(), 4);
  f.E->Move(TFixture::Px(120), TFixture::Py(45), {});
  f.E->Move(TFixture::Px(150), TFixture::Py(40), {});
  EXPECT_EQ(f.E->TransformRect()[1].X, 80);
  EXPECT_EQ(f.E->TransformRect()[1].Y, 40);
  EXPECT_EQ(f.E->Overlay().TransformShape.size(), 4u);
  f.E->Release(TFixture::Px(150), TFixture::Py(40), TMouseButton::Left, {});
  const TContour expected = Box(0, 0, 80, 40);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(f.Simple().Contours[0].Points[i].X, expected.Points[i].X, 1e-9);
    EXPECT_NEAR(f.Simple().Contours[0].Points[i].Y, expected.Points[i].Y, 1e-9);
  }
  f.ExpectOneLevel("Stretch Contours", before);
}

TEST(EditInteraction, AScaleThatRunsNoCommandLeavesTheRotationCentre) {
  for (bool cancel : {true, false}) {
    TFixture f;
    SelectBox(f, false);
    const TRealPoint centre = f.M.EditWindows().GetTransformOrigin(&kWindow, 1);
    ASSERT_EQ(centre, (TRealPoint{50, 25}));
    f.E->Press(TFixture::Px(100), TFixture::Py(50), TMouseButton::Left, {});
    f.E->Move(TFixture::Px(110), TFixture::Py(60), {});
    ASSERT_EQ(f.E->State(), EditState::Transforming);
    if (cancel) {
      f.E->SetState(EditState::Normal);
    } else {
      // Back onto the handle: a factor of 1 on both axes would still run
      // a command, so drag the box flat instead (a zero height).
      f.E->Release(TFixture::Px(100), TFixture::Py(0), TMouseButton::Left, {});
    }
    EXPECT_FALSE(f.M.History().CanUndo()) << cancel;
    EXPECT_EQ(f.M.EditWindows().GetTransformOrigin(&kWindow, 1), centre) << cancel;
  }
}

TEST(EditInteraction, QuarterTurnRotatesAndShowsTheAngle) {
  TFixture f;
  SelectBox(f, true);
  const TCommandState before = CommandStateOf(f.M.Font());
  // The centre (50, 25) sits at pixel (250, 125); handle 0 at (200, 150).
  f.E->Press(200, 150, TMouseButton::Left, {});
  ASSERT_EQ(f.E->State(), EditState::HandlePressed);
  f.E->Move(240, 180, {});
  f.E->Move(275, 175, {});  // (-50, 25) turned a quarter counter-clockwise on screen
  EXPECT_EQ(f.Host.Status0, "rotating: 90.0 degrees");
  f.E->Release(275, 175, TMouseButton::Left, {});
  EXPECT_NEAR(f.Simple().Contours[0].Points[0].X, 75, 1e-9);
  EXPECT_NEAR(f.Simple().Contours[0].Points[0].Y, -25, 1e-9);
  f.ExpectOneLevel("Rotate Contours", before);
}

TEST(EditInteraction, SideHandlesScaleAndSkewAboutTheOppositeSide) {
  // The box (0, 0)-(100, 50); its side handles sit at the pixels below.
  struct Case {
    const char* Name;
    int Kind;        // 1 scale, 2 rotate and skew
    int PressX, PressY, DX, DY;  // pixels
    const char* Undo;
    TFloatRect Bounds;  // of the result
    std::vector<std::pair<long, long>> Moved;  // corners the command must produce
  } cases[] = {
      {"scale: lower side 50 down doubles the height about the upper side", 1, 250, 150, 0, 50,
       "Stretch Contours", {0, -50, 100, 50}, {{0, -50}, {100, -50}}},
      {"scale: lower side dragged across the upper one mirrors", 1, 250, 150, 0, -100,
       "Stretch Contours", {0, 50, 100, 100}, {{0, 100}, {100, 100}}},
      {"scale: right side 100 right doubles the width about the left side", 1, 300, 125, 100, 0,
       "Stretch Contours", {0, 0, 200, 50}, {{200, 0}, {200, 50}}},
      {"scale: left side 100 left doubles the width about the right side", 1, 200, 125, -100, 0,
       "Stretch Contours", {-100, 0, 100, 50}, {{-100, 0}, {-100, 50}}},
      {"skew: lower side 25 right moves the lower side", 2, 250, 150, 25, 0,
       "Skew Contours", {0, 0, 125, 50}, {{25, 0}, {125, 0}, {0, 50}}},
      {"skew: upper side 25 right moves the upper side", 2, 250, 100, 25, 0,
       "Skew Contours", {0, 0, 125, 50}, {{25, 50}, {125, 50}, {0, 0}}},
      {"skew: right side 20 up moves the right side", 2, 300, 125, 0, -20,
       "Skew Contours", {0, 0, 100, 70}, {{100, 20}, {100, 70}, {0, 0}}},
      {"skew: left side 20 up moves the left side", 2, 200, 125, 0, -20,
       "Skew Contours", {0, 0, 100, 70}, {{0, 20}, {0, 70}, {100, 0}}},
  };
  for (const Case& c : cases) {
    TFixture f;
    SelectBox(f, c.Kind == 2);
    const TCommandState before = CommandStateOf(f.M.Font());
    f.Drag(c.PressX, c.PressY, c.PressX + c.DX, c.PressY + c.DY);
    std::vector<std::pair<long, long>> corners;
    TFloatRect box{1e9, 1e9, -1e9, -1e9};
    for (const TTrueTypePoint& p : f.Simple().Contours[0].Points) {
      corners.emplace_back(std::lround(p.X), std::lround(p.Y));
      box = {std::min(box.XMin, p.X), std::min(box.YMin, p.Y), std::max(box.XMax, p.X), std::max(box.YMax, p.Y)};
    }
    EXPECT_NEAR(box.XMin, c.Bounds.XMin, 1e-9) << c.Name;
    EXPECT_NEAR(box.YMin, c.Bounds.YMin, 1e-9) << c.Name;
    EXPECT_NEAR(box.XMax, c.Bounds.XMax, 1e-9) << c.Name;
    EXPECT_NEAR(box.YMax, c.Bounds.YMax, 1e-9) << c.Name;
    for (const auto& m : c.Moved)
      EXPECT_NE(std::find(corners.begin(), corners.end(), m), corners.end()) << c.Name << ": " << m.first << ", "
                                                                               << m.second;
    f.ExpectOneLevel(c.Undo, before);
  }
}

TEST(EditInteraction, RotationCentreIsPressedFirstAndDraggedFreely) {
  TFixture f;
  SelectBox(f, true);
  // The centre (50, 25) at pixel (250, 125) wins over everything under it;
  // dragged, it follows the mouse unsnapped and unrounded, and no command runs.
  f.E->Press(250, 125, TMouseButton::Left, {});
  EXPECT_EQ(f.E->State(), EditState::CentrePressed);
  EXPECT_EQ(f.E->HandleIndex(), 9);
  f.E->Move(260, 125, {});
  EXPECT_EQ(f.E->State(), EditState::CentreDrag);
  f.E->Move(280, 105, {});
  f.E->Release(280, 105, TMouseButton::Left, {});
  EXPECT_EQ(f.M.EditWindows().GetTransformOrigin(&kWindow, 1), (TRealPoint{80, 45}));
  EXPECT_FALSE(f.M.History().CanUndo());
  // A quarter turn about the new centre.
  f.E->Press(200, 150, TMouseButton::Left, {});  // handle 0
  f.E->Move(230, 200, {});
  f.E->Move(230 + 50, 200 + 30, {});
  f.E->Release(280, 230, TMouseButton::Left, {});
  ASSERT_EQ(f.M.History().UndoList().size(), 1u);
  EXPECT_EQ(f.M.History().UndoCaption(), f.M.GlyphUndoName(1, "Rotate Contours"));
}

TEST(EditInteraction, SkewSideHandleAndFlatSelectionSendsNothing) {
  struct Case {
    const char* Name;
    TContour Contour;
    int PressX, PressY;  // handle 1, the middle of the lower side
    bool Commits;
  } cases[] = {
      {"box: skewed by dx / height", Box(0, 0, 100, 50), 250, 150, true},
      {"flat selection: divisor 0, ignored", TContour{{{0, 0, true}, {50, 0, true}, {100, 0, true}}}, 250, 150,
       false},
  };
  for (const Case& c : cases) {
    TFixture f(1, {c.Contour});
    f.M.EditWindows().SelectContour(&kWindow, 1, 0);
    f.M.UpdateSelectionFrame(1);
    f.M.EditWindows().SetHandleKind(&kWindow, 1, 2);
    // The centre would sit on handle 1 of the flat frame and win the press.
    f.M.EditWindows().StoreTransformOrigin(&kWindow, 1, {50, 100});
    const TCommandState before = CommandStateOf(f.M.Font());
    f.E->Press(c.PressX, c.PressY, TMouseButton::Left, {});
    ASSERT_EQ(f.E->HandleIndex(), 1) << c.Name;
    f.E->Move(c.PressX + 10, c.PressY, {});
    f.E->Move(c.PressX + 25, c.PressY, {});
    for (double v : f.E->SkewParameters()) EXPECT_TRUE(std::isfinite(v)) << c.Name;
    f.E->Release(c.PressX + 25, c.PressY, TMouseButton::Left, {});
    if (c.Commits) {
      // kx = 25 / 50 about (XMin, YMax): the bottom edge moves 25 right.
      EXPECT_NEAR(f.Simple().Contours[0].Points[0].X, 25, 1e-9) << c.Name;
      f.ExpectOneLevel("Skew Contours", before);
    } else {
      EXPECT_FALSE(f.M.History().CanUndo()) << c.Name;
      EXPECT_TRUE(CommandStateOf(f.M.Font()) == before) << c.Name;
    }
    EXPECT_EQ(f.E->State(), EditState::Normal) << c.Name;
  }
}

TEST(EditInteraction, ZoomToolRectangleClickAndZoomOut) {
  struct Case {
    const char* Name;
    bool In;
    bool Alt;
    int X1, Y1;
    double Factor;
    int AtX, AtY;
  } cases[] = {
      {"rectangle 100 x 50 in 400 x 300", true, false, 200, 150, 4, 150, 125},
      {"click zooms in at the point", true, false, 100, 100, 1.25, 100, 100},
      {"zoom out at the press", false, false, 100, 100, 0.8, 100, 100},
      {"Alt reverses the direction", true, true, 100, 100, 0.8, 100, 100},
  };
  for (const Case& c : cases) {
    TFixture f;
    f.E->ArmZoom(c.In);
    TModifiers mods{false, false, c.Alt};
    f.E->Press(100, 100, TMouseButton::Left, mods);
    f.E->Move(c.X1, c.Y1, mods);
    if (c.X1 != 100) EXPECT_TRUE(f.E->Overlay().RubberBand.has_value()) << c.Name;
    f.E->Release(c.X1, c.Y1, TMouseButton::Left, mods);
    EXPECT_DOUBLE_EQ(f.Host.ZoomTo, c.Factor) << c.Name;
    EXPECT_EQ(f.Host.ZoomX, c.AtX) << c.Name;
    EXPECT_EQ(f.Host.ZoomY, c.AtY) << c.Name;
    EXPECT_EQ(f.E->State(), EditState::ZoomArmed) << c.Name;
  }
}

TEST(EditInteraction, NewContourAppliedByClickNearFirstPoint) {
  struct Case {
    const char* Name;
    int Glyph;
    std::vector<std::pair<int, int>> Clicks;  // font units
    bool Added;
  } cases[] = {
      {"three points on a simple glyph", 1, {{0, 100}, {100, 100}, {50, 140}}, true},
      {"three points make an empty glyph simple", 0, {{0, 100}, {100, 100}, {50, 140}}, true},
      {"two points only end the mode", 1, {{0, 100}, {100, 100}}, false},
  };
  for (const Case& c : cases) {
    TFixture f(c.Glyph, {});
    const size_t contoursBefore = f.M.Font().Outlines.Items(size_t(c.Glyph))->GetContourCount();
    const TCommandState before = CommandStateOf(f.M.Font());
    f.E->StartNewContour();
    ASSERT_EQ(f.E->State(), EditState::NewContour);
    for (auto [x, y] : c.Clicks) f.Click(TFixture::Px(x), TFixture::Py(y));
    EXPECT_EQ(f.E->NewContour().Count(), c.Clicks.size()) << c.Name;
    EXPECT_FALSE(f.E->Overlay().NewContourLine.empty()) << c.Name;
    f.Click(TFixture::Px(c.Clicks[0].first) + 4, TFixture::Py(c.Clicks[0].second) - 5);  // within 5 px
    EXPECT_EQ(f.E->State(), EditState::Normal) << c.Name;
    const TOutlineBase* o = f.M.Font().Outlines.Items(size_t(c.Glyph));
    if (!c.Added) {
      EXPECT_FALSE(f.M.History().CanUndo()) << c.Name;
      continue;
    }
    ASSERT_EQ(o->GetKind(), okSimple) << c.Name;
    const auto& s = static_cast<const TOutlineSimple&>(*o);
    ASSERT_EQ(size_t(s.GetContourCount()), contoursBefore + 1) << c.Name;
    EXPECT_EQ(s.Contours.back().Points[2], (TTrueTypePoint{50, 140, true})) << c.Name;
    TContourSelection sel;
    f.M.EditWindows().GetContours(&kWindow, c.Glyph, sel);
    ASSERT_EQ(sel.Count(), 1) << c.Name;
    EXPECT_EQ(sel.Items(0), int(contoursBefore)) << c.Name;
    f.ExpectOneLevel("New Contour", before);
  }
}

TEST(EditInteraction, NewContourRightClickAddsOffCurveShiftAndBack) {
  TFixture f;
  f.E->StartNewContour();
  f.E->Press(TFixture::Px(0), TFixture::Py(100), TMouseButton::Right, {});  // first point: always on-curve
  f.E->Press(TFixture::Px(60), TFixture::Py(100), TMouseButton::Right, {});
  f.E->Move(TFixture::Px(90), TFixture::Py(110), {true, false, false});  // Shift keeps y of the last point
  EXPECT_DOUBLE_EQ(f.E->NewContourPosition().Y, 100);
  const auto& pts = f.E->NewContour().Points;
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].OnCurve);
  EXPECT_FALSE(pts[1].OnCurve);
  f.E->BackNewContour();
  EXPECT_EQ(f.E->NewContour().Count(), 1u);
  f.E->CancelNewContour();
  EXPECT_EQ(f.E->State(), EditState::Normal);
  EXPECT_FALSE(f.M.History().CanUndo());
}

TEST(EditInteraction, MeasuringLengthAndAngle) {
  TFixture f(1, {Box(300, 300, 400, 400)});  // no point near the line
  f.E->ArmMeasure();
  f.E->Press(TFixture::Px(0), TFixture::Py(0), TMouseButton::Left, {});
  EXPECT_TRUE(f.E->IsMeasuring());
  f.E->Move(TFixture::Px(0), TFixture::Py(-100), {});
  EXPECT_EQ(f.Host.Status1, "(0,0) - (0,-100) length 100.000 angle 270.000 degrees");
  EXPECT_TRUE(f.E->Overlay().MeasureLine.has_value());
  f.E->Release(TFixture::Px(0), TFixture::Py(-100), TMouseButton::Left, {});
  EXPECT_EQ(f.E->State(), EditState::MeasureArmed);
  EXPECT_DOUBLE_EQ(f.E->MeasureLength(), 100);
  EXPECT_DOUBLE_EQ(f.E->MeasureAngle(), 270);
}

TEST(EditInteraction, DoubleClickTogglesModeAndRunsThePress) {
  TFixture f;
  ASSERT_EQ(f.M.EditWindows().GetEditMode(&kWindow, 1), emContour);
  // First click of the pair selects the contour; the second arrives as a
  // double click on point 1, which switches to point mode and presses there.
  const int x = TFixture::Px(0), y = TFixture::Py(50);
  f.Click(x, y);
  f.E->DoubleClick(x, y, TMouseButton::Left, {});
  EXPECT_EQ(f.M.EditWindows().GetEditMode(&kWindow, 1), emPoint);
  EXPECT_EQ(f.E->State(), EditState::PointPressed);
  f.E->Release(x, y, TMouseButton::Left, {});
  EXPECT_EQ(f.Points(), (std::vector<TPointSelectionItem>{{0, 1}}));
  TContourSelection contours;
  f.M.EditWindows().GetContours(&kWindow, 1, contours);
  EXPECT_EQ(contours.Count(), 0);
}

TEST(EditInteraction, DoubleClickOnAGuidelineOnlyOutsideContoursAndInArmedTools) {
  struct Case {
    const char* Name;
    double X, Y;     // font position of the double click; the guideline is at y = 25
    int ArmedState;  // the state before the click
    bool OpensGuideline, TogglesMode;
  } cases[] = {
      {"on the guideline inside the box: the contour wins", 50, 25, EditState::Normal, false, true},
      {"on the guideline outside the box", 150, 25, EditState::Normal, true, false},
      {"measure tool armed: toggles the mode", 150, -80, EditState::MeasureArmed, false, true},
      {"zoom tool armed: ignored", 150, -80, EditState::ZoomArmed, false, false},
  };
  for (const Case& c : cases) {
    TFixture f;
    f.Guides.Horizontal.Add(25);
    if (c.ArmedState == EditState::MeasureArmed) f.E->ArmMeasure();
    if (c.ArmedState == EditState::ZoomArmed) f.E->ArmZoom(true);
    const int x = TFixture::Px(c.X), y = TFixture::Py(c.Y);
    f.E->DoubleClick(x, y, TMouseButton::Left, {});
    f.E->Release(x, y, TMouseButton::Left, {});
    EXPECT_EQ(f.Host.GuidelineDialogs, c.OpensGuideline ? 1 : 0) << c.Name;
    EXPECT_EQ(f.M.EditWindows().GetEditMode(&kWindow, 1) == emPoint, c.TogglesMode) << c.Name;
    EXPECT_EQ(f.Guides.Horizontal.Count(), 1u) << c.Name;
  }
}

TEST(EditInteraction, RubberBandAndLassoToggleTheSelection) {
  TFixture f(1, {Box(0, 0, 100, 50), Box(120, 0, 180, 50)});
  f.SetMode(emPoint);
  f.M.EditWindows().SelectPoint(&kWindow, 1, 0, 0);
  // Band around the left box's points: (0,0) toggles off, the others on.
  f.Drag(TFixture::Px(-10), TFixture::Py(60), TFixture::Px(110), TFixture::Py(-10), {true, false, false});
  EXPECT_EQ(f.Points(), (std::vector<TPointSelectionItem>{{0, 1}, {0, 2}, {0, 3}}));
  // A lasso around the right box in contour mode selects that contour.
  f.SetMode(emContour);
  f.E->ArmFreehand();
  const int xs[] = {110, 190, 190, 110, 110}, ys[] = {-10, -10, 60, 60, -9};
  f.E->Press(TFixture::Px(xs[0]), TFixture::Py(ys[0]), TMouseButton::Left, {});
  for (int i = 1; i < 5; ++i) f.E->Move(TFixture::Px(xs[i]), TFixture::Py(ys[i]), {});
  f.E->Release(TFixture::Px(xs[4]), TFixture::Py(ys[4]), TMouseButton::Left, {});
  TContourSelection contours;
  f.M.EditWindows().GetContours(&kWindow, 1, contours);
  ASSERT_EQ(contours.Count(), 1);
  EXPECT_EQ(contours.Items(0), 1);
  EXPECT_EQ(f.E->State(), EditState::Normal);
}

TEST(EditInteraction, BearingLineDragChangesBearings) {
  TFixture f;
  // Origin line at x = 0 (pixel 200), advance line at x = 150 (pixel 350).
  f.M.Font().Hmtx()->SetLeftSideBearing(1, 0);
  f.M.Font().Hmtx()->SetAdvanceWidth(1, 150);
  const int x1 = 150, advance = 150;
  const TCommandState before = CommandStateOf(f.M.Font());
  f.Drag(TFixture::Px(x1), 20, TFixture::Px(x1) - 30, 20);
  EXPECT_EQ(f.M.Font().Hmtx()->AdvanceWidth(1), advance - 30);
  f.ExpectOneLevel("Change Bearings", before);
}

TEST(EditInteraction, ScreenAngleTurnsCounterClockwiseOnScreen) {
  const TIntPoint o{0, 0};
  const double pi = std::numbers::pi;
  EXPECT_DOUBLE_EQ(TGlyphEditInteraction::ScreenAngle(o, o), 0);
  EXPECT_DOUBLE_EQ(TGlyphEditInteraction::ScreenAngle(o, {0, 10}), 0);        // below
  EXPECT_DOUBLE_EQ(TGlyphEditInteraction::ScreenAngle(o, {10, 0}), pi / 2);   // right
  EXPECT_DOUBLE_EQ(TGlyphEditInteraction::ScreenAngle(o, {0, -10}), pi);      // above
  EXPECT_DOUBLE_EQ(TGlyphEditInteraction::ScreenAngle(o, {-10, 0}), 3 * pi / 2);
}

}  // namespace
}  // namespace tsy
