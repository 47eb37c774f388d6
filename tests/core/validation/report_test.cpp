// The report tree, its saved text, and the report builder's glyph reports
// and repairs over a small font.
#include <gtest/gtest.h>

#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "validation/reportbuilder.h"
#include "core/validation/test_glyphs.h"

namespace tsy {
namespace {

using namespace testglyphs;

// A node added with AddLines is saved one level below its parent at two more spaces, and each line
// ends in "\r\n". So the depths 0, 1 and 2 here give indents of 0, 2 and 4 spaces.
TEST(ReportTree, SavedTextIndentsTwoSpacesPerLevel) {
  TRecurReportList root;
  TRecurReportList* glyph = root.AddChild("Simple glyph index 3", riGlyph);
  // AddChild returns the new child, so a problem node can be created and given its detail lines in
  // one chain.
  glyph->AddChild("Redundant points", riRedundantPoints)->AddLines({"Contour index 0; point index 2"});
  TMemoryStream s;
  SaveReportText(s, root);
  const std::string text(s.Bytes().begin(), s.Bytes().end());
  EXPECT_EQ(text, "Simple glyph index 3\r\n  Redundant points\r\n    Contour index 0; point index 2\r\n");
  // Lines added through AddLines get riDetail as their image index, with no index passed by the
  // caller.
  EXPECT_EQ(root.Items(0).Items(0).Items(0).ImageIndex, riDetail);

  TRecurReportList other;
  other.AddChild("Empty glyph index 4", riGlyph);
  // TakeChildren moves the nodes rather than copying them: root goes from 1 child to 2, and other
  // is left with none.
  root.TakeChildren(other);
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(other.Count(), 0);
  root.Clear();
  // A cleared tree saves as empty text, with not even a line ending.
  EXPECT_EQ(ReportText(root), "");
}

// Each test gets a new settings store kept in memory, so a setting changed by one test never
// reaches another. The fixture's font has glyphs 0 to 10 with matching horizontal metrics.
struct TBuilderFixture : ::testing::Test {
  TRegistrySettings Settings{std::make_shared<TMemorySettingsBackend>()};
  TTrueTypeFont Font;

  // One glyph per problem kind, a clean glyph, and glyph 10 with a figure eight.
  void SetUp() override {
    // Glyph 0's clockwise square reports nothing. So glyph 8's counter-clockwise outer square and
    // clockwise inner square are both reported as wrongly directed. Glyph 7's points 2 and 3 are
    // the same off-curve knot at (50, 100).
    Fill(Font.Outlines,
         Glyphs(Simple({SquareCW(0, 0, 100)}),                                         // 0 clean
                std::make_unique<TOutlineEmpty>(),                                     // 1 empty
                Composite({Member(0), Member(1), Member(0)}),                          // 2 empty + duplicate member
                Simple({SquareCW(0, 0, 100), SquareCW(0, 0, 100)}),                    // 3 duplicate contour
                Simple({SquareCW(0, 0, 100), Contour({{200, 0}, {210, 0}})}),          // 4 small contour
                Simple({Contour({{10, 0}, {60, 100, false}, {110, 0}})}),              // 5 off-curve extreme
                Simple({Contour({{0, 0}, {0, 100}, {50, 100}, {100, 100}, {100, 0}})}),  // 6 redundant point
                Simple({Contour({{0, 0}, {0, 100}, {50, 100, false}, {50, 100, false}, {100, 200}, {200, 0}})}),  // 7
                Simple({SquareCCW(0, 0, 100), SquareCW(25, 25, 50)}),                  // 8 directions
                Simple({Contour({{0, 0}, {0, 1}})}),                                   // 9 only a small contour
                Simple({Contour({{0, 0}, {100, 100}, {100, 0}, {0, 100}})})));          // 10 figure eight
    // Every glyph gets an advance of 500 and a left side bearing equal to its rounded left edge,
    // so the metrics agree with the outlines before any repair.
    auto hmtx = std::make_unique<TTableHmtx>();
    hmtx->Metrics.assign(Font.Outlines.Count(), THmtxMetrics{500, 0});
    hmtx->NumGlyphs = uint16_t(Font.Outlines.Count());
    // With NumberOfHMetrics equal to the glyph count, every glyph has a full metrics record of its
    // own and no bearing-only tail.
    hmtx->NumberOfHMetrics = hmtx->NumGlyphs;
    for (size_t g = 0; g < Font.Outlines.Count(); ++g)
      hmtx->Metrics[g].LeftSideBearing = int16_t(RoundHalfUp(Font.Outlines.Items(g)->Bounds.XMin));
    Font.AddTable(std::move(hmtx));
  }

  // A fresh root on each call keeps reports from earlier calls from piling up. An empty string
  // means the glyph got no node at all.
  std::string Report(int Glyph, TProblemReportBuilder& B) {
    TRecurReportList root;
    B.AddGlyphReport(Glyph, root);
    return ReportText(root);
  }
};

TEST_F(TBuilderFixture, OneGlyphReportPerProblem) {
  Settings.SetValueHexadecimal(false);
  TProblemReportBuilder b(&Font, &Settings);
  // Clean and empty glyphs add no glyph node, not even a heading.
  EXPECT_EQ(Report(0, b), "");
  EXPECT_EQ(Report(1, b), "");
  // Glyph 2's members are 0, 1 and 0. The repeat at component index 2 is the duplicate, while the
  // first use of glyph 0 is not reported. Index 1 names the empty glyph 1. Duplicates are listed
  // before empty components.
  EXPECT_EQ(Report(2, b),
            "Composite glyph index 2\r\n  Duplicate components\r\n    Component index 2\r\n"
            "  Empty components\r\n    Component index 1\r\n");
  EXPECT_EQ(Report(3, b), "Simple glyph index 3\r\n  Duplicate contours\r\n    Contour index 1\r\n");
  EXPECT_EQ(Report(4, b), "Simple glyph index 4\r\n  Contours with one or two points\r\n    Contour index 1\r\n");
  // The off-curve point (60, 100) lies above both on-curve points, whose y is 0. Coordinates are
  // printed with one decimal.
  EXPECT_EQ(Report(5, b), "Simple glyph index 5\r\n  Off-curve extreme coordinates\r\n    (60.0, 100.0)\r\n");
  // (50, 100) lies on the straight run from (0, 100) to (100, 100), so point 2 can be dropped
  // without changing the shape.
  EXPECT_EQ(Report(6, b), "Simple glyph index 6\r\n  Redundant points\r\n    Contour index 0; point index 2\r\n");
  EXPECT_EQ(Report(7, b),
            "Simple glyph index 7\r\n  Duplicate knots\r\n    Contour index 0; point index 2\r\n");
  EXPECT_EQ(Report(8, b),
            "Simple glyph index 8\r\n  Contours with incorrect direction\r\n    Contour index 0\r\n"
            "    Contour index 1\r\n");
  // The segments (0,0)-(100,100) and (100,0)-(0,100) cross at (50, 50). Once they cross, the
  // direction test is listed as not run instead of giving a verdict.
  EXPECT_EQ(Report(10, b),
            "Simple glyph index 10\r\n  Intersecting coordinates\r\n    (50.0, 50.0)\r\n"
            "  Contours with incorrect direction\r\n"
            "    Unable to perform this test due to previously detected errors\r\n");
  TRecurReportList root;
  b.AddGlyphReport(10, root);
  EXPECT_EQ(root.Items(0).ImageIndex, riGlyph);
  EXPECT_EQ(root.Items(0).Items(0).ImageIndex, riIntersections);
  // A test that could not run has its own image index, riNotRun, not that of a found problem.
  EXPECT_EQ(root.Items(0).Items(1).ImageIndex, riNotRun);
}

TEST_F(TBuilderFixture, SwitchesAndHexadecimalIndexes) {
  Settings.SetValueHexadecimal(true);
  TProblemReportBuilder b(&Font, &Settings);
  // In hexadecimal mode the glyph index is written with "$" and four lowercase digits: 10 becomes
  // $000a.
  EXPECT_EQ(Report(10, b).substr(0, 26), "Simple glyph index $000a\r\n");
  b.TestIntersectingCoordinates = false;
  b.TestContoursWithIncorrectDirection = false;
  // With both of glyph 10's tests switched off it has no problem left, so no glyph node is added.
  EXPECT_EQ(Report(10, b), "");
  b.TestEmptyComponents = false;
  // Each kind of problem has its own switch. Turning off the empty-components test leaves only the
  // duplicate report.
  EXPECT_EQ(Report(2, b), "Composite glyph index $0002\r\n  Duplicate components\r\n    Component index 2\r\n");
}

TEST_F(TBuilderFixture, RedundancySettingsComeFromTheStore) {
  // (50, 101) is 0.45 units off the diagonal: only the run's settings see it.
  Fill(Font.Outlines, Glyphs(Simple({Contour({{0, 0}, {50, 101}, {100, 200}, {200, 0}})})));
  // Fill adds the new glyph after the fixture's glyphs, so its index is the last one.
  const int g = int(Font.Outlines.Count()) - 1;
  // This builder never calls LoadRedundancySettings, so it does not see the store's diagonal
  // setting.
  TProblemReportBuilder fresh(&Font, &Settings);
  EXPECT_EQ(Report(g, fresh), "");
  Settings.SetDiagonalRedundantOnCurvePointsDetection(true);
  TProblemReportBuilder run(&Font, &Settings);
  // The store is changed before this call, and the builder's distance fields are filled only by
  // the call.
  run.LoadRedundancySettings();
  EXPECT_DOUBLE_EQ(run.MaximumRedundantOnCurvePointsDistance, 0.8);
  EXPECT_DOUBLE_EQ(run.MaximumRedundantOffCurvePointsDistance, 0.2);
  EXPECT_NE(Report(g, run).find("Contour index 0; point index 1"), std::string::npos);
}

// FixGlyph returns false and leaves the outline as it was while FixProblems is false. Once it is
// set, FixGlyph returns whether anything changed.
TEST_F(TBuilderFixture, FixGlyphRepairsOnlyWhenAsked) {
  TProblemReportBuilder b(&Font, &Settings);
  EXPECT_FALSE(b.FixGlyph(6));
  EXPECT_EQ(Font.Outlines.Items(6)->GetPointCount(), 5);

  b.FixProblems = true;
  // Instructions address points by number. Removing point 2 renumbers the points after it, so the
  // repair also drops the glyph's instructions.
  static_cast<TOutlineSimple*>(Font.Outlines.Items(6))->Instructions = {0xB0, 0x00};
  EXPECT_TRUE(b.FixGlyph(6));
  // Only the redundant (50, 100) goes: 5 points become 4.
  EXPECT_EQ(Font.Outlines.Items(6)->GetPointCount(), 4);
  EXPECT_FALSE(Font.Outlines.Items(6)->HasInstructions());
  EXPECT_FALSE(b.FixGlyph(0));  // clean: nothing to do

  EXPECT_TRUE(b.FixGlyph(9));  // its only contour goes: an empty glyph
  EXPECT_EQ(Font.Outlines.Items(9)->GetKind(), okEmpty);
  // Both the repeated member and the member naming the empty glyph are removed, leaving 1 of the 3
  // members.
  EXPECT_TRUE(b.FixGlyph(2));
  EXPECT_EQ(Font.Outlines.Items(2)->GetComponentCount(), 1);
  // Reversing both wrongly directed contours leaves nothing to report afterwards.
  EXPECT_TRUE(b.FixGlyph(8));
  EXPECT_EQ(Report(8, b), "");
  EXPECT_FALSE(b.FixGlyph(10));  // crossings have no repair
}

// A member naming a glyph the font lacks is a problem of its own: reported
// with the glyph it names, and removed by the repair.
TEST_F(TBuilderFixture, MemberOfAMissingGlyphIsReportedAndRemoved) {
  Fill(Font.Outlines, Glyphs(Composite({Member(0), Member(0, 30, 0)})));
  const int g = int(Font.Outlines.Count()) - 1;
  auto* c = static_cast<TOutlineComposite*>(Font.Outlines.Items(size_t(g)));
  // 60000 lies past the font's glyph count. ResolveReferences has to run again so the member's
  // link follows the changed index.
  c->Members[1].GlyphIndex = 60000;
  Font.Outlines.ResolveReferences();
  // The new glyph needs its own metrics record, like the fixture's glyphs.
  Font.Hmtx()->Metrics.push_back({500, 0});
  Settings.SetValueHexadecimal(false);
  TProblemReportBuilder b(&Font, &Settings);
  EXPECT_EQ(Report(g, b), "Composite glyph index " + std::to_string(g) +
                              "\r\n  Components of missing glyphs\r\n    Component index 1: glyph 60000 does not "
                              "exist\r\n");
  // This report depends only on TestMissingComponents: with it off the glyph is clean.
  b.TestMissingComponents = false;
  EXPECT_EQ(Report(g, b), "");
  b.TestMissingComponents = true;
  b.FixProblems = true;
  EXPECT_TRUE(b.FixGlyph(g));
  ASSERT_EQ(c->Members.size(), 1u);
  // The member that stays is the one naming glyph 0.
  EXPECT_EQ(c->Members[0].GlyphIndex, 0);
  EXPECT_EQ(Report(g, b), "");
}

TEST_F(TBuilderFixture, LeftSideBearingFollowsTheLeftEdge) {
  // A glyph whose leftmost point is an off-curve control point beyond the
  // curve: the repair moves the left edge from -20 to the curve's -10.
  Fill(Font.Outlines, Glyphs(Simple({Contour({{0, 0}, {-20, 50, false}, {0, 100}, {100, 100}, {100, 0}})})));
  const int g = int(Font.Outlines.Count()) - 1;
  TTableHmtx* hmtx = Font.Hmtx();
  hmtx->Metrics.push_back({500, -15});  // origin 5 units right of the left edge
  TProblemReportBuilder b(&Font, &Settings);
  b.FixProblems = true;
  b.LoadRedundancySettings();
  // The curve's leftmost point is at t = 0.5: 2 × 0.5 × 0.5 × (-20) = -10. The origin sits at -20
  // - (-15) = -5, so the new bearing is -10 - (-5) = -5.
  EXPECT_TRUE(b.FixGlyph(g));
  const TOutlineBase* o = Font.Outlines.Items(size_t(g));
  EXPECT_EQ(o->Bounds.XMin, -10);
  EXPECT_EQ(hmtx->LeftSideBearing(g), -5);  // the origin has not moved
  EXPECT_EQ(Report(g, b), "");
}

TEST_F(TBuilderFixture, CompositesFollowARepairedMember) {
  Fill(Font.Outlines, Glyphs(Simple({Contour({{0, 0}, {-20, 50, false}, {0, 100}, {100, 100}, {100, 0}})}),
                             Composite({Member(0, 30, 0)})));
  const int simple = int(Font.Outlines.Count()) - 2, composite = simple + 1;
  auto* c = static_cast<TOutlineComposite*>(Font.Outlines.Items(size_t(composite)));
  c->Members[0].GlyphIndex = uint16_t(simple);
  Font.Outlines.ResolveReferences();
  // Bounds use the member's control points shifted by 30: -20 + 30 = 10.
  c->UpdateBounds();
  EXPECT_EQ(c->Bounds.XMin, 10);
  TTableHmtx* hmtx = Font.Hmtx();
  // Each bearing equals its glyph's left edge: -20 for the simple glyph and 10 for the composite,
  // so both origins are at x = 0.
  hmtx->Metrics.push_back({500, -20});
  hmtx->Metrics.push_back({500, 10});
  TProblemReportBuilder b(&Font, &Settings);
  b.FixProblems = true;
  EXPECT_TRUE(b.FixGlyph(simple));
  // The composite is recomputed from the repaired member: -10 + 30 = 20. Its bearing follows the
  // new edge, since the origin stays at 0.
  b.RefreshCompositesOfFixedGlyphs();
  EXPECT_EQ(c->Bounds.XMin, 20);
  EXPECT_EQ(hmtx->LeftSideBearing(composite), 20);
}

TEST_F(TBuilderFixture, FontReportOnWorkersMatchesOneThread) {
  TProblemReportBuilder b(&Font, &Settings);
  TRecurReportList one, four;
  // The second argument is the number of workers. Four workers must give the same nodes in the
  // same order as one.
  EXPECT_TRUE(b.AddFontReport(one, 1));
  EXPECT_TRUE(b.AddFontReport(four, 4));
  EXPECT_EQ(ReportText(one), ReportText(four));
  // Eleven glyphs, less glyph 0 (clean) and glyph 1 (empty).
  EXPECT_EQ(one.Count(), 9);  // every glyph but the clean and the empty one

  int calls = 0;
  TRecurReportList stopped;
  // The callback returns false on its third call. The run then reports failure and adds no glyph
  // nodes to the list.
  EXPECT_FALSE(b.AddFontReport(stopped, 1, [&](int) { return ++calls < 3; }));
  EXPECT_EQ(stopped.Count(), 0);
}

}  // namespace
}  // namespace tsy
