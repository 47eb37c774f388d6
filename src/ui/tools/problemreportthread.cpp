#include "tools/problemreportthread.h"

#include "document/fontmanager.h"
#include "validation/stoprequest.h"

namespace tsy {

TProblemReportGeneratorThread::TProblemReportGeneratorThread(TTrueTypeFontManager& Manager,
                                                             TRecurReportList& ReportRoot,
                                                             TRegistrySettings* Settings)
    : FValidation(Manager, Settings), FRoot(ReportRoot) {}

void TProblemReportGeneratorThread::Run() {
  if (FGlyph < 0) {
    FValidation.Execute(FRoot, StopRequest(),
                        [this](const std::string& Text, int Percent) { ReportProgress(Text, Percent); });
    return;
  }
  ReportProgress("Validating glyph with index " + std::to_string(FGlyph), 0);
  TProblemReportBuilder& builder = FValidation.Builder;
  builder.StopRequest = &StopRequest();
  try {
    builder.AddGlyphReport(FGlyph, FRoot);
  } catch (const EValidationStopped&) {
    // Stopped inside the tests: the worker ends as terminated.
  }
}

}  // namespace tsy
