// The frame's spacing and kerning items of the Tools menu: AutoMetrics and
// AutoKern.
#include <QAction>
#include <QMenu>

#include "document/fontmanager.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "application/tsyapplication.h"
#include "settings/registrysettings.h"
#include "tools/autokerningform.h"
#include "tools/autometricsform.h"

namespace tsy {

// Each action is inserted just before Extract, so the order ends up as AutoMetrics, AutoKern,
// Extract. Both act on ActiveOverview's manager and do nothing when there is no active overview.
void TMainFormTSY4::CreateKerningCommands(QMenu* Tools) {
  FAutoMetrics = new QAction(QStringLiteral("Auto&Metrics..."), this);
  FAutoMetrics->setToolTip(QStringLiteral("Set the side bearings and advance widths of many glyphs at once"));
  FAutoMetrics->setStatusTip(FAutoMetrics->toolTip());
  connect(FAutoMetrics, &QAction::triggered, this, Guarded([this] {
            if (TFontOverviewForm* form = ActiveOverview()) {
              RunAutoMetrics(form->Manager(), this);
              UpdateInterface();
            }
          }));
  Tools->insertAction(ActionExtract(), FAutoMetrics);
  FAutoKern = new QAction(QStringLiteral("Auto&Kern..."), this);
  FAutoKern->setToolTip(QStringLiteral("Generate kerning pairs from the shapes of the glyphs"));
  FAutoKern->setStatusTip(FAutoKern->toolTip());
  connect(FAutoKern, &QAction::triggered, this, Guarded([this] {
            if (TFontOverviewForm* form = ActiveOverview()) {
              // AutoKern also receives the settings instance, which AutoMetrics does not.
              RunAutoKerning(form->Manager(), TRegistrySettings::Instance(), this);
              UpdateInterface();
            }
          }));
  Tools->insertAction(ActionExtract(), FAutoKern);
}

// Reads both actions without a null test, so CreateKerningCommands must have run first.
// AutoMetrics also needs the font to have an Hmtx table, and a font with no glyphs disables both.
void TMainFormTSY4::UpdateKerningCommands() {
  TFontOverviewForm* form = ActiveOverview();
  FAutoMetrics->setEnabled(form && form->Manager().Font().Hmtx() && form->Manager().Font().GlyphCount() > 0);
  FAutoKern->setEnabled(form && form->Manager().Font().GlyphCount() > 0);
}

}  // namespace tsy
