#pragma once
// The Sort Glyphs command of the frame: the warning, the "Sort Glyphs"
// progress window whose worker computes the new order from a snapshot of
// the font's sort keys, and the reordering once the worker has finished.
// The font is not touched while the worker runs, so Cancel (or a failure)
// leaves it exactly as it was.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tools/glyphsort.h"
#include "tools/workerprogressform.h"

namespace tsy {

class TFontWindow;
class TRegistrySettings;
class TSortGlyphsThread;

class TSortGlyphsProgressForm : public TWorkerProgressForm {
  Q_OBJECT
public:
  explicit TSortGlyphsProgressForm(TGlyphSortKeys Keys, QWidget* Parent = nullptr);
  ~TSortGlyphsProgressForm() override;

  // Starts the worker and runs the window: accepted when the order was
  // computed, rejected after Cancel or a failure ("Close").
  int exec() override;

  // The computed order (NewOrder[new] = old glyph); empty unless accepted.
  const std::vector<int32_t>& NewOrder() const { return FOrder; }

protected:
  bool WorkerEnded(bool Completed) override;

private:
  TGlyphSortKeys FKeys;
  std::unique_ptr<TSortGlyphsThread> FWorker;
  std::vector<int32_t> FOrder;
};

namespace sortglyphs {

// "This operation is not undoable..." in its short form up to 1000 glyphs.
QString WarningText(size_t GlyphCount);

// Replaceable for tests: the "Warning" window (true for Yes) and the run of
// the progress window (its exec()).
using TWarning = std::function<bool(QWidget* Parent, const QString& Text, bool& DontShowAgain)>;
using TRunProgress = std::function<int(TSortGlyphsProgressForm& Form)>;
TWarning SetWarning(TWarning Warning);
TRunProgress SetRunProgress(TRunProgress Run);

// The whole command on the font of Form. Returns whether the font was
// reordered (false: declined, cancelled, failed, or tables kept).
bool SortGlyphs(TFontWindow& Form, TRegistrySettings& Settings);

}  // namespace sortglyphs

}  // namespace tsy
