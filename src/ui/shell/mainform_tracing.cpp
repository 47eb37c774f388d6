// The frame's "Import Image..." item of the Tools menu and its button on the
// Glyph toolbar: a picture traced into the selected or the edited glyph.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QToolBar>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "tools/importimage.h"

namespace tsy {

namespace {

// A framed picture with a hill and a sun, in the toolbar's ink.
QIcon ImportImageIcon() {
  // The ink is read from the application palette once, when the icon is made.
  const QColor ink = QApplication::palette().color(QPalette::ButtonText);
  QIcon icon;
  // Draws the same picture at 24 and 48 pixels. QIcon picks the closer size for each button.
  for (int size : {24, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing coordinates stay on a 24-unit grid at both sizes: at 48 pixels the scale is 2.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(ink, 1.4));
    p.drawRect(QRectF(3.5, 5.5, 17, 13));
    QPainterPath hill;
    hill.moveTo(4, 18);
    hill.lineTo(10, 11);
    hill.lineTo(14, 15);
    hill.lineTo(16, 13);
    hill.lineTo(20, 18);
    hill.closeSubpath();
    // The hill is filled, not stroked: fillPath ignores the pen set above.
    p.fillPath(hill, ink);
    // With the brush set, the ellipse is filled and outlined in the same ink, making a solid sun.
    p.setBrush(ink);
    p.drawEllipse(QPointF(16, 9.5), 1.6, 1.6);
    // Each size is added as its own pixmap of the same icon.
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

void TMainFormTSY4::CreateTracingCommands() {
  FImportImage = new QAction(QStringLiteral("&Import Image..."), this);
  FImportImage->setIcon(ImportImageIcon());
  FImportImage->setIconText(QStringLiteral("Import image"));
  FImportImage->setToolTip(QStringLiteral("Import image"));
  FImportImage->setStatusTip(QStringLiteral("Trace a picture into contours of the glyph"));
  // An active glyph editor takes precedence. An uninitialised editor imports nothing and does not
  // fall back to the overview.
  connect(FImportImage, &QAction::triggered, this, Guarded([this] {
            if (TGlyphEditForm* e = ActiveGlyphEditor()) {
              if (e->IsInitialised())
                TImageImport::WithDialog(e->Manager(), e->Glyph(), this, TRegistrySettings::Instance());
            } else if (TFontOverviewForm* form = ActiveOverviewWindow()) {
              // From an overview window the picture goes into the glyph its selection yields,
              // chosen by the import code.
              TImageImport::IntoSelectedGlyph(form->Manager(), this, TRegistrySettings::Instance());
            }
            UpdateInterface();
          }));
  // Placed in the Tools menu just above Extract.
  ToolsMenu()->insertAction(ActionExtract(), FImportImage);
  // The Glyph toolbar is found by the object name CreateDrawingTools gives it. If that toolbar
  // does not exist yet, the action appears in the menu only.
  if (auto* glyphBar = findChild<QToolBar*>(QStringLiteral("ToolbarGlyph"))) {
    glyphBar->addSeparator();
    glyphBar->addAction(FImportImage);
  }
}

void TMainFormTSY4::UpdateTracingCommands() {
  // Does nothing until CreateTracingCommands has made the action.
  if (!FImportImage) return;
  bool can = false;
  // An editor must be initialised and its glyph importable. An overview window needs a glyph from
  // its selection, since a result below zero means none.
  if (TGlyphEditForm* e = ActiveGlyphEditor())
    can = e->IsInitialised() && TImageImport::CanImport(e->Manager(), e->Glyph());
  else if (TFontOverviewForm* form = ActiveOverviewWindow())
    can = TImageImport::SelectedImportGlyph(form->Manager()) >= 0;
  FImportImage->setEnabled(can);
}

}  // namespace tsy
