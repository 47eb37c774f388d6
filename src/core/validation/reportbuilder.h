#pragma once
// Runs the glyph problem tests for one glyph at a time on one font: the
// findings go into a report tree, and in repair mode the repairs of the
// enabled tests are applied first.
#include <atomic>
#include <functional>
#include <string>

#include "validation/problems.h"
#include "validation/reporttree.h"

namespace tsy {

class TTrueTypeFont;
class TRegistrySettings;

class TProblemReportBuilder {
public:
  // Settings null: the process-wide store.
  explicit TProblemReportBuilder(TTrueTypeFont* Font = nullptr, TRegistrySettings* Settings = nullptr);

  TTrueTypeFont* Font = nullptr;  // not owned
  bool FixProblems = false;

  bool TestDuplicateComponents = true;
  bool TestEmptyComponents = true;
  // Not a setting: a member naming a glyph the font lacks breaks the font
  // for other programs, so it is always looked for unless switched off here.
  bool TestMissingComponents = true;
  bool TestDuplicateContours = true;
  bool TestContoursWithOneOrTwoPoints = true;
  bool TestOffCurveExtremeCoordinates = true;
  bool TestRedundantPoints = true;
  bool TestDuplicateKnots = true;
  bool TestIntersectingCoordinates = true;
  bool TestContoursWithIncorrectDirection = true;

  // The run's stop request, read inside the tests' pairwise loops; when it
  // is set, AddGlyphReport and FixGlyph leave by EValidationStopped. Null:
  // never asked.
  const std::atomic<bool>* StopRequest = nullptr;

  bool DiagonalRedundantOnCurvePointsDetection = false;
  bool DiagonalRedundantOffCurvePointsDetection = false;
  double MaximumRedundantOnCurvePointsDistance = 0;
  double MaximumRedundantOffCurvePointsDistance = 0;

  // Copies the four redundant-point parameters from the settings, as a
  // validation run over the font does.
  void LoadRedundancySettings();
  // Sets the nine test switches from the settings.
  void LoadTestSettings();

  // Runs the enabled tests on one glyph and appends its findings under Root:
  // one glyph node (only when something was found), a node per test that
  // found something, a line per finding. Reads only the font.
  void AddGlyphReport(int GlyphIndex, TRecurReportList& Root);
  // With FixProblems on, applies the repairs of the enabled tests to one
  // glyph, drops its instructions when it changed, recomputes its bounds and
  // moves its left side bearing along with its left edge. Returns whether
  // anything changed. A repair that raises (or is stopped) leaves the glyph
  // and its metrics as they were before the call.
  bool FixGlyph(int GlyphIndex);
  // With FixProblems on, repairs every glyph in glyph order; composites get
  // a second turn after their members, and the composites that use a
  // repaired glyph are refreshed, also when a stop or an error ends the run
  // early (an error then propagates). Changed tells per glyph whether a
  // repair changed it. Step, when set, is called before each glyph of the
  // first turn and may answer false to stop. Returns false when stopped
  // (by Step or StopRequest).
  bool FixFont(std::vector<bool>& Changed, const std::function<bool(int Glyph, int Count)>& Step = {});
  // After FixGlyph over many glyphs: composites that use a changed glyph get
  // fresh bounds and a left side bearing that follows their left edge.
  void RefreshCompositesOfFixedGlyphs();

  // Every glyph's report under Root, in glyph order; the glyphs are shared
  // out over Threads workers (the tests only read). Progress, when set, is
  // told the number of glyphs done and may answer false to stop; returns
  // whether the run went to the end (false also when StopRequest was set).
  bool AddFontReport(TRecurReportList& Root, int Threads, const std::function<bool(int Done)>& Progress = {});

private:
  bool LocalExtremes();
  bool ApplyRepairs(int GlyphIndex);
  std::string GlyphText(int GlyphIndex, int Kind);
  void FollowLeftEdge(int GlyphIndex, int32_t OldLeft);

  TRegistrySettings* FSettings;
  std::vector<bool> FFixed;
};

}  // namespace tsy
