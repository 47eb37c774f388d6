#pragma once
// The Sort Glyphs command of the frame: the warning, the "Sort Glyphs"
// progress window whose worker computes the new order from a snapshot of
// the font's sort keys, and the reordering once the worker has finished.
// The font is not touched while the worker runs, so Cancel (or a failure)
// leaves it exactly as it was.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tools/glyphsort.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tsy {

class TFontOverviewForm;
class TRegistrySettings;
class TSortGlyphsThread;

class TSortGlyphsProgressForm : public QDialog {
  Q_OBJECT
public:
  explicit TSortGlyphsProgressForm(TGlyphSortKeys Keys, QWidget* Parent = nullptr);
  ~TSortGlyphsProgressForm() override;

  // Starts the worker and runs the window: accepted when the order was
  // computed, rejected after Cancel or a failure ("Close").
  int exec() override;

  // The computed order (NewOrder[new] = old glyph); empty unless accepted.
  const std::vector<int32_t>& NewOrder() const { return FOrder; }
  QString ErrorText() const { return FError; }
  QLabel* TextLabel() const { return FText; }
  QProgressBar* Bar() const { return FBar; }
  QPushButton* CancelButton() const { return FCancel; }

protected:
  void reject() override;

private:
  void WorkerEnded(bool Completed);
  void RestoreCursor();

  TGlyphSortKeys FKeys;
  std::unique_ptr<TSortGlyphsThread> FWorker;
  std::vector<int32_t> FOrder;
  QString FError;
  bool FStop = false;
  bool FWorkerDone = false;
  bool FBusyCursor = false;
  QLabel* FText;
  QProgressBar* FBar;
  QPushButton* FCancel;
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
bool SortGlyphs(TFontOverviewForm& Form, TRegistrySettings& Settings);

}  // namespace sortglyphs

}  // namespace tsy
