// The frame's "Autohint..." item of the Tools menu.
#include <QAction>
#include <QMenu>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "tools/autohintform.h"

namespace tsy {

void TMainFormTSY4::CreateAutohintCommands(QMenu* Tools) {
  FAutohint = new QAction(QStringLiteral("Auto&hint..."), this);
  FAutohint->setToolTip(QStringLiteral("Hint every glyph of the current font with ttfautohint"));
  FAutohint->setStatusTip(FAutohint->toolTip());
  // UpdateInterface runs after the command, so the enabled states reflect the hinted font.
  connect(FAutohint, &QAction::triggered, this, Guarded([this] {
            if (TFontOverviewForm* form = ActiveOverview()) {
              autohint::RunAutohintCommand(form->Manager(), TRegistrySettings::Instance(), this);
              UpdateInterface();
            }
          }));
  // The item goes just before Extract in the Tools menu; if ActionExtract returns null, Qt appends
  // it at the end.
  Tools->insertAction(ActionExtract(), FAutohint);
}

void TMainFormTSY4::UpdateAutohintCommands() {
  TFontOverviewForm* form = ActiveOverview();
  // With no active overview, or with a font that has no glyphs, the command stays disabled.
  FAutohint->setEnabled(form && form->Manager().Font().GlyphCount() > 0);
}

}  // namespace tsy
