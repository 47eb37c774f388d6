// The clean-up commands on one glyph and the correction of contour
// directions.
#include "document/glyphcommands_internal.h"
#include "settings/registrysettings.h"
#include "validation/cleanup.h"
#include "validation/problems.h"

namespace tsy {

namespace {

// The problem check and the repair each build one of these, so both read their thresholds from the
// same stored options.
struct TCleanUpSettings {
  // Defaults when the program runs without a settings store.
  bool Local = false, DiagonalOn = false, DiagonalOff = false;
  double MaxOn = 0.8, MaxOff = 0.2;
  TCleanUpSettings() {
    if (TRegistrySettings* settings = TRegistrySettings::AccessInstance(0)) {
      Local = settings->LocalExtremeCoordinatesDetection();
      DiagonalOn = settings->DiagonalRedundantOnCurvePointsDetection();
      DiagonalOff = settings->DiagonalRedundantOffCurvePointsDetection();
      MaxOn = settings->MaximumRedundantOnCurvePointsDistance();
      MaxOff = settings->MaximumRedundantOffCurvePointsDistance();
    }
  }
};

}  // namespace

// An operation missing from the switch gives an empty name, which CleanUpGlyph treats as an
// unknown operation and refuses.
const char* TTrueTypeFontManager::CleanUpName(TCleanUpOperation Operation) {
  switch (Operation) {
    case cuAddOnCurveExtremes: return "Add On-Curve Extremes";
    case cuRemoveRedundantPoints: return "Remove Redundant Points";
    case cuRemoveDuplicateContours: return "Remove Duplicate Contours";
    case cuRemoveDuplicateComponents: return "Remove Duplicate Components";
    case cuRemoveSmallContours: return "Remove Contours With One And Two Points";
    case cuRemoveEmptyComponents: return "Remove Empty Components";
  }
  return "";
}

void TTrueTypeFontManager::CleanUpGlyph(int G, TCleanUpOperation Operation) {
  CheckGlyph(G);
  // The two component operations apply only to composite glyphs and all the others only to simple
  // glyphs. A glyph of another kind, an unknown operation or a glyph without the problem ends here
  // with no undo level.
  const bool forComposite = Operation == cuRemoveDuplicateComponents || Operation == cuRemoveEmptyComponents;
  if (FFont.Outlines.Items(size_t(G))->GetKind() != (forComposite ? okComposite : okSimple) ||
      *CleanUpName(Operation) == '\0' || !GlyphHasCleanUpProblem(G, Operation)) {
    // Nothing to repair: no undo level, and the glyph keeps its hinting.
    Changed();
    return;
  }
  const TCleanUpSettings set;
  GlyphLevel(G, CleanUpName(Operation), true, [&] {
    TOutlineBase* outline = FFont.Outlines.Items(size_t(G));
    // Bounds are refreshed first, so oldXMin is the glyph's current left edge before the repair,
    // which is then passed to FollowXMin.
    outline->UpdateBounds();
    const double oldXMin = outline->Bounds.XMin;
    switch (Operation) {
      case cuAddOnCurveExtremes: AddOnCurveExtremes(FFont.Outlines, G, set.Local); break;
      case cuRemoveRedundantPoints:
        // The off-curve distance comes before the on-curve distance, the same argument order the
        // problem check uses.
        RemoveRedundantPoints(FFont.Outlines, G, set.DiagonalOn, set.MaxOff, set.MaxOn, set.DiagonalOff);
        break;
      case cuRemoveDuplicateContours: RemoveDuplicateContours(FFont.Outlines, G); break;
      case cuRemoveDuplicateComponents: RemoveDuplicateComponents(FFont.Outlines, G); break;
      case cuRemoveSmallContours: RemoveSmallContours(FFont.Outlines, G); break;
      case cuRemoveEmptyComponents: RemoveEmptyComponents(FFont.Outlines, G); break;
    }
    // The operations may replace the outline (an emptied glyph) and change
    // indices: the old selections name nothing reliable any more.
    FEditWindows.ClearContours(nullptr, G);
    FEditWindows.ClearPoints(nullptr, G);
    FEditWindows.ClearMembers(nullptr, G);
    FollowXMin(G, oldXMin);
  });
}

// Only simple glyphs are corrected. The contours are copied first so that the reversed ones can be
// found afterwards by comparing against the copy.
void TTrueTypeFontManager::CorrectContourDirections(int G) {
  CheckGlyph(G);
  auto* simple = dynamic_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
  if (!simple) {
    Changed();
    return;
  }
  GlyphLevel(G, "Correct Contour Directions", true, [&] {
    const TOutlineContours before = simple->Contours;
    // When nothing needed correcting, the selection is left as it was.
    if (!CorrectDirections(FFont.Outlines, G)) return;
    // The reversed contours become the selection the windows show.
    TContourSelection reversed;
    for (size_t c = 0; c < before.size(); ++c)
      if (!(before[c] == simple->Contours[c])) reversed.Add(int32_t(c));
    FEditWindows.SetContours(nullptr, G, reversed);
    FEditWindows.ClearPoints(nullptr, G);
    FEditWindows.SetEditMode(nullptr, G, emContour);
    UpdateSelectionFrame(G);
  });
}

// Runs the finder that matches the repair, with throw-away selections, and reports only whether it
// found anything.
bool TTrueTypeFontManager::GlyphHasCleanUpProblem(int G, TCleanUpOperation Operation) const {
  CheckGlyph(G);
  const TOutlineBase& o = *FFont.Outlines.Items(size_t(G));
  const TCleanUpSettings set;
  TGlyphSelection members;
  TContourSelection contours;
  TPointSelection points;
  TCoordinateList coordinates;
  switch (Operation) {
    case cuAddOnCurveExtremes: return FindOffCurveExtremes(o, members, coordinates, set.Local);
    case cuRemoveRedundantPoints:
      return FindRedundantPoints(o, points, set.DiagonalOn, set.MaxOff, set.MaxOn, set.DiagonalOff);
    case cuRemoveDuplicateContours: return FindDuplicateContours(o, contours);
    case cuRemoveDuplicateComponents: return FindDuplicateComponents(o, members);
    case cuRemoveSmallContours: return FindSmallContours(o, contours);
    case cuRemoveEmptyComponents: return FindEmptyComponents(o, members);
  }
  return false;
}

// Overlapping contours are collected too, but only the returned flag is used.
bool TTrueTypeFontManager::GlyphHasWrongDirections(int G) const {
  CheckGlyph(G);
  TContourSelection wrong, overlap;
  return FindWrongDirections(*FFont.Outlines.Items(size_t(G)), wrong, overlap);
}

}  // namespace tsy
