#pragma once
// The program's table editor: each table command of the document manager
// opens its modal dialog on the working copy the command hands over. A
// command whose dialog the program does not have yet answers Cancel, and
// the Format menu keeps its item disabled (HasDialog).
#include <QPointer>
#include <QWidget>
#include <functional>

#include "document/tableeditor.h"

class QDialog;

namespace tsy {

class TRegistrySettings;

class TDialogTableEditor : public TFontTableEditor {
 public:
  enum class TCommand {
    Platforms,
    Naming,
    Mappings,
    Kerning,
    PostscriptNames,
    Grayscale,
    PCL5,
    Tables,
    Settings,
    Information
  };
  static bool HasDialog(TCommand Command);

  TDialogTableEditor(QWidget* Parent, TRegistrySettings& Settings) : FParent(Parent), FSettings(Settings) {}

  bool EditGrayscale(const TTrueTypeFontManager& Manager, TTableGasp& Table) override;
  bool EditPlatforms(const TTrueTypeFontManager& Manager, TTableCmap& Cmap, TTableName& Name) override;
  bool EditFontSettings(const TTrueTypeFontManager& Manager, TTableOS_2& OS2, TTableHead& Head, TTableHhea& Hhea,
                        TTablePost& Post) override;
  bool EditPCL5(const TTrueTypeFontManager& Manager, TTablePCLT& Table, bool& Include) override;
  bool EditCharacterMappings(const TTrueTypeFontManager& Manager, TTableCmap& Cmap) override;
  bool EditPostscriptNames(const TTrueTypeFontManager& Manager, TTablePost& Post) override;
  bool EditKerning(const TTrueTypeFontManager& Manager, TTableKern& Kern) override;
  bool EditKerningWithGpos(const TTrueTypeFontManager& Manager, TTableKern& Kern, bool& InGpos,
                           std::vector<TGposPairEdit>& GposEdits) override;
  bool EditNaming(const TTrueTypeFontManager& Manager, TTableName& Name) override;
  bool AutomaticNaming(const TTrueTypeFontManager& Manager, TTableName& Name) override;
  bool EditFontTables(const TTrueTypeFontManager& Manager, std::vector<std::string>& DeleteTags,
                      bool& RemoveHinting) override;
  void ShowFontInformation(const TTrueTypeFontManager& Manager, const std::string& FileName,
                           const std::string& UpdateError) override;

  // How a dialog is run (exec() by default); tests answer dialogs through it.
  // The result is the dialog's (QDialog::Accepted or Rejected).
  using TRunner = std::function<int(QDialog&)>;
  static TRunner SetRunner(TRunner Runner);
  // Runs Dialog as the table dialogs are run: through the runner when set.
  static int RunModal(QDialog& Dialog);

 private:
  int Run(QDialog& Dialog);
  QPointer<QWidget> FParent;
  TRegistrySettings& FSettings;
};

}  // namespace tsy
