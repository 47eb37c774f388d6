#pragma once
// "Properties" of one glyph: its type, bounding box, metrics and PostScript
// name on "General", and the characters mapped to it in each encoding
// subtable on "Mappings". The mapping rules are TCharacterMappingEditor's
// (the character mapping dialog's), applied to this one glyph; a subtable
// the font lacks is shown but enters the working copy only with its first
// added mapping.
#include <QDialog>
#include <string>

#include "document/charactermappings.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tsy {

class TGlyphMappingsGroup;
class TPlatformInformation;
class TPlatformList;
class TRegistrySettings;
class TTrueTypeFont;
class TTrueTypeFontManager;
class TvnxExtendedSpinEdit;

// The glyph's values the dialog starts from and hands back.
struct TGlyphPropertyValues {
  int LeftSideBearing = 0;
  int AdvanceWidth = 0;
  bool HasNames = false;
  std::string Name;
  int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  bool UsedByComposites = false;  // the type's "with dependancy"
};

// The values of glyph G as the dialog shows them: hmtx metrics, the post
// name, and the outline's bounds brought up to date (on a copy) and rounded.
TGlyphPropertyValues GlyphPropertyValuesOf(const TTrueTypeFont& Font, int G);

class TGlyphPropertiesForm : public QDialog {
  Q_OBJECT
 public:
  TGlyphPropertiesForm(const TTrueTypeFont& Font, int Glyph, TTableCmap& Cmap, const TGlyphPropertyValues& Values,
                       TPlatformInformation& Info, TRegistrySettings& Settings, QWidget* Parent = nullptr);

  // After OK: trunc of the metrics fields and the name field's text.
  TGlyphPropertyValues Result() const;
  // OK: a changed name that is empty or another glyph's is refused with a
  // message, and the dialog stays.
  void accept() override;
  void SavePlatformChoice();

  // The mapping page's handlers, callable from tests.
  void AddCharacter(int64_t Code);
  void btnAddSimpleClick();
  void btnAddAdvancedClick();
  void btnDeleteClick();
  void cbEncodingFormatChange(int Index);
  void SpinUp();
  void SpinDown();

  QTabWidget* Pages() const { return FPages; }
  QComboBox* NameBox() const { return FName; }
  TvnxExtendedSpinEdit* LeftSideBearingField() const { return FLsb; }
  TvnxExtendedSpinEdit* AdvanceWidthField() const { return FAdvance; }
  QLabel* TypeLabel() const { return FType; }
  QLabel* BeforeLabel() const { return FBefore; }
  QLabel* BeforeXLabel() const { return FBeforeX; }
  QLabel* AfterLabel() const { return FAfter; }
  QLabel* AfterXLabel() const { return FAfterX; }
  QLabel* BoundLabel(int Side) const { return FBounds[Side]; }  // 0 XMin, 1 YMin, 2 XMax, 3 YMax
  TPlatformList* Platforms() const { return FPlatforms; }
  QComboBox* FormatBox() const { return FFormat; }
  QTreeWidget* MappingList() const;
  QLineEdit* ValueField() const;
  QPushButton* AddButton() const;
  QPushButton* DeleteButton() const;
  QGroupBox* EncodingGroup() const { return FEncodingGroup; }
  QGroupBox* MappingsGroup() const;
  const TCharacterMappingEditor& Editor() const { return FEditor; }

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildMappingsPage();
  void UpdateWhiteSpace();
  void ShowSubtable();
  void UpdateEnabling();

  const TTrueTypeFont& FFont;
  int FGlyph;
  TTableCmap& FCmap;
  TGlyphPropertyValues FValues;
  TPlatformInformation& FInfo;
  TRegistrySettings& FSettings;
  TCharacterMappingEditor FEditor;
  bool FUpdating = false;

  QTabWidget* FPages;
  QComboBox* FName;
  QLabel* FBounds[4];
  TvnxExtendedSpinEdit* FLsb;
  TvnxExtendedSpinEdit* FAdvance;
  QLabel* FType;
  QLabel* FBefore;
  QLabel* FBeforeX;
  QLabel* FAfter;
  QLabel* FAfterX;
  TPlatformList* FPlatforms;
  QGroupBox* FEncodingGroup;
  QComboBox* FFormat;
  TGlyphMappingsGroup* FMappingsGroup;
};

// Edit Glyph Properties: the dialog on a working copy of the cmap table and
// G's values, run through the table dialogs' runner; on OK the manager
// compares and records. Returns whether a level was recorded.
bool EditGlyphProperties(TTrueTypeFontManager& Manager, int G, TRegistrySettings& Settings, QWidget* Parent);

}  // namespace tsy
