// The frame's "Glyph Transformer..." item of the Tools menu.
#include <QAction>
#include <QMenu>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "tools/transformglyphscommand.h"

namespace tsy {

void TMainFormTSY4::CreateTransformCommands(QMenu* Tools) {
  FGlyphTransformer = new QAction(QStringLiteral("Glyph T&ransformer..."), this);
  FGlyphTransformer->setToolTip(QStringLiteral("Run a transformation program over the glyphs of the current font"));
  FGlyphTransformer->setStatusTip(FGlyphTransformer->toolTip());
  connect(FGlyphTransformer, &QAction::triggered, this, Guarded([this] {
            // Without an active overview nothing runs and the interface is not refreshed.
            TFontOverviewForm* form = ActiveOverview();
            if (!form) return;
            // From a glyph editor the run covers that glyph.
            if (TGlyphEditForm* editor = ActiveGlyphEditor()) {
              // The overview's selection is replaced by the editor's glyph alone, and the
              // selection stays that way after the run.
              form->Manager().SelectedGlyphs().Clear();
              form->Manager().SelectedGlyphs().SetSelected(editor->Glyph(), true);
            }
            // Runs the transformer over the form's font manager, which acts on its selected
            // glyphs.
            transformglyphs::TransformGlyphs(*form);
            UpdateInterface();
          }));
  // Placed in the Tools menu just above Extract, where the image import also goes.
  Tools->insertAction(ActionExtract(), FGlyphTransformer);
}

// Enabled whenever there is an active overview, even when no glyph is selected.
void TMainFormTSY4::UpdateTransformCommands() { FGlyphTransformer->setEnabled(ActiveOverview() != nullptr); }

}  // namespace tsy
