// The frame's "Sort Glyphs..." item of the Font menu.
#include <QAction>
#include <QMenu>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "tools/sortglyphsform.h"

namespace tsy {

void TMainFormTSY4::CreateSortCommands(QMenu* Font) {
  FSortGlyphs = new QAction(QStringLiteral("&Sort Glyphs..."), this);
  FSortGlyphs->setToolTip(QStringLiteral("Sort the glyphs of the current font"));
  FSortGlyphs->setStatusTip(FSortGlyphs->toolTip());
  connect(FSortGlyphs, &QAction::triggered, this, Guarded([this] {
            // With no active overview the trigger does nothing, not even a refresh.
            if (TFontOverviewForm* form = ActiveOverview()) {
              sortglyphs::SortGlyphs(*form, TRegistrySettings::Instance());
              // Refreshes the interface after the sort, since glyph order and counts shown
              // elsewhere may change.
              UpdateInterface();
            }
          }));
  Font->addAction(FSortGlyphs);
}

void TMainFormTSY4::UpdateSortCommands() {
  TFontOverviewForm* form = ActiveOverview();
  // Enabled only for a font that has glyphs: a font with zero glyphs, or no overview at all,
  // leaves the item greyed.
  FSortGlyphs->setEnabled(form && form->Manager().Font().GlyphCount() > 0);
}

}  // namespace tsy
