// Contours traced from a picture, added to a glyph; and the appending that
// dropped sample glyphs share with it.
#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "document/glyphcommands_internal.h"

namespace tsy {

namespace {
// The range a signed 16-bit coordinate can hold.
constexpr int64_t kCoordinateMin = -32768, kCoordinateMax = 32767;
}

// Tests whether the glyph could store its current contours plus the new ones. It counts contours
// and points and tracks the rounded extremes of all points together. It then checks, in order, the
// contour count, the point count, the absolute coordinate range and the span. An empty result
// means acceptable.
std::string TTrueTypeFontManager::ContoursRefusal(int G, const std::vector<TContour>& Contours) const {
  CheckGlyph(G);
  const TOutlineBase* outline = FFont.Outlines.Items(size_t(G));
  if (outline->GetKind() == okComposite) return "A composite glyph cannot take contours.";
  size_t points = 0;
  int64_t xMin = INT64_MAX, yMin = INT64_MAX, xMax = INT64_MIN, yMax = INT64_MIN;
  auto take = [&](const std::vector<TContour>& List) {
    for (const TContour& c : List)
      for (const TTrueTypePoint& p : c.Points) {
        // A non-finite or very large coordinate forces xMin below the allowed range and stops
        // scanning that list, so the range test refuses the contours once any point has been
        // counted.
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > 1e9 || std::fabs(p.Y) > 1e9) {
          xMin = INT64_MIN;
          return;
        }
        ++points;
        const int64_t x = RoundHalfUp(p.X), y = RoundHalfUp(p.Y);
        xMin = std::min(xMin, x), xMax = std::max(xMax, x);
        yMin = std::min(yMin, y), yMax = std::max(yMax, y);
      }
  };
  size_t contours = Contours.size();
  if (const auto* simple = dynamic_cast<const TOutlineSimple*>(outline)) {
    take(simple->Contours);
    contours += simple->Contours.size();
  }
  take(Contours);
  // With no points at all, there is nothing to limit.
  if (points == 0) return {};
  if (contours > 0x7FFF)
    return Format("The glyph would hold %zu contours; a glyph holds at most 32767.", contours);
  if (points > 0xFFFF) return Format("The glyph would hold %zu points; a glyph holds at most 65535.", points);
  if (xMin < kCoordinateMin || yMin < kCoordinateMin || xMax > kCoordinateMax || yMax > kCoordinateMax)
    return "The coordinates of the new contours lie outside the range -32768 to 32767 font units. "
           "Choose a smaller multiplier or another position.";
  // Consecutive points are stored as 16-bit differences.
  if (xMax - xMin > kCoordinateMax || yMax - yMin > kCoordinateMax)
    return Format("The glyph would span %lld by %lld font units; a glyph spans at most 32767. "
                  "Choose a smaller multiplier.",
                  (long long)(xMax - xMin), (long long)(yMax - yMin));
  return {};
}

// Appends the contours, switches the windows to contour mode with no points selected, and selects
// only the new contours, which start at the index the append returns.
void TTrueTypeFontManager::AppendContoursSelected(int G, const std::vector<TContour>& Contours) {
  const size_t first = AppendContoursKeepingOrigin(G, Contours);
  const auto* simple = static_cast<const TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
  // The added contours become the selection, so the windows show contours.
  FEditWindows.SetEditMode(nullptr, G, emContour);
  FEditWindows.ClearPoints(nullptr, G);
  TContourSelection selection;
  FEditWindows.GetContours(nullptr, G, selection);
  selection.Clear();
  for (size_t c = first; c < simple->Contours.size(); ++c) selection.Add(int32_t(c));
  FEditWindows.SetContours(nullptr, G, selection);
  FEditWindows.SetHandleKind(nullptr, G, 1);
  UpdateSelectionFrame(G);
}

// Composite glyphs and empty lists return with no change and no Changed call; a refusal throws
// before any undo level opens.
void TTrueTypeFontManager::ImportImageContours(int G, const std::vector<TContour>& Contours) {
  CheckGlyph(G);
  if (FFont.Outlines.Items(size_t(G))->GetKind() == okComposite || Contours.empty()) return;
  if (const std::string refusal = ContoursRefusal(G, Contours); !refusal.empty()) throw ERangeError(refusal);
  GlyphLevel(G, "Import Image", true, [&] { AppendContoursSelected(G, Contours); });
}

}  // namespace tsy
