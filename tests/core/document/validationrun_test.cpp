// The font validation run over a document: repairs, the composites that use
// repaired glyphs, the history after repairs, the stop request inside the
// tests, and the summary line shared with tsytool.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/document/glyphcommands_support.h"
#include "core/validation/test_glyphs.h"
#include "document/validationrun.h"
#include "settings/registrysettings.h"
#include "validation/problems.h"
#include "validation/stoprequest.h"
#include "validation/summary.h"

namespace tsy {
namespace {

TEST(ValidationSummary, FiveTexts) {
  struct {
    bool Fixing;
    int Fixed, Problems;
    const char* Text;
  } const cases[] = {
      {false, 0, 0, "0 glyphs have problems."},
      {false, 3, 7, "7 glyphs have problems."},
      {true, 1, 0, "1 glyph has been (partially) fixed. 0 glyphs still have problems."},
      {true, 2, 5, "2 glyphs have been (partially) fixed. 5 glyphs still have problems."},
      {true, 0, 4, "No glyphs have been fixed. 4 glyphs still have problems."},
      {true, 0, 0, "Congratulations! No problems were found."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidationSummary(c.Fixing, c.Fixed, c.Problems), c.Text) << c.Fixing << c.Fixed << c.Problems;
}

TEST(ValidationRun, PercentRoundsHalvesToEven) {
  EXPECT_EQ(TValidationRun::Percent(0, 8), 0);
  EXPECT_EQ(TValidationRun::Percent(1, 8), 12);  // 12.5
  EXPECT_EQ(TValidationRun::Percent(3, 8), 38);  // 37.5
  EXPECT_EQ(TValidationRun::Percent(2, 3), 67);
}

struct TValidationRunFixture : ::testing::Test {
  TRegistrySettings Settings{std::make_shared<TMemorySettingsBackend>()};
  TTrueTypeFontManager M;

  // The command font with two repairable glyphs: glyph 1 (used by composite
  // 3) gets a two-point contour left of its box, so removing it moves its
  // left edge; glyph 6 gets a redundant point in its top edge.
  void SetUp() override {
    tsytest::BuildCommandFont(M);
    TTrueTypeFont& f = M.Font();
    auto one = tsytest::SimpleGlyph({tsytest::Box(50, 0, 450, 600), testglyphs::Contour({{0, 0}, {10, 0}})});
    f.Outlines.SetOutline(1, std::move(one));
    auto six = tsytest::SimpleGlyph({testglyphs::Contour({{20, 0}, {20, 500}, {50, 500}, {80, 500}, {80, 0}})});
    f.Outlines.SetOutline(6, std::move(six));
    // The rest of the font clean: a proper hole in glyph 2, and composite 3's
    // members apart.
    f.Outlines.SetOutline(2, tsytest::SimpleGlyph({tsytest::Box(100, 0, 400, 700), testglyphs::SquareCCW(200, 100, 100)}));
    static_cast<TOutlineComposite*>(f.Outlines.Items(3))->Members[1].OffsetX = 500;
    f.Outlines.ResolveReferences();
    for (size_t g = 0; g < f.GlyphCount(); ++g) {
      f.Outlines.Items(g)->UpdateBounds();
      f.Hmtx()->SetLeftSideBearing(int(g), RoundHalfUp(f.Outlines.Items(g)->Bounds.XMin));
    }
  }

  double Origin(int G) {
    return RoundHalfUp(M.Font().Outlines.Items(size_t(G))->Bounds.XMin) - M.Font().Hmtx()->LeftSideBearing(G);
  }

  // One wizard run; StopAt >= 0 asks to stop when the repair of that glyph
  // is announced.
  bool Run(bool Fix, TRecurReportList& Root, int StopAt = -1, int* Fixed = nullptr) {
    TValidationRun run(M, &Settings);
    run.Builder.FixProblems = Fix;
    std::atomic<bool> stop{false};
    const std::string stopText = "Preparing glyph with index " + std::to_string(StopAt) + " ";
    const bool completed = run.Execute(Root, stop, [&](const std::string& Text, int) {
      if (StopAt >= 0 && Text.rfind(stopText, 0) == 0) stop = true;
    });
    run.Finish();
    if (Fixed) *Fixed = run.FixedCount();
    return completed;
  }
};

// Fix, cancelled half way; then a report-only run; the repairs made before
// the cancel must still take the history along and mark the font modified,
// also right after a save.
TEST_F(TValidationRunFixture, RepairsNeverEscapeTheHistory) {
  ASSERT_TRUE(M.RemoveGlyphHintingIfNeeded(4));
  M.History().MarkSaved();
  ASSERT_TRUE(M.History().CanUndo());
  ASSERT_FALSE(M.IsModified());

  TRecurReportList root;
  int fixed = -1;
  EXPECT_FALSE(Run(true, root, 2, &fixed));  // glyph 1 repaired, then cancelled
  EXPECT_EQ(fixed, 1);
  EXPECT_EQ(root.Count(), 0);
  EXPECT_FALSE(M.History().CanUndo());
  EXPECT_TRUE(M.IsModified());
  EXPECT_EQ(M.Font().Outlines.Items(1)->GetContourCount(), 1);
  EXPECT_EQ(M.Font().Outlines.Items(6)->GetPointCount(), 5);  // not reached

  TRecurReportList again;
  EXPECT_TRUE(Run(false, again));
  EXPECT_EQ(again.Count(), 1);  // glyph 6 still has its redundant point
  EXPECT_TRUE(M.IsModified());
}

TEST_F(TValidationRunFixture, HistoryStaysWhenNothingWasRepaired) {
  ASSERT_TRUE(M.RemoveGlyphHintingIfNeeded(4));
  M.History().MarkSaved();
  TRecurReportList root;
  EXPECT_TRUE(Run(false, root));
  EXPECT_EQ(root.Count(), 2);
  // A fix run stopped before its first repair changes nothing either.
  TRecurReportList stopped;
  EXPECT_FALSE(Run(true, stopped, 0));
  EXPECT_TRUE(M.History().CanUndo());
  EXPECT_FALSE(M.IsModified());
}

TEST_F(TValidationRunFixture, CompositesKeepTheirPlaceWhenAMemberIsRepaired) {
  const double composite = Origin(3);
  const double member = Origin(1);
  TRecurReportList root;
  int fixed = 0;
  EXPECT_TRUE(Run(true, root, -1, &fixed));
  EXPECT_EQ(fixed, 2);
  EXPECT_EQ(root.Count(), 0);
  EXPECT_EQ(M.Font().Outlines.Items(3)->Bounds.XMin, 50);
  EXPECT_EQ(Origin(3), composite);
  EXPECT_EQ(Origin(1), member);
}

TEST_F(TValidationRunFixture, AFailedRepairLeavesTheGlyphAsItWas) {
  // With the stop request already set, the redundant point of glyph 6 is
  // removed and then the duplicate contour search stops the repair.
  TTrueTypeFont& f = M.Font();
  static_cast<TOutlineSimple*>(f.Outlines.Items(6))->Instructions = {0xB0, 0x01};
  TMemoryStream before;
  f.Outlines.WriteSnapshot(6, before);
  const int16_t lsb = f.Hmtx()->LeftSideBearing(6);
  TProblemReportBuilder b(&f, &Settings);
  b.FixProblems = true;
  std::atomic<bool> stop{true};
  b.StopRequest = &stop;
  EXPECT_THROW(b.FixGlyph(6), EValidationStopped);
  TMemoryStream after;
  f.Outlines.WriteSnapshot(6, after);
  EXPECT_EQ(after.Bytes(), before.Bytes());
  EXPECT_EQ(f.Hmtx()->LeftSideBearing(6), lsb);
  stop = false;
  EXPECT_TRUE(b.FixGlyph(6));
  EXPECT_EQ(f.Outlines.Items(6)->GetPointCount(), 4);
  EXPECT_FALSE(f.Outlines.Items(6)->HasInstructions());
}

// A glyph of many contours (what tracing a noisy scan makes): every pairwise
// test reads the stop request inside its loops, not only between glyphs.
TEST(ValidationStopRequest, ReadInsideThePairwiseLoops) {
  using namespace testglyphs;
  auto manyContours = [] {
    auto many = std::make_unique<TOutlineSimple>();
    for (int i = 0; i < 400; ++i) many->Contours.push_back(SquareCW(i * 3, (i % 20) * 3, 5));
    many->UpdateBounds();
    return many;
  };
  auto composite = Composite({Member(0), Member(0, 1), Member(0, 2)});
  TFontOutlines outlines;
  Fill(outlines, Glyphs(manyContours(), std::move(composite)));
  outlines.ResolveReferences();
  const TOutlineBase& simple = *outlines.Items(0);
  const TOutlineBase& members = *outlines.Items(1);

  std::atomic<bool> stop{true};
  const TStopRequestScope scope(&stop);
  TContourSelection a, b;
  TGlyphSelection g;
  TCoordinateList coords;
  EXPECT_THROW(FindIntersections(simple, a, b, nullptr, &coords), EValidationStopped);
  EXPECT_THROW(FindWrongDirections(simple, a, b), EValidationStopped);
  EXPECT_THROW(FindDuplicateContours(simple, a), EValidationStopped);
  EXPECT_THROW(FindDuplicateComponents(members, g), EValidationStopped);
  EXPECT_THROW(FindIntersectingComponents(members, g, &coords, nullptr), EValidationStopped);
  stop = false;
  EXPECT_NO_THROW(FindWrongDirections(simple, a, b));

  // The builder passes its request to the tests; the font report then ends
  // without a result.
  TRegistrySettings settings{std::make_shared<TMemorySettingsBackend>()};
  TTrueTypeFont font;
  Fill(font.Outlines, Glyphs(manyContours()));
  TProblemReportBuilder builder(&font, &settings);
  std::atomic<bool> asked{true};
  builder.StopRequest = &asked;
  TRecurReportList root;
  EXPECT_THROW(builder.AddGlyphReport(0, root), EValidationStopped);
  EXPECT_FALSE(builder.AddFontReport(root, 2));
  EXPECT_EQ(root.Count(), 0);
}

}  // namespace
}  // namespace tsy
