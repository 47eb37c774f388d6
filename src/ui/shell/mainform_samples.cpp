// The frame's Samples tool window: docked at the left at first (the saved
// layout may put it elsewhere), View > Toolbars > Samples, and the reload
// after the options, which may name another sample font or cell size.
#include <QAction>
#include <QMenu>

#include "settings/registrysettings.h"
#include "shell/mainformtsy4.h"
#include "tools/sampleswindow.h"

namespace tsy {

void TMainFormTSY4::CreateSamplesCommands() {
  FSamples = new TSamplesWindow(this);
  addDockWidget(Qt::LeftDockWidgetArea, FSamples);
  ReloadSamples();
  // The dock's own action: checked exactly while the window is visible,
  // however it was shown or closed.
  QAction* show = FSamples->toggleViewAction();
  show->setText(QStringLiteral("S&amples"));
  QAction* before = nullptr;
  for (QAction* a : ToolbarsMenu()->actions())
    if (a->text() == QStringLiteral("&Preview")) before = a;
  ToolbarsMenu()->insertAction(before, show);
}

void TMainFormTSY4::ReloadSamples() {
  if (FSamples) FSamples->LoadSamples(TRegistrySettings::Instance());
}

}  // namespace tsy
