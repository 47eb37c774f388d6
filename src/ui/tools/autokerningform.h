#pragma once
// "Automatic Kerning Wizard": where the pairs come from (chosen glyphs or a
// kerning-pair file), whether the font's pairs stay, the parameters, and the
// pairs found. Works on copies; the font changes only after Finish, through
// the Automatic Kerning command.
#include <QDialog>
#include <functional>
#include <vector>

#include "autospacing/kerningautomation.h"
#include "fontfile/tables/kern.h"
#include "kerning/kernpairfile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tsy {

class TGlyphListModel;
class TGlyphListView;
class TGlyphPicker;
class TRegistrySettings;
class TTrueTypeFont;
class TTrueTypeFontManager;
class TvnxExtendedSpinEdit;

class TAutoKerningForm : public QDialog {
  Q_OBJECT
 public:
  enum TPage { SetupPage, SelectPage, ImportPage, ParametersPage, FinishPage };

  TAutoKerningForm(const TTrueTypeFont& Font, const TTableKern* FontKern, TRegistrySettings& Settings,
                   QWidget* Parent = nullptr);

  void NextClick();
  void BackClick();
  // Reads a kerning-pair file into the import list; false with a message
  // when the font has no Unicode (3, 1) mapping or the file cannot be read.
  bool ImportFile(const QString& FileName);
  int Page() const;
  TAutoKerningParameters Parameters() const;
  const TAutoKerningResult& Result() const { return FResult; }
  const std::vector<TImportedPair>& Imported() const { return FImported; }

  QRadioButton* SelectGlyphsButton() const { return FSelectGlyphs; }
  QRadioButton* ImportButton() const { return FImport; }
  QRadioButton* ReplaceAllButton() const { return FDontInclude; }
  QRadioButton* AddButton() const { return FAdd; }
  TGlyphPicker* Picker() const { return FPicker; }
  QLineEdit* FileNameField() const { return FFileName; }
  QLabel* ImportCount() const { return FImportCount; }
  TGlyphListView* ImportList() const { return FImportList; }
  TvnxExtendedSpinEdit* WhiteSpaceField() const { return FWhite; }
  TvnxExtendedSpinEdit* MinimumField() const { return FMinimum; }
  QCheckBox* PositiveBox() const { return FPositive; }
  QCheckBox* OpticalBox() const { return FOptical; }
  QComboBox* ReplaceChoice() const { return FReplace; }
  TvnxExtendedSpinEdit* PercentField() const { return FPercent; }
  QLabel* NewCountLabel() const { return FNewCount; }
  QLabel* TotalCountLabel() const { return FTotalCount; }
  TGlyphListView* NewPairList() const { return FNewList; }
  QLabel* GposNotice() const { return FGposNotice; }
  QPushButton* NextButton() const { return FNext; }
  QPushButton* BackButton() const { return FBack; }

 private:
  void ShowPage(int Page);
  void UpdateState();
  void BrowseClick();
  void Compute();

  const TTrueTypeFont& FFont;
  const TTableKern* FFontKern;
  TRegistrySettings& FSettings;
  TKerningAutomation FAutomation;
  std::vector<TImportedPair> FImported;
  TAutoKerningResult FResult;
  QStackedWidget* FPages;
  QRadioButton* FSelectGlyphs;
  QRadioButton* FImport;
  QRadioButton* FDontInclude;
  QRadioButton* FAdd;
  QLabel* FGposNotice;
  TGlyphPicker* FPicker;
  QLineEdit* FFileName;
  QLabel* FImportCount;
  TGlyphListModel* FImportModel;
  TGlyphListView* FImportList;
  TvnxExtendedSpinEdit* FWhite;
  TvnxExtendedSpinEdit* FMinimum;
  QCheckBox* FPositive;
  QCheckBox* FOptical;
  QLabel* FReplaceLabel;
  QComboBox* FReplace;
  TvnxExtendedSpinEdit* FPercent;
  QLabel* FPercentLabel;
  QLabel* FNewCount;
  QLabel* FTotalCount;
  TGlyphListModel* FNewModel;
  TGlyphListView* FNewList;
  QPushButton* FBack;
  QPushButton* FNext;
};

// How the wizard is run and asks for a file; replaceable for tests. Its
// errors go to TTsyApplication::ShowError.
struct TAutoKerningPrompts {
  std::function<int(TAutoKerningForm&)> Run;
  std::function<QString(QWidget*, const QString& Folder)> OpenFileName;
};
TAutoKerningPrompts SetAutoKerningPrompts(TAutoKerningPrompts Prompts);

// Tools > AutoKern: refuses a font whose em size is unusable with a
// message; otherwise the wizard, and on Finish the Automatic Kerning
// command. True when it recorded.
bool RunAutoKerning(TTrueTypeFontManager& Manager, TRegistrySettings& Settings, QWidget* Parent);

}  // namespace tsy
