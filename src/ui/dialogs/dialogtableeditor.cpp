#include "dialogs/dialogtableeditor.h"

#include <QDialog>

#include "dialogs/charactermappingform.h"
#include "dialogs/fontpropertiesform.h"
#include "dialogs/fontsettingsform.h"
#include "dialogs/fonttablesform.h"
#include "dialogs/gaspform.h"
#include "dialogs/kerningform.h"
#include "dialogs/namingeditors.h"
#include "dialogs/pcltform.h"
#include "dialogs/platformmanagerform.h"
#include "dialogs/postscriptnamesform.h"
#include "document/fontmanager.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

TDialogTableEditor::TRunner& Runner() {
  static TDialogTableEditor::TRunner runner;
  return runner;
}

}  // namespace

TDialogTableEditor::TRunner TDialogTableEditor::SetRunner(TRunner NewRunner) {
  TRunner previous = std::move(Runner());
  Runner() = std::move(NewRunner);
  return previous;
}

bool TDialogTableEditor::HasDialog(TCommand Command) {
  switch (Command) {
    case TCommand::Platforms:
    case TCommand::Naming:
    case TCommand::Grayscale:
    case TCommand::PCL5:
    case TCommand::Tables:
    case TCommand::Information:
    case TCommand::Settings:
    case TCommand::Mappings:
    case TCommand::PostscriptNames:
    case TCommand::Kerning:
      return true;
    default:
      return false;
  }
}

int TDialogTableEditor::RunModal(QDialog& Dialog) { return Runner() ? Runner()(Dialog) : Dialog.exec(); }

int TDialogTableEditor::Run(QDialog& Dialog) { return RunModal(Dialog); }

bool TDialogTableEditor::EditGrayscale(const TTrueTypeFontManager&, TTableGasp& Table) {
  TGaspForm dialog(Table, FParent);
  return Run(dialog) == QDialog::Accepted;
}

bool TDialogTableEditor::EditPlatforms(const TTrueTypeFontManager& Manager, TTableCmap& Cmap, TTableName& Name) {
  // The manager's list is filled for the dialog; the dialog refills its own
  // copy after every edit.
  TPlatformInformation info = Manager.PlatformInformation();
  TPlatformManagerForm dialog(Cmap, Name, info, FSettings, FParent);
  if (Run(dialog) != QDialog::Accepted) return false;
  dialog.SavePlatformChoice();
  return true;
}

bool TDialogTableEditor::EditFontSettings(const TTrueTypeFontManager& Manager, TTableOS_2& OS2, TTableHead& Head,
                                          TTableHhea& Hhea, TTablePost& Post) {
  TFontSettingsForm dialog(Manager.Font(), OS2, Head, Hhea, Post, FParent);
  return Run(dialog) == QDialog::Accepted;
}

bool TDialogTableEditor::EditPCL5(const TTrueTypeFontManager&, TTablePCLT& Table, bool& Include) {
  TPCLTForm dialog(Table, Include, FParent);
  if (Run(dialog) != QDialog::Accepted) return false;
  Include = dialog.Include();
  return true;
}

bool TDialogTableEditor::EditCharacterMappings(const TTrueTypeFontManager& Manager, TTableCmap& Cmap) {
  TPlatformInformation info = Manager.PlatformInformation();
  TCharacterToGlyphIndexMappingForm dialog(Cmap, Manager.Font(), info, FSettings, FParent);
  if (Run(dialog) != QDialog::Accepted) return false;
  dialog.SavePlatformChoice();
  return true;
}

bool TDialogTableEditor::EditPostscriptNames(const TTrueTypeFontManager& Manager, TTablePost& Post) {
  TPostscriptNamesForm dialog(Post, Manager.Font(), FSettings, FParent);
  if (Run(dialog) != QDialog::Accepted) return false;
  dialog.ApplyIncludeChoice();
  return true;
}

bool TDialogTableEditor::EditKerning(const TTrueTypeFontManager& Manager, TTableKern& Kern) {
  TKerningForm dialog(Kern, Manager.Font(), Manager.FileName(), FSettings.ValueHexadecimal(), FParent);
  if (Manager.SelectedGlyphs().Count() > 0) dialog.SetStartGlyph(Manager.SelectedGlyphs().Items(0));
  return Run(dialog) == QDialog::Accepted;
}

bool TDialogTableEditor::EditKerningWithGpos(const TTrueTypeFontManager& Manager, TTableKern& Kern, bool& InGpos,
                                             std::vector<TGposPairEdit>& GposEdits) {
  TKerningForm dialog(Kern, Manager.Font(), Manager.FileName(), FSettings.ValueHexadecimal(), FParent, true);
  if (Manager.SelectedGlyphs().Count() > 0) dialog.SetStartGlyph(Manager.SelectedGlyphs().Items(0));
  dialog.SetGposMode(InGpos);
  if (Run(dialog) != QDialog::Accepted) return false;
  InGpos = dialog.GposMode();
  GposEdits = dialog.GposEdits();
  return true;
}

bool TDialogTableEditor::EditNaming(const TTrueTypeFontManager& Manager, TTableName& Name) {
  return RunNamingForm(Manager, Name, FSettings, FParent, [this](QDialog& D) { return Run(D); });
}

bool TDialogTableEditor::AutomaticNaming(const TTrueTypeFontManager& Manager, TTableName& Name) {
  return RunAutoNameForm(Manager, Name, FSettings, FParent, [this](QDialog& D) { return Run(D); });
}

bool TDialogTableEditor::EditFontTables(const TTrueTypeFontManager& Manager, std::vector<std::string>& DeleteTags,
                                        bool& RemoveHinting) {
  TFontTablesForm dialog(Manager.Font(), Manager.HasGlyphInstructions(), FParent);
  if (Run(dialog) != QDialog::Accepted) return false;
  DeleteTags = dialog.DeleteTags();
  RemoveHinting = dialog.RemoveHinting();
  return true;
}

void TDialogTableEditor::ShowFontInformation(const TTrueTypeFontManager& Manager, const std::string& FileName,
                                             const std::string& UpdateError) {
  TFontPropertiesForm dialog(Manager.Font(), QString::fromStdString(FileName), QString::fromStdString(UpdateError),
                             FParent);
  Run(dialog);
}

}  // namespace tsy
