// The Transform tool window's model: what each tab shows for a mode and a
// selection, and what each Apply does to the font, with its undo level; the
// Glyph toolbar's transforms; the Measure window's texts.
#include "glyphview/transformpanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/document/glyphcommands_support.h"
#include "glyphview/measurepanel.h"

namespace tsy {
namespace {

using tsytest::Box;
using tsytest::CommandStateOf;
using tsytest::SimpleGlyph;

// Only the address of this constant matters: every subscription and selection in these tests
// passes &kWindow as the window identity, so they all act on the same window's selection.
const int kWindow = 0;
// NaN and infinity feed the refused-apply cases, which expect non-finite amounts to be turned down
// without a new undo level.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Glyph 1: one box (50, 0)-(450, 600); glyph 2: boxes (100, 0)-(400, 700) and
// (200, 100)-(300, 600); glyph 3 composite; glyph 12 a box with fractional
// sides (0.4, 0)-(101.6, 51); glyph 13 a flat contour (a vertical line).
struct TFixture {
  // Each test builds its own fixture, so the font, the selections and the undo history start fresh
  // every time.
  TTrueTypeFontManager M;
  // Builds the shared command font, then replaces outlines 12 and 13 with the fractional box and
  // the flat line that some cases need.
  TFixture() {
    tsytest::BuildCommandFont(M, 14);
    // The sides 0.4 and 101.6 round to 0 and 102, so the panel shows a width of 102 and a middle
    // of 51 and 25.5.
    M.Font().Outlines.SetOutline(12, SimpleGlyph({Box(0.4, 0, 101.6, 51)}));
    TContour line;
    // Both points have x = 70, so the frame has zero width; the "Size of a flat frame" case relies
    // on this.
    line.Points = {{70, 0, true}, {70, 300, true}};
    M.Font().Outlines.SetOutline(13, SimpleGlyph({line}));
    // The window is subscribed to every glyph that a case selects in; the handler ignores the
    // notifications it receives.
    for (int g : {1, 2, 3, 12, 13}) M.EditWindows().Subscribe(&kWindow, g, [](TGlyphNotification) {});
  }
  // Selects the given contours in contour mode, then updates the selection frame, so that
  // TransformPanelState and the Apply calls see the union frame of all the chosen contours.
  void Contours(int G, std::initializer_list<int> C) {
    M.EditWindows().SetEditMode(&kWindow, G, emContour);
    for (int c : C) M.EditWindows().SelectContour(&kWindow, G, c);
    M.UpdateSelectionFrame(G);
  }
  // Pairs are (contour, point). No frame update is made here, and each call adds to whatever is
  // already selected.
  void Points(int G, std::initializer_list<std::pair<int, int>> P) {
    M.EditWindows().SetEditMode(&kWindow, G, emPoint);
    for (auto [c, p] : P) M.EditWindows().SelectPoint(&kWindow, G, c, p);
  }
  // The reference dynamic_cast throws std::bad_cast when the glyph is not a simple outline, and
  // at() throws std::out_of_range when the contour index is bad, so a wrong index fails loudly.
  const TContour& Contour(int G, int C) {
    return dynamic_cast<const TOutlineSimple&>(*M.Font().Outlines.Items(size_t(G))).Contours.at(size_t(C));
  }
  // The bounds of one contour's points, compared against expected frames after each transform.
  TFloatRect Bounds(int G, int C) { return Contour(G, C).GetPointBounds(); }
  // The size of the undo list; each Apply case compares it before and after the call.
  size_t Levels() const { return M.History().UndoList().size(); }
};

TPanelField N(double V) { return TPanelField::Of(V); }
// A default field, expected wherever the panel leaves a field alone. This differs from kBlank,
// which the point-mode cases expect where the selected points disagree or nothing is selected.
const TPanelField kKeep{};
const TPanelField kBlank = TPanelField::Empty();

// Transforms work in floating point, so points are compared within 1e-9 rather than exactly.
void ExpectNear(const TTrueTypePoint& P, double X, double Y) {
  EXPECT_NEAR(P.X, X, 1e-9);
  EXPECT_NEAR(P.Y, Y, 1e-9);
}

void ExpectRect(const TFloatRect& R, double X0, double Y0, double X1, double Y1) {
  EXPECT_NEAR(R.XMin, X0, 1e-9);
  EXPECT_NEAR(R.YMin, Y0, 1e-9);
  EXPECT_NEAR(R.XMax, X1, 1e-9);
  EXPECT_NEAR(R.YMax, Y1, 1e-9);
}

// ---------------------------------------------------------------------------
// Field states

TEST(TransformPanel, FieldStatesFollowModeAndSelection) {
  // Each expected value covers a pair of fields: MoveX is checked against both MoveX and MoveY,
  // Scale against ScaleX and ScaleY, and Skew against SkewX and SkewY.
  struct TCase {
    const char* Label;
    int Glyph;
    std::function<void(TFixture&)> Select;
    uint8_t Mode;
    // The anchor numbers used here are 6 for the left-bottom corner, 2 for right-top and 4 for the
    // middle.
    int Anchor;
    bool Enabled[kTransformTabCount];  // Position .. Skew
    bool OnCurveEnabled;
    TCheckState OnCurve;
    TPanelField X, Y, Width, Height, MoveX, Scale, Angle, Skew;
  };
  // Glyph 2's contour 1 is (200, 100)-(300, 600), which gives a left-bottom of (200, 100) and a
  // size of 100 x 500. Contours 0 and 1 together span (100, 0)-(400, 700), so right-top is (400,
  // 700) with a size of 300 x 700.
  const TCase cases[] = {
      {"contour mode without a selection resets every field", 2, [](TFixture&) {}, emContour, 6,
       {false, false, false, false, false, false, false}, false, TCheckState::Keep,
       N(0), N(0), N(100), N(100), N(0), N(100), N(0), N(0)},
      {"contour mode shows the left-bottom anchor and the size", 2, [](TFixture& F) { F.Contours(2, {1}); },
       emContour, 6, {true, true, true, true, true, true, true}, false, TCheckState::Keep,
       N(200), N(100), N(100), N(500), kKeep, kKeep, kKeep, kKeep},
      {"two contours: the union frame, right-top anchor", 2, [](TFixture& F) { F.Contours(2, {0, 1}); },
       emContour, 2, {true, true, true, true, true, true, true}, false, TCheckState::Keep,
       N(400), N(700), N(300), N(700), kKeep, kKeep, kKeep, kKeep},
      {"the middle of the rounded frame comes out as halves", 12, [](TFixture& F) { F.Contours(12, {0}); },
       emContour, 4, {true, true, true, true, true, true, true}, false, TCheckState::Keep,
       N(51), N(25.5), N(102), N(51), kKeep, kKeep, kKeep, kKeep},
      {"point mode without points", 1, [](TFixture& F) { F.Points(1, {}); }, emPoint, 6,
       {false, false, false, false, false, false, false}, false, TCheckState::Grayed,
       kBlank, kBlank, kKeep, kKeep, N(0), kKeep, kKeep, kKeep},
      {"point mode: shared x shows, differing y is blank", 1, [](TFixture& F) { F.Points(1, {{0, 0}, {0, 1}}); },
       emPoint, 6, {true, true, false, false, false, false, false}, true, TCheckState::Checked,
       N(50), kBlank, kKeep, kKeep, N(0), kKeep, kKeep, kKeep},
      {"point mode: x that only rounds to the same value counts as shared", 12,
       [](TFixture& F) { F.Points(12, {{0, 0}, {0, 1}}); }, emPoint, 6,
       {true, true, false, false, false, false, false}, true, TCheckState::Checked,
       N(0), kBlank, kKeep, kKeep, N(0), kKeep, kKeep, kKeep},
      {"a composite glyph disables everything", 3, [](TFixture&) {}, emContour, 6,
       {false, false, false, false, false, false, false}, false, TCheckState::Keep,
       kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
  };
  // A new fixture per case keeps one case's selection from reaching the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TFixture f;
    c.Select(f);
    // The mode comes from the case rather than from the fixture, so the composite case asks for
    // contour mode without selecting anything.
    const TTransformPanelState s = TransformPanelState(f.M, c.Glyph, c.Mode, c.Anchor);
    for (int t = 0; t < kTransformTabCount; ++t) EXPECT_EQ(s.TabEnabled[t], c.Enabled[t]) << "tab " << t;
    EXPECT_EQ(s.OnCurveEnabled, c.OnCurveEnabled);
    EXPECT_EQ(s.OnCurve, c.OnCurve);
    EXPECT_EQ(s.X, c.X);
    EXPECT_EQ(s.Y, c.Y);
    EXPECT_EQ(s.Width, c.Width);
    EXPECT_EQ(s.Height, c.Height);
    EXPECT_EQ(s.MoveX, c.MoveX);
    EXPECT_EQ(s.MoveY, c.MoveX);
    EXPECT_EQ(s.ScaleX, c.Scale);
    EXPECT_EQ(s.ScaleY, c.Scale);
    EXPECT_EQ(s.Angle, c.Angle);
    EXPECT_EQ(s.SkewX, c.Skew);
    EXPECT_EQ(s.SkewY, c.Skew);
  }
}

TEST(TransformPanel, OnCurveIsGrayedWhenThePointsDisagree) {
  TFixture f;
  TContour c;
  // Points 0 and 2 are on-curve and share y = 0; point 1 is off-curve at y = 100.
  c.Points = {{0, 0, true}, {50, 100, false}, {100, 0, true}};
  f.M.Font().Outlines.SetOutline(12, SimpleGlyph({c}));
  f.Points(12, {{0, 0}, {0, 2}});
  EXPECT_EQ(TransformPanelState(f.M, 12, emPoint, 6).OnCurve, TCheckState::Checked);
  // Adding the off-curve point mixes the flags, which grays OnCurve, and mixes the y values (0,
  // 100, 0), which blanks Y.
  f.M.EditWindows().SelectPoint(&kWindow, 12, 0, 1);
  const TTransformPanelState s = TransformPanelState(f.M, 12, emPoint, 6);
  EXPECT_EQ(s.OnCurve, TCheckState::Grayed);
  EXPECT_EQ(s.Y, kBlank);
}

// ---------------------------------------------------------------------------
// Apply actions: one level each, named after the command, with the exact
// result; undo gives back the font as it was.

TEST(TransformPanel, EachApplyRecordsOneLevelWithTheExactResult) {
  struct TCase {
    const char* Label;
    int Glyph;
    std::function<void(TFixture&)> Select;
    std::function<bool(TFixture&)> Apply;
    const char* Suffix;
    std::function<void(TFixture&)> Check;
  };
  // Glyph 1's points run (50, 0), (50, 600), (450, 600), (450, 0). For example, moving anchor 6
  // from (50, 0) to (10, 20) shifts by (-40, 20), giving (10, 20)-(410, 620). A size of 100 x 100
  // from right-top (450, 600) gives (350, 500)-(450, 600).
  const TCase cases[] = {
      {"Position: anchor 6 lands on (10, 20)", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplyPosition(F.M, 1, emContour, 6, 10, 20, TCheckState::Keep); }, "Move Contours",
       [](TFixture& F) { ExpectRect(F.Bounds(1, 0), 10, 20, 410, 620); }},
      {"Position: a blank Y keeps the vertical place", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplyPosition(F.M, 1, emContour, 8, 1000, std::nullopt, TCheckState::Keep); },
       "Move Contours", [](TFixture& F) { ExpectRect(F.Bounds(1, 0), 600, 0, 1000, 600); }},
      {"Position in point mode: x and the flag, y untouched", 1, [](TFixture& F) { F.Points(1, {{0, 0}, {0, 1}}); },
       [](TFixture& F) { return ApplyPosition(F.M, 1, emPoint, 6, 70, std::nullopt, TCheckState::Unchecked); },
       "Move Points",
       [](TFixture& F) {
         // OnCurve Unchecked clears the flag on the two selected points only; point 2 keeps both
         // its place and its flag.
         const TContour& c = F.Contour(1, 0);
         ExpectNear(c.Points[0], 70, 0);
         ExpectNear(c.Points[1], 70, 600);
         EXPECT_FALSE(c.Points[0].OnCurve);
         EXPECT_FALSE(c.Points[1].OnCurve);
         EXPECT_TRUE(c.Points[2].OnCurve);
         ExpectNear(c.Points[2], 450, 600);
       }},
      {"Movement of contours", 2, [](TFixture& F) { F.Contours(2, {1}); },
       [](TFixture& F) { return ApplyMovement(F.M, 2, emContour, 5, -7); }, "Move Contours",
       [](TFixture& F) {
         // The selected contour moves from (200, 100)-(300, 600) by (5, -7); the unselected
         // contour 0 stays where it was.
         ExpectRect(F.Bounds(2, 1), 205, 93, 305, 593);
         ExpectRect(F.Bounds(2, 0), 100, 0, 400, 700);
       }},
      {"Movement of points", 1, [](TFixture& F) { F.Points(1, {{0, 2}}); },
       [](TFixture& F) { return ApplyMovement(F.M, 1, emPoint, -50, 10); }, "Move Points",
       [](TFixture& F) { ExpectNear(F.Contour(1, 0).Points[2], 400, 610); }},
      {"Rotation 90 about the middle", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplyRotation(F.M, 1, 4, 90); }, "Rotate Contours",
       [](TFixture& F) {
         // A 90 degree turn about (250, 300) maps (x, y) to (250 - (y - 300), 300 + (x - 250)), so
         // (50, 0) becomes (550, 100).
         ExpectNear(F.Contour(1, 0).Points[0], 550, 100);
         // x spans 250 - 300 = -50 to 550, and y spans 100 to 500.
         ExpectRect(F.Bounds(1, 0), -50, 100, 550, 500);
       }},
      {"Rotation 90 about the left-bottom corner", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplyRotation(F.M, 1, 6, 90); }, "Rotate Contours",
       [](TFixture& F) { ExpectRect(F.Bounds(1, 0), -550, 0, 50, 400); }},
      {"Scale 200 / 50 about the left-bottom corner", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplyScale(F.M, 1, 6, 200, 50); }, "Stretch Contours",
       [](TFixture& F) { ExpectRect(F.Bounds(1, 0), 50, 0, 850, 300); }},
      {"Mirror both: (-1, -1) about the frame's centre", 2, [](TFixture& F) { F.Contours(2, {1}); },
       [](TFixture& F) { return ApplyMirror(F.M, 2, true, true); }, "Stretch Contours",
       [](TFixture& F) {
         const TContour& c = F.Contour(2, 1);
         // (200, 100), (200, 600), (300, 600), (300, 100) turned half round (250, 350).
         ExpectNear(c.Points[0], 300, 600);
         ExpectNear(c.Points[1], 300, 100);
         ExpectNear(c.Points[2], 200, 100);
         ExpectNear(c.Points[3], 200, 600);
         // Contour 0 was not selected, so its frame is unchanged.
         ExpectRect(F.Bounds(2, 0), 100, 0, 400, 700);
       }},
      {"Mirror horizontal: the outline keeps its direction", 12, [](TFixture& F) { F.Contours(12, {0}); },
       [](TFixture& F) { return ApplyMirror(F.M, 12, true, false); }, "Stretch Contours",
       [](TFixture& F) {
         // Mirroring about the frame's centre x = 51 maps 0.4 to 101.6 and back, so the bounds
         // stay the same.
         ExpectRect(F.Bounds(12, 0), 0.4, 0, 101.6, 51);
         // A bare x mirror reverses the winding, yet the case requires a positive direction
         // afterwards.
         EXPECT_GT(F.Contour(12, 0).GetDirection(), 0);
       }},
      {"Size 200 x 300 from the left-bottom corner", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplySize(F.M, 1, 6, 200, 300); }, "Stretch Contours",
       [](TFixture& F) { ExpectRect(F.Bounds(1, 0), 50, 0, 250, 300); }},
      {"Size from the right-top corner", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplySize(F.M, 1, 2, 100, 100); }, "Stretch Contours",
       [](TFixture& F) { ExpectRect(F.Bounds(1, 0), 350, 500, 450, 600); }},
      {"Skew 100 % horizontally about the current origin", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplySkew(F.M, 1, 100, 0); }, "Skew Contours",
       [](TFixture& F) {
         // kx = -1 about (250, 300): x += (300 - y) * -1.
         ExpectNear(F.Contour(1, 0).Points[0], -250, 0);
         // Point 1 (50, 600) becomes 50 + (300 - 600) * -1 = 350; note that 100 % gives kx = -1,
         // not +1.
         ExpectNear(F.Contour(1, 0).Points[1], 350, 600);
       }},
      {"Skew 50 % vertically", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplySkew(F.M, 1, 0, 50); }, "Skew Contours",
       [](TFixture& F) {
         // ky = 0.5 about (250, 300): y += (250 - x) * 0.5.
         ExpectNear(F.Contour(1, 0).Points[0], 50, 100);
         // Point 3 (450, 0) becomes 0 + (250 - 450) * 0.5 = -100.
         ExpectNear(F.Contour(1, 0).Points[3], 450, -100);
       }},
      {"Glyph toolbar: Rotate to the left turns 90 degrees", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplyGlyphToolbarTransform(F.M, 1, TGlyphToolbarTransform::RotateLeft); },
       "Rotate Contours", [](TFixture& F) { ExpectNear(F.Contour(1, 0).Points[0], 550, 100); }},
      {"Glyph toolbar: Rotate to the right turns 270 degrees", 1, [](TFixture& F) { F.Contours(1, {0}); },
       [](TFixture& F) { return ApplyGlyphToolbarTransform(F.M, 1, TGlyphToolbarTransform::RotateRight); },
       "Rotate Contours", [](TFixture& F) { ExpectNear(F.Contour(1, 0).Points[0], -50, 500); }},
      {"Glyph toolbar: Flip mirrors y about the centre", 2, [](TFixture& F) { F.Contours(2, {0, 1}); },
       [](TFixture& F) { return ApplyGlyphToolbarTransform(F.M, 2, TGlyphToolbarTransform::Flip); },
       "Stretch Contours",
       [](TFixture& F) {
         // Both contours flip about y = 350, the centre of their union; each frame is symmetric
         // about it, so the bounds stay the same.
         ExpectRect(F.Bounds(2, 0), 100, 0, 400, 700);
         ExpectRect(F.Bounds(2, 1), 200, 100, 300, 600);
         // The flip would reverse the outer contour's winding, but its direction sign is expected
         // to stay positive.
         EXPECT_GT(F.Contour(2, 0).GetDirection(), 0) << "still the outer contour";
       }},
      {"Glyph toolbar: Mirror about the centre of a one-sided selection", 2, [](TFixture& F) { F.Contours(2, {1}); },
       [](TFixture& F) { return ApplyGlyphToolbarTransform(F.M, 2, TGlyphToolbarTransform::Mirror); },
       "Stretch Contours", [](TFixture& F) { ExpectRect(F.Bounds(2, 1), 200, 100, 300, 600); }},
  };
  // Each case snapshots the font and the level count, applies the action, expects exactly one new
  // level named after the command, checks the geometry, then undoes once and expects the snapshot
  // back.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TFixture f;
    c.Select(f);
    const auto before = CommandStateOf(f.M.Font());
    const size_t levels = f.Levels();
    ASSERT_TRUE(c.Apply(f));
    EXPECT_EQ(f.Levels(), levels + 1);
    // The caption combines the glyph with the command suffix given in the case.
    EXPECT_EQ(f.M.History().UndoCaption(), f.M.GlyphUndoName(c.Glyph, c.Suffix));
    c.Check(f);
    // One Undo is enough because the Apply added exactly one level.
    f.M.Undo();
    EXPECT_TRUE(CommandStateOf(f.M.Font()) == before) << "undo restores the glyph";
  }
}

TEST(TransformPanel, RefusedAppliesRecordNothingAndChangeNothing) {
  struct TCase {
    const char* Label;
    std::function<void(TFixture&)> Select;
    std::function<bool(TFixture&)> Apply;
  };
  auto box = [](TFixture& F) { F.Contours(1, {0}); };
  // "Position onto the place it has" moves anchor 6 to (50, 0), which is where it already is.
  // "Points moved in contour mode" keeps a point selection but asks for contours, so nothing
  // qualifies.
  const TCase cases[] = {
      {"Mirror with neither box", box, [](TFixture& F) { return ApplyMirror(F.M, 1, false, false); }},
      {"Size of zero width", box, [](TFixture& F) { return ApplySize(F.M, 1, 6, 0, 100); }},
      {"Size of negative height", box, [](TFixture& F) { return ApplySize(F.M, 1, 6, 100, -5); }},
      {"Size of a flat frame", [](TFixture& F) { F.Contours(13, {0}); },
       [](TFixture& F) { return ApplySize(F.M, 13, 6, 100, 100); }},
      {"Scale of zero", box, [](TFixture& F) { return ApplyScale(F.M, 1, 6, 0, 100); }},
      {"Scale so small the frame collapses", box, [](TFixture& F) { return ApplyScale(F.M, 1, 6, 1e-20, 100); }},
      {"Scale that is not a number", box, [](TFixture& F) { return ApplyScale(F.M, 1, 6, kNaN, 100); }},
      {"Scale that overflows", box, [](TFixture& F) { return ApplyScale(F.M, 1, 6, 1e308, 100); }},
      {"Rotation by infinity", box, [](TFixture& F) { return ApplyRotation(F.M, 1, 4, kInf); }},
      {"Rotation by zero", box, [](TFixture& F) { return ApplyRotation(F.M, 1, 4, 0); }},
      {"Skew by zero", box, [](TFixture& F) { return ApplySkew(F.M, 1, 0, 0); }},
      {"Skew that is not a number", box, [](TFixture& F) { return ApplySkew(F.M, 1, kNaN, 0); }},
      {"Position that is not a number", box,
       [](TFixture& F) { return ApplyPosition(F.M, 1, emContour, 6, kNaN, 0, TCheckState::Keep); }},
      {"Position onto the place it has", box,
       [](TFixture& F) { return ApplyPosition(F.M, 1, emContour, 6, 50, 0, TCheckState::Keep); }},
      {"Position with nothing to set", [](TFixture& F) { F.Points(1, {{0, 0}}); },
       [](TFixture& F) { return ApplyPosition(F.M, 1, emPoint, 6, std::nullopt, std::nullopt, TCheckState::Grayed); }},
      {"Position of an anchor outside 0..8", box,
       [](TFixture& F) { return ApplyPosition(F.M, 1, emContour, 9, 0, 0, TCheckState::Keep); }},
      {"Movement by nothing", box, [](TFixture& F) { return ApplyMovement(F.M, 1, emContour, 0, 0); }},
      {"Movement by infinity", box, [](TFixture& F) { return ApplyMovement(F.M, 1, emContour, kInf, 0); }},
      {"Movement without a selection", [](TFixture&) {},
       [](TFixture& F) { return ApplyMovement(F.M, 1, emContour, 5, 5); }},
      {"Points moved in contour mode find no contours", [](TFixture& F) { F.Points(1, {{0, 0}}); },
       [](TFixture& F) { return ApplyMovement(F.M, 1, emContour, 5, 5); }},
      {"Toolbar rotation without a selection", [](TFixture&) {},
       [](TFixture& F) { return ApplyGlyphToolbarTransform(F.M, 1, TGlyphToolbarTransform::RotateLeft); }},
      {"A composite glyph", [](TFixture& F) { F.M.EditWindows().SelectMember(&kWindow, 3, 0); },
       [](TFixture& F) { return ApplyRotation(F.M, 3, 4, 90); }},
  };
  // A refusal must return false, add no undo level and leave the font byte-for-byte as it was.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TFixture f;
    c.Select(f);
    const auto before = CommandStateOf(f.M.Font());
    const size_t levels = f.Levels();
    EXPECT_FALSE(c.Apply(f));
    EXPECT_EQ(f.Levels(), levels);
    EXPECT_TRUE(CommandStateOf(f.M.Font()) == before);
  }
}

TEST(TransformPanel, ToolbarTransformsNeedContourModeAndASelection) {
  TFixture f;
  // There is no selection yet, so the toolbar transforms are off even in contour mode.
  EXPECT_FALSE(CanTransformContours(f.M, 1, emContour));
  f.Contours(1, {0});
  EXPECT_TRUE(CanTransformContours(f.M, 1, emContour));
  // The same contour selection does not count in point mode.
  EXPECT_FALSE(CanTransformContours(f.M, 1, emPoint));
  // Selecting a member of composite glyph 3 still leaves the transforms off for that glyph.
  f.M.EditWindows().SelectMember(&kWindow, 3, 0);
  EXPECT_FALSE(CanTransformContours(f.M, 3, emContour));
  EXPECT_FALSE(CanTransformContours(f.M, 99, emContour)) << "a glyph outside the font";
}

// ---------------------------------------------------------------------------
// Measure window

TEST(MeasurePanel, TextsOfAMeasuringLine) {
  // Each case pairs two points with the four texts expected for the line between them.
  struct TCase {
    TRealPoint Start, End;
    const char *StartText, *Difference, *Distance, *Angle;
  } cases[] = {
      {{0, 0}, {0, -100}, "(0, 0)", "(0, -100)", "100.00", "270.00"},
      {{10, 20}, {13, 24}, "(10, 20)", "(3, 4)", "5.00", "53.13"},
      {{5, 5}, {5, 5}, "(5, 5)", "(0, 0)", "0.00", "0.00"},
      {{0, 0}, {-100, 0}, "(0, 0)", "(-100, 0)", "100.00", "180.00"},
      {{0, 0}, {100, -1e-14}, "(0, 0)", "(100, 0)", "100.00", "0.00"},
  };
  for (const TCase& c : cases) {
    // For (3, 4), the distance is 5 and atan2(4, 3) gives 53.13 degrees. Angles run from 0 to 360,
    // so straight down reads 270.00 rather than -90. In the last case the tiny negative y would
    // give an angle just under 360, yet the expected texts are (100, 0) and 0.00.
    const TMeasureTexts t = MeasureTexts(c.Start, c.End);
    EXPECT_EQ(t.Start, c.StartText);
    EXPECT_EQ(t.Difference, c.Difference);
    EXPECT_EQ(t.Distance, c.Distance);
    EXPECT_EQ(t.Angle, c.Angle);
  }
}

}  // namespace
}  // namespace tsy
