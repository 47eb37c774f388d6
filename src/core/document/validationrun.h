#pragma once
// One font validation run over an open document, as the validation wizard
// starts it: the repairs first when asked, then the report of every glyph.
// Execute runs on a worker thread and touches nothing but the font; Finish
// runs on the main thread once the worker has ended, whichever way it ended.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "validation/reportbuilder.h"

namespace tsy {

class TTrueTypeFontManager;

class TValidationRun {
public:
  using TProgress = std::function<void(const std::string& Text, int Percent)>;

  // Settings null: the process-wide store.
  explicit TValidationRun(TTrueTypeFontManager& Manager, TRegistrySettings* Settings = nullptr);

  // The test switches and FixProblems are set here before Execute.
  TProblemReportBuilder Builder;

  // The worker's part. Repairs every glyph (composites get a second turn,
  // after their members), refreshes the composites whose members changed,
  // then fills Root with the report. Returns false when Stop ended it early;
  // an error propagates. Repairs made before a stop or an error stay, and
  // the composites that use them are refreshed all the same.
  bool Execute(TRecurReportList& Root, const std::atomic<bool>& Stop, const TProgress& Progress = {});

  // Glyphs a repair changed, ascending.
  const std::vector<int>& ChangedGlyphs() const { return FChanged; }
  int FixedCount() const { return int(FChanged.size()); }

  // The main thread's part: the selections of every changed glyph are
  // cleared and its windows told; when any glyph changed, the undo history
  // goes (the repairs are not recorded, so older levels would restore
  // snapshots that no longer fit) and the font counts as modified. Returns
  // whether anything changed. Calling it again does nothing.
  bool Finish();

  // The percent of step Index out of Count: rounded to the nearest integer,
  // halves to even.
  static int Percent(int Index, int Count);

private:
  void Repair(const std::atomic<bool>& Stop, const TProgress& Progress);

  TTrueTypeFontManager& FManager;
  std::vector<bool> FChangedFlags;
  std::vector<int> FChanged;
  bool FFinished = false;
};

}  // namespace tsy
