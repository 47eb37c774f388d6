/*
 * Computes new horizontal metrics (advance width and left side bearing) for a list of glyphs and
 * applies them to the font's hmtx table as one undoable step. The metrics come either from each
 * glyph's outline bounds plus fixed margins, or from values the caller sets.
 * ComputeAutomaticMetrics works on a copy and checks every glyph before anything is stored, so a
 * failure leaves the font unchanged. AutomaticMetrics then saves the old table into the undo
 * history and moves the new metrics in. Undoing swaps the saved snapshot with the current table
 * and records the current one as the next history item, so undo and redo alternate.
 */
#include "kerning/automaticmetrics.h"

#include <cmath>

#include "common/numeric.h"
#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/stream.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"

namespace tsy {

namespace {

// RoundHalfUp for values that may lie far outside 32 bits: those give
// nullopt-like sentinels that never fit a metrics field.
int64_t RoundWide(double X) {
  // NaN and infinities become INT64_MIN, which the 16-bit range check in ComputeAutomaticMetrics
  // always rejects.
  if (!std::isfinite(X)) return INT64_MIN;
  // Values below 2e9 in magnitude round normally; larger ones saturate to a sentinel that can
  // never pass the range check.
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
  for (int g : Glyphs) {
    // Glyph ids beyond either the metrics array or the glyph count are skipped silently rather
    // than failing.
    if (g < 0 || size_t(g) >= r.Metrics.size() || size_t(g) >= Font.GlyphCount()) continue;
    int64_t lsb = r.Metrics[size_t(g)].LeftSideBearing;
    int64_t advance = r.Metrics[size_t(g)].AdvanceWidth;
    if (P.Calculated) {
      const TFloatRect& b = Font.Outlines.Items(size_t(g))->Bounds;
      lsb = before;
      const int64_t xMin = RoundWide(b.XMin), xMax = RoundWide(b.XMax);
      const bool finite = xMin != INT64_MIN && xMax != INT64_MAX && before != INT64_MIN && after != INT64_MIN;
      // Example: bounds 50..550 with Before 20 and After 30 give lsb 20 and advance 550 + 30 + 20
      // - 50 = 550. Any non-finite input yields INT64_MAX, which the range check rejects.
      advance = finite ? xMax + after + before - xMin : INT64_MAX;
    } else {
      if (P.ChangeLeftSideBearing) lsb = RoundWide(P.LeftSideBearing);
      if (P.ChangeAdvanceWidth) advance = RoundWide(P.AdvanceWidth);
    }
    if (advance < 0 || advance > 65535 || lsb < -32768 || lsb > 32767) {
      r.FailedGlyph = g;
      auto text = [](int64_t V) {
        return V == INT64_MIN || V == INT64_MAX ? std::string("out of range") : std::to_string(V);
      };
      r.Error = "Glyph " + std::to_string(g) + " cannot take these metrics: advance width " + text(advance) +
                " (0 to 65535), left side bearing " + text(lsb) + " (-32768 to 32767). No glyph was changed.";
      return r;
    }
    // Only the copy is written; the font's table stays untouched until AutomaticMetrics applies
    // the whole result.
    r.Metrics[size_t(g)] = {uint16_t(advance), int16_t(lsb)};
  }
  return r;
}

void AutomaticMetrics(TTrueTypeFontManager& Manager, const std::vector<int>& Glyphs,
                      const TAutoMetricsParameters& P) {
  TAutoMetricsResult r = ComputeAutomaticMetrics(Manager.Font(), Glyphs, P);
  // When any glyph fails, no undo level is recorded and nothing is changed.
  if (!r.Error.empty()) throw ERangeError(r.Error);
  TTableHmtx* hmtx = Manager.Font().Hmtx();
  Manager.RecordLevel("Automatic Metrics", [&] {
    TMemoryStream& s =
        Manager.History().AddUndoItem([&Manager](TUndoRedoRepeatItem&, TStream& S) { SwapMetrics(Manager, S); });
    hmtx->WriteCounted(s);
    // The old metrics were already serialized into the undo item, so they can be moved out here.
    hmtx->Metrics = std::move(r.Metrics);
  });
  Manager.Changed();
  Manager.EditWindows().AllGlyphsChanged();
}

}  // namespace tsy
