// The frame's File > "&Print...": the active overview's font, or the glyph
// of the active glyph editor.
#include <QAction>
#include <QMenu>

#include "application/tsyapplication.h"
#include "glyphedit/glypheditform.h"
#include "printing/printcommands.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"

namespace tsy {

// The action goes into the File menu ahead of Before, and Ctrl+P triggers it from anywhere in the
// frame.
void TMainFormTSY4::CreatePrintCommands(QMenu* File, QAction* Before) {
  FPrint = new QAction(QStringLiteral("&Print..."), this);
  FPrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  FPrint->setToolTip(QStringLiteral("Print glyphs..."));
  FPrint->setStatusTip(FPrint->toolTip());
  connect(FPrint, &QAction::triggered, this, Guarded([this] {
            // A glyph editor prints its glyph only when no overview window is active. Otherwise
            // the active overview's whole font is printed, and with neither nothing is printed.
            if (TGlyphEditForm* editor = ActiveGlyphEditor(); editor && !ActiveOverviewWindow())
              printing::PrintGlyph(*editor, this);
            else if (TFontOverviewForm* form = ActiveOverview())
              printing::PrintFont(*form, this);
            // Runs after either print path, and also when nothing was printed.
            UpdateInterface();
          }));
  File->insertAction(Before, FPrint);
}

// Enabled by the overview alone, so the editor branch above is reachable only while ActiveOverview
// also returns a form.
void TMainFormTSY4::UpdatePrintCommands() { FPrint->setEnabled(ActiveOverview() != nullptr); }

}  // namespace tsy
