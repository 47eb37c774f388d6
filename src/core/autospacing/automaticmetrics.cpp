#include "autospacing/automaticmetrics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/numeric.h"
#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "fontfile/fontexception.h"
#include "fontfile/stream.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"

namespace tsy {

namespace {

// RoundHalfUp for values that may lie far outside 32 bits: those give
// nullopt-like sentinels that never fit a metrics field.
int64_t RoundWide(double X) {
  if (!std::isfinite(X)) return INT64_MIN;
  if (std::fabs(X) < 2e9) return RoundHalfUp(X);
  return X < 0 ? INT64_MIN : INT64_MAX;
}

// Swaps the stored hmtx snapshot with the font's current one.
void SwapMetrics(TTrueTypeFontManager& M, TStream& Data) {
  TTableHmtx* hmtx = M.Font().Hmtx();
  if (!hmtx) throw EStreamError("The font has no hmtx table to restore");
  TMemoryStream& now =
      M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapMetrics(M, S); });
  hmtx->WriteCounted(now);
  hmtx->ReadCounted(Data);
  M.Changed();
  M.EditWindows().AllGlyphsChanged();
}

// The left and right edges of a glyph's points, which is where renderers
// measure white space from: the box stored in the glyph record can be a
// unit off (DejaVu Sans has such glyphs), and is recomputed on saving.
std::pair<double, double> OutlineEdges(const TTrueTypeFont& Font, size_t Glyph) {
  TOutlineContours flat;
  Font.Outlines.Items(Glyph)->AddTransformedContours(flat, TOutlineTransform{});
  bool any = false;
  double xMin = 0, xMax = 0;
  for (const TContour& c : flat)
    for (const TTrueTypePoint& p : c.Points) {
      xMin = any ? std::min(xMin, p.X) : p.X;
      xMax = any ? std::max(xMax, p.X) : p.X;
      any = true;
    }
  return {xMin, xMax};
}

}  // namespace

TAutoMetricsResult ComputeAutomaticMetrics(const TTrueTypeFont& Font, const std::vector<int>& Glyphs,
                                           const TAutoMetricsParameters& P) {
  TAutoMetricsResult r;
  const TTableHmtx* hmtx = Font.Hmtx();
  if (!hmtx) {
    r.Error = "The font has no horizontal metrics (hmtx) table.";
    return r;
  }
  r.Metrics = hmtx->Metrics;
  const int64_t before = RoundWide(P.Before), after = RoundWide(P.After);
  auto valid = [&](int g) { return g >= 0 && size_t(g) < r.Metrics.size() && size_t(g) < Font.GlyphCount(); };
  auto fail = [&](int g, int64_t advance, int64_t lsb) {
    r.FailedGlyph = g;
    auto text = [](int64_t V) {
      return V == INT64_MIN || V == INT64_MAX ? std::string("out of range") : std::to_string(V);
    };
    r.Error = "Glyph " + std::to_string(g) + " cannot take these metrics: advance width " + text(advance) +
              " (0 to 65535), left side bearing " + text(lsb) + " (-32768 to 32767). No glyph was changed.";
  };
  auto fits = [](int64_t advance, int64_t lsb) {
    return advance >= 0 && advance <= 65535 && lsb >= -32768 && lsb <= 32767;
  };
  // Composites that take a member's metrics are placed and advanced by
  // that member wherever the font is rendered, whatever their own entry
  // says; they wait until every member has its new values.
  std::vector<std::pair<int, int>> followers;
  for (int g : Glyphs) {
    if (!valid(g)) continue;
    const int lender = MetricsGlyph(Font, g);
    if (lender != g && valid(lender)) {
      followers.push_back({g, lender});
      continue;
    }
    int64_t lsb = r.Metrics[size_t(g)].LeftSideBearing;
    int64_t advance = r.Metrics[size_t(g)].AdvanceWidth;
    if (P.Calculated) {
      const auto [left, right] = OutlineEdges(Font, size_t(g));
      lsb = before;
      const int64_t xMin = RoundWide(left), xMax = RoundWide(right);
      const bool finite = xMin != INT64_MIN && xMax != INT64_MAX && before != INT64_MIN && after != INT64_MIN;
      advance = finite ? xMax + after + before - xMin : INT64_MAX;
    } else {
      if (P.ChangeLeftSideBearing) lsb = RoundWide(P.LeftSideBearing);
      if (P.ChangeAdvanceWidth) advance = RoundWide(P.AdvanceWidth);
    }
    if (!fits(advance, lsb)) {
      fail(g, advance, lsb);
      return r;
    }
    r.Metrics[size_t(g)] = {uint16_t(advance), int16_t(lsb)};
  }
  // A follower's own entry is written to say what renderers do with it:
  // the member's advance, and a bearing that puts its origin where the
  // member's is (the member's XMin less the member's bearing), so programs
  // that read the entry itself space it as those that follow the member.
  for (const auto& [g, lender] : followers) {
    const THmtxMetrics& own = r.Metrics[size_t(lender)];
    const int64_t lenderXMin = RoundWide(OutlineEdges(Font, size_t(lender)).first);
    const int64_t lenderOrigin = lenderXMin == INT64_MIN ? INT64_MIN : lenderXMin - own.LeftSideBearing;
    const int64_t xMin = RoundWide(OutlineEdges(Font, size_t(g)).first);
    const int64_t lsb = xMin == INT64_MIN || lenderOrigin == INT64_MIN ? INT64_MIN : xMin - lenderOrigin;
    const int64_t advance = own.AdvanceWidth;
    if (!fits(advance, lsb)) {
      fail(g, advance, lsb);
      return r;
    }
    r.Metrics[size_t(g)] = {uint16_t(advance), int16_t(lsb)};
    ++r.FollowingMember;
  }
  return r;
}

void AutomaticMetrics(TTrueTypeFontManager& Manager, const std::vector<int>& Glyphs,
                      const TAutoMetricsParameters& P) {
  TAutoMetricsResult r = ComputeAutomaticMetrics(Manager.Font(), Glyphs, P);
  if (!r.Error.empty()) throw ERangeError(r.Error);
  TTableHmtx* hmtx = Manager.Font().Hmtx();
  Manager.RecordLevel("Automatic Metrics", [&] {
    TMemoryStream& s =
        Manager.History().AddUndoItem([&Manager](TUndoRedoRepeatItem&, TStream& S) { SwapMetrics(Manager, S); });
    hmtx->WriteCounted(s);
    hmtx->Metrics = std::move(r.Metrics);
    // The new bearings are where the points go: the origin stays x = 0.
    Manager.KeepBearings(Glyphs);
  });
  Manager.Changed();
  Manager.EditWindows().AllGlyphsChanged();
}

}  // namespace tsy
