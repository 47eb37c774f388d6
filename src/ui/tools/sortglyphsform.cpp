#include "tools/sortglyphsform.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/extendedwarningform.h"
#include "document/fontmanager.h"
#include "document/sortglyphs.h"
#include "fontfile/renumber/glyphmap.h"
#include "settings/registrysettings.h"
#include "shell/bookmarkstore.h"
#include "shell/fontoverviewform.h"
#include "shell/glyphgrid.h"
#include "thread/mythread.h"

namespace tsy {

// Reads only the keys it was given: the font itself stays untouched and
// readable by its windows while the order is computed.
class TSortGlyphsThread : public TMyThread {
public:
  explicit TSortGlyphsThread(const TGlyphSortKeys& Keys) : FKeys(Keys) {}
  std::vector<int32_t> Order;

protected:
  void Run() override {
    const std::atomic<bool>& stop = FStop;
    std::optional<std::vector<int32_t>> order =
        ComputeGlyphSortOrder(FKeys, [this](int Percent) { ReportProgress("Sorting glyphs", Percent); }, &stop);
    if (order) Order = std::move(*order);
  }

public:
  void RequestStop() {
    FStop = true;
    Terminate();
  }

private:
  const TGlyphSortKeys& FKeys;
  std::atomic<bool> FStop{false};
};

TSortGlyphsProgressForm::TSortGlyphsProgressForm(TGlyphSortKeys Keys, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FKeys(std::move(Keys)) {
  setWindowTitle(QStringLiteral("Sort Glyphs"));
  auto* layout = new QVBoxLayout(this);
  FText = new QLabel(this);
  FText->setMinimumWidth(360);
  FBar = new QProgressBar(this);
  FBar->setRange(0, 100);
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  layout->addWidget(FText);
  layout->addWidget(FBar);
  layout->addWidget(FCancel, 0, Qt::AlignRight);
  connect(FCancel, &QPushButton::clicked, this, [this] {
    if (FWorkerDone) {
      // After a failure the button reads "Close".
      QDialog::reject();
      return;
    }
    FStop = true;
    if (FWorker) FWorker->RequestStop();
    FCancel->setEnabled(false);
    FText->setText(QStringLiteral("Cancelling operation..."));
  });
}

TSortGlyphsProgressForm::~TSortGlyphsProgressForm() = default;

int TSortGlyphsProgressForm::exec() {
  FWorker = std::make_unique<TSortGlyphsThread>(FKeys);
  FWorker->OnProgress = [this](const std::string& Text, int Percent) {
    if (FStop) return;
    const QString text = QString::fromStdString(Text);
    if (FText->text() != text) FText->setText(text);
    FBar->setValue(Percent);
  };
  FWorker->OnDone = [this](TMyThread&) { WorkerEnded(true); };
  FWorker->OnTerminated = [this](TMyThread&) { WorkerEnded(false); };
  FWorker->OnFailed = [this](TMyThread&, const std::string& Error) {
    FError = QString::fromStdString(Error.empty() ? std::string("Unknown error") : Error);
    FWorkerDone = true;
    FWorker->Wait();
    // The window stays, with the failure text, until the user closes it.
    RestoreCursor();
    FText->setText(QString::fromLatin1(TMyThread::kFailureText));
    FBar->setValue(100);
    FCancel->setText(QStringLiteral("Close"));
    FCancel->setEnabled(true);
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FBusyCursor = true;
  FWorker->Start();
  const int result = QDialog::exec();
  if (!FWorkerDone) {
    FWorker->RequestStop();
    FWorker->Wait();
  }
  if (!FError.isEmpty() || result != Accepted) FOrder.clear();
  RestoreCursor();
  return result;
}

void TSortGlyphsProgressForm::RestoreCursor() {
  if (!FBusyCursor) return;
  FBusyCursor = false;
  QApplication::restoreOverrideCursor();
}

void TSortGlyphsProgressForm::WorkerEnded(bool Completed) {
  FWorkerDone = true;
  FWorker->Wait();
  if (Completed && !FStop && FWorker->Order.size() == FKeys.GlyphCount) {
    FOrder = std::move(FWorker->Order);
    accept();
  } else {
    QDialog::reject();
  }
}

void TSortGlyphsProgressForm::reject() {
  // Escape and the close box act as the button: the window stays until the
  // worker has stopped.
  FCancel->click();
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
  return GlyphCount <= 1000
             ? QStringLiteral("This operation is not undoable. Do you want to continue?")
             : QStringLiteral("This operation is not undoable and can take up to several minutes. Do you want to "
                              "continue?");
}

TWarning SetWarning(TWarning NewWarning) {
  TWarning previous = std::move(Warning());
  Warning() = std::move(NewWarning);
  return previous;
}

TRunProgress SetRunProgress(TRunProgress Run) {
  TRunProgress previous = std::move(RunProgress());
  RunProgress() = std::move(Run);
  return previous;
}

bool SortGlyphs(TFontOverviewForm& Form, TRegistrySettings& Settings) {
  TTrueTypeFontManager& manager = Form.Manager();
  const size_t count = manager.Font().GlyphCount();
  if (Settings.WarnBeforeSortingGlyphs()) {
    bool dontShowAgain = false;
    if (!Warning()(&Form, WarningText(count), dontShowAgain)) return false;
    if (dontShowAgain) Settings.SetWarnBeforeSortingGlyphs(false);
  }
  if (count == 0) return false;
  TSortGlyphsProgressForm progress(GlyphSortKeysOf(manager.Font()), &Form);
  if (RunProgress()(progress) != QDialog::Accepted || progress.NewOrder().size() != count) return false;

  const std::vector<int32_t>& order = progress.NewOrder();
  const int focused = Form.Grid() ? Form.Grid()->FocusedGlyph() : -1;
  if (!ApplyGlyphSortOrder(manager, order)) return false;
  const TGlyphMap map = TGlyphMap::Permutation(order);
  TBookmarks& bookmarks = TBookmarkStore::Bookmarks();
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
