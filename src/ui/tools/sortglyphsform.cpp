/*
 * Runs the Sort Glyphs command. SortGlyphs asks for confirmation and copies the font's sort keys
 * into a progress form. The form's worker thread computes a permutation with
 * ComputeGlyphSortOrder, reporting progress and honouring the stop request. Only an accepted run
 * with an order of exactly the glyph count reaches ApplyGlyphSortOrder; then the bookmarks follow
 * the permutation and the grid's focus moves with its glyph. The warning window and the dialog's
 * run sit in function-local statics that SetWarning and SetRunProgress swap.
 */
#include "tools/sortglyphsform.h"

#include "application/bookmarkstore.h"
#include "application/fontwindow.h"
#include "dialogs/extendedwarningform.h"
#include "document/fontmanager.h"
#include "document/sortglyphs.h"
#include "fontfile/renumber/glyphmap.h"
#include "glyphgrid/glyphgrid.h"
#include "settings/registrysettings.h"
#include "thread/mythread.h"

namespace tsy {

// Reads only the keys it was given: the font itself stays untouched and
// readable by its windows while the order is computed.
class TSortGlyphsThread : public TMyThread {
public:
  // Keeps a reference; the keys belong to the form's FKeys, and the form owns the worker.
  explicit TSortGlyphsThread(const TGlyphSortKeys& Keys) : FKeys(Keys) {}
  std::vector<int32_t> Order;

protected:
  void Run() override {
    // A null result leaves Order empty, and WorkerEnded then refuses it by size.
    std::optional<std::vector<int32_t>> order = ComputeGlyphSortOrder(
        FKeys, [this](int Percent) { ReportProgress("Sorting glyphs", Percent); }, &StopRequest());
    if (order) Order = std::move(*order);
  }

private:
  const TGlyphSortKeys& FKeys;
};

TSortGlyphsProgressForm::TSortGlyphsProgressForm(TGlyphSortKeys Keys, QWidget* Parent)
    : TWorkerProgressForm(
          {.Title = QStringLiteral("Sort Glyphs"), .FailureText = QString::fromLatin1(TMyThread::kFailureText)}, Parent),
      FKeys(std::move(Keys)) {}

TSortGlyphsProgressForm::~TSortGlyphsProgressForm() = default;

int TSortGlyphsProgressForm::exec() {
  // Cleared before each run so an earlier order never survives a later one.
  FOrder.clear();
  FWorker = std::make_unique<TSortGlyphsThread>(FKeys);
  const int result = RunWorker(*FWorker);
  if (result != Accepted) FOrder.clear();
  return result;
}

bool TSortGlyphsProgressForm::WorkerEnded(bool Completed) {
  // Even a completed run is refused when the order's length differs from the glyph count.
  if (!Completed || FWorker->Order.size() != FKeys.GlyphCount) return false;
  FOrder = std::move(FWorker->Order);
  return true;
}

namespace sortglyphs {

namespace {

TWarning& Warning() {
  static TWarning warning = [](QWidget* Parent, const QString& Text, bool& DontShowAgain) {
    return TExtendedWarningForm::Ask(Parent, Text, DontShowAgain);
  };
  return warning;
}

TRunProgress& RunProgress() {
  static TRunProgress run = [](TSortGlyphsProgressForm& Form) { return Form.exec(); };
  return run;
}

}  // namespace

QString WarningText(size_t GlyphCount) {
  // Up to 1000 glyphs inclusive, the short text.
  return GlyphCount <= 1000
             ? QStringLiteral("This operation is not undoable. Do you want to continue?")
             : QStringLiteral("This operation is not undoable and can take up to several minutes. Do you want to "
                              "continue?");
}

TWarning SetWarning(TWarning NewWarning) {
  // The old hook is returned so the caller can put it back.
  TWarning previous = std::move(Warning());
  Warning() = std::move(NewWarning);
  return previous;
}

TRunProgress SetRunProgress(TRunProgress Run) {
  TRunProgress previous = std::move(RunProgress());
  RunProgress() = std::move(Run);
  return previous;
}

bool SortGlyphs(TFontWindow& Form, TRegistrySettings& Settings) {
  TTrueTypeFontManager& manager = Form.Manager();
  const size_t count = manager.Font().GlyphCount();
  if (Settings.WarnBeforeSortingGlyphs()) {
    bool dontShowAgain = false;
    // Declining returns before anything runs; "don't show again" is stored only after Yes.
    if (!Warning()(&Form, WarningText(count), dontShowAgain)) return false;
    if (dontShowAgain) Settings.SetWarnBeforeSortingGlyphs(false);
  }
  // Checked after the warning: an empty font can still show it, but never starts the worker.
  if (count == 0) return false;
  TSortGlyphsProgressForm progress(GlyphSortKeysOf(manager.Font()), &Form);
  if (RunProgress()(progress) != QDialog::Accepted || progress.NewOrder().size() != count) return false;

  const std::vector<int32_t>& order = progress.NewOrder();
  // Read before the reorder, as it is an old glyph index that map.New translates below.
  const int focused = Form.Grid() ? Form.Grid()->FocusedGlyph() : -1;
  if (!ApplyGlyphSortOrder(manager, order)) return false;
  const TGlyphMap map = TGlyphMap::Permutation(order);
  TBookmarks& bookmarks = TBookmarkStore::Bookmarks();
  // A copy to compare with, so the bookmarks are saved only when one of the kCount entries
  // changed.
  const TBookmarks before = bookmarks;
  bookmarks.FollowGlyphMap(map);
  bool moved = false;
  for (int n = 0; n < TBookmarks::kCount; ++n) moved = moved || !(bookmarks.Items(n) == before.Items(n));
  if (moved) TBookmarkStore::Save();
  if (Form.Grid() && focused >= 0 && size_t(focused) < count) {
    // The focus stays on its glyph; the selection is cleared as after any
    // reordering.
    Form.Grid()->FocusGlyph(map.New(focused));
    manager.SelectAllGlyphs(false);
    manager.Changed();
  }
  return true;
}

}  // namespace sortglyphs

}  // namespace tsy
