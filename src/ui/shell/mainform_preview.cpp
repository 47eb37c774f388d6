// The frame's Preview tool window: View > Toolbars > Preview, shown while a
// font window is active, redrawn after every change of state, and the text
// the overviews' P key hands over.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "document/fontmanager.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "tools/previewwindow.h"

namespace tsy {

namespace {

// Closing the window by its close box turns it off for good, as unticking
// the menu item does.
class TFramePreviewWindow : public TPreviewWindow {
public:
  using TPreviewWindow::TPreviewWindow;
  std::function<void()> OnUserClose;

protected:
  void closeEvent(QCloseEvent* Event) override {
    TPreviewWindow::closeEvent(Event);
    if (OnUserClose && !FClosingByFrame) OnUserClose();
  }

public:
  bool FClosingByFrame = false;
};
}  // namespace

void TMainFormTSY4::CreatePreviewCommands() {
  auto* preview = new TFramePreviewWindow(this);
  FPreview = preview;
  // Its first showing puts it where it stood in the last run, or else beside
  // the frame, below the other tool windows.
  MarkToolWindowUnplaced(preview);
  TRegistrySettings& settings = TRegistrySettings::Instance();
  preview->LoadPreviewSettings(settings);
  preview->OnUserClose = [this] {
    TRegistrySettings::Instance().SetShowToolbarWindowPreview(false);
    UpdateInterface();
  };
  // The frame's own shutdown keeps the size, kerning and text.
  connect(this, &QObject::destroyed, preview, [preview] {
    if (TRegistrySettings* s = TRegistrySettings::AccessInstance(0)) preview->SavePreviewSettings(*s);
  });
  FShowPreview = new QAction(QStringLiteral("&Preview"), this);
  FShowPreview->setCheckable(true);
  connect(FShowPreview, &QAction::triggered, this, [this](bool On) {
    TRegistrySettings::Instance().SetShowToolbarWindowPreview(On);
    UpdateInterface();
  });
  QAction* before = nullptr;
  for (QAction* a : ToolbarsMenu()->actions())
    if (a->text() == QStringLiteral("&Transformation")) before = a;
  ToolbarsMenu()->insertAction(before, FShowPreview);
}

void TMainFormTSY4::UpdatePreviewCommands() {
  if (!FPreview) return;
  TFontOverviewForm* form = ActiveOverview();
  // A worker has the font (a save writing it, a transformation): the window
  // keeps its last picture and is brought up to date after the run.
  if (form && form->Manager().FontOwnedByWorker()) return;
  bool wanted = true;
  try {
    wanted = TRegistrySettings::Instance().ShowToolbarWindowPreview();
  } catch (const std::exception&) {
  }
  FShowPreview->setChecked(wanted);
  // A font still being set up keeps the last picture.
  if (form && form->Initialised()) FPreview->SetPreviewFont(&form->Manager().Font());
  if (!form) FPreview->SetPreviewFont(nullptr);
  FPreview->setEnabled(form != nullptr);
  const bool show = form != nullptr && wanted;
  if (FPreview->isVisible() != show) {
    static_cast<TFramePreviewWindow*>(FPreview)->FClosingByFrame = true;
    ShowToolWindow(FPreview, show);
    static_cast<TFramePreviewWindow*>(FPreview)->FClosingByFrame = false;
  }
  FPreview->RedrawPreview();
}

void TMainFormTSY4::SetPreviewText(const QString& Text) {
  if (FPreview) FPreview->SetPreviewText(Text);
}

}  // namespace tsy
