// The frame's table commands: the Format menu, which runs the active font's
// table commands with the program's dialogs, File > Properties (the font
// information) and Edit > Find.
#include <QAction>
#include <QMenu>

#include "application/tsyapplication.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/findform.h"
#include "document/fontmanager.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"

namespace tsy {

namespace {

using TCommand = TDialogTableEditor::TCommand;

struct TFormatItem {
  const char* Text;
  TCommand Command;
  bool (TTrueTypeFontManager::*Edit)(TFontTableEditor&);
};

// The Format menu in its order.
constexpr TFormatItem kFormatItems[] = {
    {"&Platform Manager...", TCommand::Platforms, &TTrueTypeFontManager::EditPlatforms},
    {"&Naming...", TCommand::Naming, &TTrueTypeFontManager::EditNaming},
    {"&Mappings...", TCommand::Mappings, &TTrueTypeFontManager::EditCharacterMappings},
    {"&Kerning...", TCommand::Kerning, &TTrueTypeFontManager::EditKerning},
    {"P&ost...", TCommand::PostscriptNames, &TTrueTypeFontManager::EditPostscriptNames},
    {"&Grayscale...", TCommand::Grayscale, &TTrueTypeFontManager::EditGrayscale},
    {"P&CL 5...", TCommand::PCL5, &TTrueTypeFontManager::EditPCL5},
    {"&Tables...", TCommand::Tables, &TTrueTypeFontManager::EditFontTables},
    {"&Settings...", TCommand::Settings, &TTrueTypeFontManager::EditFontSettings},
};

}  // namespace

void TMainFormTSY4::CreateTableCommands(QMenu* File, QAction* FileBefore, QMenu* Edit, QMenu* Format) {
  for (const TFormatItem& item : kFormatItems) {
    QAction* action = Format->addAction(QString::fromLatin1(item.Text));
    action->setData(int(item.Command));
    connect(action, &QAction::triggered, this, Guarded([this, item] {
              TFontOverviewForm* form = ActiveOverview();
              if (!form || !TDialogTableEditor::HasDialog(item.Command)) return;
              TDialogTableEditor editor(this, TRegistrySettings::Instance());
              (form->Manager().*item.Edit)(editor);
              UpdateInterface();
            }));
    FFormatActions.append(action);
  }
  FProperties = new QAction(QStringLiteral("Propert&ies..."), this);
  connect(FProperties, &QAction::triggered, this, Guarded([this] {
            TFontOverviewForm* form = ActiveOverview();
            if (!form) return;
            TDialogTableEditor editor(this, TRegistrySettings::Instance());
            form->Manager().ShowFontInformation(editor);
            UpdateInterface();
          }));
  File->insertAction(FileBefore, FProperties);
  // The Find window lives as long as the frame and keeps its state between
  // showings; the font it searches is the active one at each click.
  FFindForm = new TFindForm([this] { return ActiveOverview(); }, TRegistrySettings::Instance(), this);
  FFind = new QAction(QStringLiteral("&Find..."), this);
  FFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(FFind, &QAction::triggered, this, Guarded([this] {
            // The frame's shortcuts keep working while Find is the active
            // window: a shortcut counts wherever one of its action's widgets
            // is active. (Text editing keys of Find's fields still come first.)
            for (QAction* action : findChildren<QAction*>())
              if (!action->shortcut().isEmpty() && !FFindForm->actions().contains(action)) FFindForm->addAction(action);
            FFindForm->show();
            FFindForm->raise();
            FFindForm->activateWindow();
          }));
  Edit->addSeparator();
  Edit->addAction(FFind);
}

void TMainFormTSY4::UpdateTableCommands() {
  const bool open = ActiveOverview() != nullptr;
  for (QAction* action : std::as_const(FFormatActions))
    action->setEnabled(open && TDialogTableEditor::HasDialog(TCommand(action->data().toInt())));
  FProperties->setEnabled(open);
}

}  // namespace tsy
