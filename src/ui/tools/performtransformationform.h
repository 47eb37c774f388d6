#pragma once
// The "Perform Transformation" window: a transformation program runs over a
// range of glyphs on a worker thread while this modal window shows how far
// it got. The font's windows do not read the font meanwhile; they are told
// once the run has ended.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/workerprogressform.h"
#include "transform/transformprogram.h"

namespace tsy {

class TTrueTypeFontManager;
class TTransformationThread;

class TPerformTransformationForm : public TWorkerProgressForm {
  Q_OBJECT
public:
  TPerformTransformationForm(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                             std::vector<int32_t> Range, QWidget* Parent = nullptr);
  ~TPerformTransformationForm() override;

  // Runs the window: accepted when the run completed, rejected after Cancel
  // or after a failure (closed with "Close").
  int exec() override;

  static QString FailureText() { return QStringLiteral("An exception occurred. The operation is cancelled."); }

private:
  TTrueTypeFontManager& FManager;
  TTransformProgram FProgram;
  std::vector<int32_t> FRange;
  std::unique_ptr<TTransformationThread> FWorker;
};

}  // namespace tsy
