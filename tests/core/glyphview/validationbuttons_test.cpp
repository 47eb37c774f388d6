// The enabling of the Validation toolbar for the edited glyph.
#include <gtest/gtest.h>

#include "core/validation/test_glyphs.h"
#include "glyphview/validationbuttons.h"

namespace tsy {
namespace {

using namespace testglyphs;

TEST(ValidationButtons, EachRepairOnlyForItsProblem) {
  TFontOutlines list;
  Fill(list, Glyphs(Simple({SquareCW(0, 0, 100)}),                                             // 0 clean
                    Simple({SquareCW(0, 0, 100), SquareCW(0, 0, 100)}),                        // 1 duplicate
                    Simple({SquareCW(0, 0, 100), Contour({{200, 0}, {210, 0}})}),              // 2 small
                    Simple({Contour({{0, 0}, {0, 100}, {50, 100}, {100, 100}, {100, 0}})}),    // 3 redundant
                    Simple({Contour({{10, 0}, {60, 100, false}, {110, 0}})}),                  // 4 extreme
                    Simple({SquareCCW(0, 0, 100), SquareCW(25, 25, 50)}),                      // 5 directions
                    Simple({Contour({{0, 0}, {100, 100}, {100, 0}, {0, 100}})}),               // 6 figure eight
                    std::make_unique<TOutlineEmpty>(),                                         // 7
                    Composite({Member(0), Member(7), Member(0)})));                            // 8
  list.ResolveReferences();
  for (size_t g = 0; g < list.Count(); ++g) list.Items(g)->UpdateBounds();

  using B = TValidationButtons;
  auto with = [](auto... Flags) {
    B b;
    ((b.*Flags = true), ...);
    return b;
  };
  const TGlyphViewOptions on;
  struct {
    int Glyph;
    B Expected;
  } const cases[] = {
      {0, B{}},  // nothing found: even the report is off while validating live
      {1, with(&B::ShowReport, &B::RemoveDuplicates)},
      {2, with(&B::ShowReport, &B::RemoveEmptyAndSmall, &B::ShowWarningPoints)},
      {3, with(&B::ShowReport, &B::RemoveRedundantPoints, &B::ShowWarningPoints)},
      {4, with(&B::ShowReport, &B::AddOnCurveExtremes, &B::ShowWarningPoints)},
      {5, with(&B::ShowReport, &B::CorrectDirections)},
      // Crossing contours: the direction cannot be judged.
      {6, with(&B::ShowReport, &B::ShowIntersections)},
      {8, with(&B::ShowReport, &B::RemoveDuplicates, &B::RemoveEmptyAndSmall, &B::ShowWarningPoints)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidationButtonStates(*list.Items(size_t(c.Glyph)), on), c.Expected) << "glyph " << c.Glyph;

  // Real-time validation off: no crossing or direction buttons, the report
  // always; the repairs still follow their problems.
  TGlyphViewOptions off;
  off.EnableGlyphProblemDetection = false;
  EXPECT_EQ(ValidationButtonStates(*list.Items(5), off), with(&B::ShowReport));
  EXPECT_EQ(ValidationButtonStates(*list.Items(6), off), with(&B::ShowReport));
  EXPECT_EQ(ValidationButtonStates(*list.Items(1), off), with(&B::ShowReport, &B::RemoveDuplicates));

  // Beyond the limits only the report.
  TGlyphViewOptions small;
  small.ValidationMaxNumberOfContours = 1;
  EXPECT_EQ(ValidationButtonStates(*list.Items(1), small), with(&B::ShowReport));
  small = {};
  small.ValidationMaxNumberOfPoints = 4;
  EXPECT_EQ(ValidationButtonStates(*list.Items(3), small), with(&B::ShowReport));
}

}  // namespace
}  // namespace tsy
