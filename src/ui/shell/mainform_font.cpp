// The frame's Font menu: the commands that act on the active font as a
// whole (test, install; sorting and validation add their items here).
#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "shell/overviewcommands.h"

namespace tsy {

void TMainFormTSY4::CreateFontCommands(QMenu* Font) {
  FTest = new QAction(QStringLiteral("&Test..."), this);
  FTest->setShortcut(QKeySequence(Qt::Key_F5));
  FTest->setToolTip(QStringLiteral("Test current font"));
  FTest->setStatusTip(FTest->toolTip());
  connect(FTest, &QAction::triggered, this, Guarded([this] {
            if (TFontOverviewForm* form = ActiveOverview()) overview::TestFont(*form, TRegistrySettings::Instance());
          }));
  FInstall = new QAction(QStringLiteral("&Install..."), this);
  FInstall->setToolTip(QStringLiteral("Install current font"));
  FInstall->setStatusTip(FInstall->toolTip());
  connect(FInstall, &QAction::triggered, this, Guarded([this] { InstallCommand(); }));
  Font->addAction(FTest);
  Font->addAction(FInstall);
}

void TMainFormTSY4::InstallCommand() {
  TFontOverviewForm* form = ActiveOverview();
  if (!form) return;
  // What is on disk is what gets installed, so a font with changes (or
  // without a file) is saved first, and only when the user agrees: saving
  // replaces the file the user opened.
  if (form->Manager().IsModified() || IsUntitled(form) || form->NeedsNewName()) {
    const QString text =
        QStringLiteral("In order to install the font you must save the font.\n\rDo you want to save the font to file %1?")
            .arg(QString::fromStdString(form->Manager().FileName()));
    if (AskYesNo(text) != QMessageBox::Yes) return;
    if (!SaveForm(form)) return;
  }
  overview::InstallFont(*form, TRegistrySettings::Instance());
}

void TMainFormTSY4::UpdateFontCommands() {
  if (!FInstall) return;  // while the frame is being built
  const bool open = ActiveOverview() != nullptr;
  FTest->setEnabled(open);
  FInstall->setEnabled(open);
}

}  // namespace tsy
