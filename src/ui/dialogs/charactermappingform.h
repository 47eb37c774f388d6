#pragma once
// "Character to Glyph Index Mappings": the characters each glyph has in the
// chosen platform's subtable of the working cmap table, with adding (typed or
// picked), deleting, the subtable's format and the copy of the Windows
// Unicode mappings into the UCS-4 subtable. The rules are
// TCharacterMappingEditor's; this window shows its state and asks the user.
#include <QDialog>
#include <functional>

#include "document/charactermappings.h"

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tsy {

class TGlyphListModel;
class TGlyphListView;
class TPlatformInformation;
class TPlatformList;
class TRegistrySettings;
class TTrueTypeFont;
class TvnxTimerSpeedButton;

// The questions and messages of the mapping dialogs, replaceable for tests.
struct TMappingPrompts {
  // An information message.
  std::function<void(QWidget* Parent, const QString& Text)> Inform;
  // A Yes/No question; true for Yes.
  std::function<bool(QWidget* Parent, const QString& Text)> Ask;
  // Runs a sub-dialog (Add Character, Glyph Already Mapped) modally.
  std::function<int(QDialog& Dialog)> Run;
};
// Installs Prompts (empty members keep the message boxes and exec()) and
// answers the previous ones.
TMappingPrompts SetMappingPrompts(TMappingPrompts Prompts);
const TMappingPrompts& MappingPrompts();

class TCharacterToGlyphIndexMappingForm : public QDialog {
  Q_OBJECT
 public:
  TCharacterToGlyphIndexMappingForm(TTableCmap& Cmap, const TTrueTypeFont& Font, TPlatformInformation& Info,
                                    TRegistrySettings& Settings, QWidget* Parent = nullptr);

  // AddCharacter for the shown glyph: refusals and questions as the user
  // sees them. -1 does nothing.
  void AddCharacter(int64_t Code);
  void SavePlatformChoice();

  // The handlers of the controls, callable from tests.
  void btnAddSimpleClick();
  void btnAddAdvancedClick();
  void btnDeleteClick();
  void btnUCS4Click();
  void cbEncodingFormatChange(int Index);
  void SpinUp();
  void SpinDown();

  TPlatformList* Platforms() const { return FPlatforms; }
  TGlyphListView* Glyphs() const { return FGlyphs; }
  QTreeWidget* MappingList() const { return FMappings; }
  QComboBox* FormatBox() const { return FFormat; }
  QLineEdit* ValueField() const { return FValue; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* SelectButton() const { return FSelect; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* UCS4Button() const { return FUCS4; }
  QGroupBox* EncodingGroup() const { return FEncodingGroup; }
  QGroupBox* MappingsGroup() const { return FMappingsGroup; }
  const TCharacterMappingEditor& Editor() const { return FEditor; }
  int ShownGlyph() const { return FShownGlyph; }
  void SelectGlyph(int Glyph);

  // The name shown for a code of the selected subtable: its Unicode name
  // (of the Macintosh character for platform 1), or "<code>".
  QString CharacterName(uint32_t Code) const;
  QString FormatNumber(int64_t Value) const;

 private:
  void ShowSubtable();
  void ShowGlyphMappings();
  void RefillMappings(int SelectRow);
  void MappingSelected();
  void UpdateEnabling();
  void RepaintGlyphs();

  TTableCmap& FCmap;
  const TTrueTypeFont& FFont;
  TPlatformInformation& FInfo;
  TRegistrySettings& FSettings;
  TCharacterMappingEditor FEditor;
  int FShownGlyph = -1;
  bool FUpdating = false;

  TPlatformList* FPlatforms;
  QGroupBox* FEncodingGroup;
  QComboBox* FFormat;
  QPushButton* FUCS4;
  TGlyphListModel* FGlyphModel;
  TGlyphListView* FGlyphs;
  QGroupBox* FMappingsGroup;
  QTreeWidget* FMappings;
  QLineEdit* FValue;
  TvnxTimerSpeedButton* FUp;
  TvnxTimerSpeedButton* FDown;
  QPushButton* FAdd;
  QPushButton* FSelect;
  QPushButton* FDelete;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
