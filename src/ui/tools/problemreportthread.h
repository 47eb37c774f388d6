#pragma once
// The validation run on a worker thread: the repairs and the report of every
// glyph of a font, or the report of one glyph. The font belongs to the
// worker until it ends; the changed glyphs are collected for the main
// thread, which tells the windows afterwards.
#include <string>

#include "document/validationrun.h"
#include "thread/mythread.h"

namespace tsy {

class TProblemReportGeneratorThread : public TMyThread {
public:
  // Settings null: the process-wide store.
  TProblemReportGeneratorThread(TTrueTypeFontManager& Manager, TRecurReportList& ReportRoot,
                                TRegistrySettings* Settings = nullptr);

  // The test switches and FixProblems of the run.
  TProblemReportBuilder& Builder() { return FValidation.Builder; }
  // Only this glyph's report, with the builder as it was created (no
  // repairs, no settings copied in).
  void SetSingleGlyph(int Glyph) { FGlyph = Glyph; }

  int FixedCount() const { return FValidation.FixedCount(); }
  // The main thread's part once the worker has ended (see TValidationRun).
  bool Finish() { return FValidation.Finish(); }

protected:
  void Run() override;

private:
  TValidationRun FValidation;
  TRecurReportList& FRoot;
  int FGlyph = -1;
};

}  // namespace tsy
