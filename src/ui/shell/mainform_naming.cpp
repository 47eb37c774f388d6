// The frame's naming command: Tools > AutoNaming runs the naming wizard on
// the active font.
#include <QAction>
#include <QMenu>

#include "application/tsyapplication.h"
#include "dialogs/dialogtableeditor.h"
#include "document/fontmanager.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"

namespace tsy {

// Puts AutoNaming in the Tools menu just before Extract; with no active overview it does nothing.
void TMainFormTSY4::CreateNamingCommands() {
  FAutoNaming = new QAction(QStringLiteral("Auto&Naming..."), this);
  FAutoNaming->setToolTip(QStringLiteral("Name the font's family, style and version automatically"));
  FAutoNaming->setStatusTip(FAutoNaming->toolTip());
  connect(FAutoNaming, &QAction::triggered, this, Guarded([this] {
            TFontOverviewForm* form = ActiveOverview();
            if (!form) return;
            // A dialog editor is built for this run only, over the frame and the settings.
            // AutomaticNaming works through it, and it goes out of scope when the command ends.
            TDialogTableEditor editor(this, TRegistrySettings::Instance());
            form->Manager().AutomaticNaming(editor);
            UpdateInterface();
          }));
  ToolsMenu()->insertAction(ActionExtract(), FAutoNaming);
}

void TMainFormTSY4::UpdateNamingCommands() {
  // The null test lets this run before CreateNamingCommands has created the action.
  if (FAutoNaming) FAutoNaming->setEnabled(ActiveOverview() != nullptr);
}

}  // namespace tsy
