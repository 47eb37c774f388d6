#pragma once
// Automatic metrics: the left side bearing and advance width of many glyphs
// set at once, from each glyph's outline plus white space on both sides
// ("Calculated") or to fixed values ("Fixed"). Every new value is computed
// before anything changes, so a value that does not fit its field leaves
// the font as it was and names the glyph.
#include <cstdint>
#include <string>
#include <vector>

#include "fontfile/tables/hmtx.h"

namespace tsy {

class TTrueTypeFont;
class TTrueTypeFontManager;

struct TAutoMetricsParameters {
  bool Calculated = true;
  // Calculated: white space before and after the outline (at least 0).
  double Before = 40, After = 40;
  // Fixed: each value applies only while its switch is on.
  bool ChangeLeftSideBearing = false;
  double LeftSideBearing = 0;
  bool ChangeAdvanceWidth = true;
  double AdvanceWidth = 0;
};

struct TAutoMetricsResult {
  // The font's metrics with the new values of the chosen glyphs.
  std::vector<THmtxMetrics> Metrics;
  // The first glyph (in the order given) whose values do not fit, or -1.
  int FailedGlyph = -1;
  // Chosen composites that take a member's metrics: they get that member's
  // new advance and keep their origin at the member's, as renderers place
  // them, instead of white space of their own.
  int FollowingMember = 0;
  std::string Error;
};

// The new metrics; Error names the first glyph whose advance leaves
// 0..65535 or whose left side bearing leaves -32768..32767, and then no
// value is meant to be applied. Glyphs beyond the font are ignored; a
// composite that takes a member's metrics follows that member (after the
// member's own new values, when it is chosen too).
TAutoMetricsResult ComputeAutomaticMetrics(const TTrueTypeFont& Font, const std::vector<int>& Glyphs,
                                           const TAutoMetricsParameters& P);

// The command "Automatic Metrics": computes first, throws ERangeError with
// the message naming the glyph when a value does not fit (nothing recorded,
// nothing changed); otherwise records one level holding the hmtx snapshot,
// also when no value changes, applies and notifies.
void AutomaticMetrics(TTrueTypeFontManager& Manager, const std::vector<int>& Glyphs, const TAutoMetricsParameters& P);

}  // namespace tsy
