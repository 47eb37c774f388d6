#pragma once
// "Character to Glyph Index Mappings": the characters each glyph has in the
// chosen platform's subtable of the working cmap table, with adding (typed or
// picked), deleting, the subtable's format and the copy of the Windows
// Unicode mappings into the UCS-4 subtable. The rules are
// TCharacterMappingEditor's; this window shows its state and asks the user.
#include <QDialog>

#include "dialogs/glyphmappingsgroup.h"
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
  QTreeWidget* MappingList() const;
  QComboBox* FormatBox() const { return FFormat; }
  QLineEdit* ValueField() const;
  QPushButton* AddButton() const;
  QPushButton* SelectButton() const;
  QPushButton* DeleteButton() const;
  QPushButton* UCS4Button() const { return FUCS4; }
  QGroupBox* EncodingGroup() const { return FEncodingGroup; }
  QGroupBox* MappingsGroup() const;
  const TCharacterMappingEditor& Editor() const { return FEditor; }
  int ShownGlyph() const;
  void SelectGlyph(int Glyph);

  // The name shown for a code of the selected subtable: its Unicode name
  // (of the Macintosh character for platform 1), or "<code>".
  QString CharacterName(uint32_t Code) const;
  QString FormatNumber(int64_t Value) const;

 private:
  void ShowSubtable();
  void ShowGlyphMappings();
  void UpdateEnabling();
  void RepaintGlyphs();

  TTableCmap& FCmap;
  const TTrueTypeFont& FFont;
  TPlatformInformation& FInfo;
  TRegistrySettings& FSettings;
  TCharacterMappingEditor FEditor;
  bool FUpdating = false;

  TPlatformList* FPlatforms;
  QGroupBox* FEncodingGroup;
  QComboBox* FFormat;
  QPushButton* FUCS4;
  TGlyphListModel* FGlyphModel;
  TGlyphListView* FGlyphs;
  TGlyphMappingsGroup* FMappingsGroup;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
