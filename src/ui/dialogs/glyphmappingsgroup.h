#pragma once
// " &Mappings ": the characters one glyph has in the selected subtable of a
// working cmap table, with the value field and its up and down buttons,
// "&Add" (the typed value), "&Select..." (a character picked from a list)
// and "&Delete". The character mapping dialog shows it for the glyph chosen
// in its list, glyph properties for its one glyph; the rules are
// TCharacterMappingEditor's, the questions go through the mapping prompts.
#include <QGroupBox>
#include <cstdint>
#include <functional>

class QBoxLayout;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QTreeWidget;

namespace tsy {

class TCharacterMappingEditor;
class TCmapEncodingSubTable;
class TPlatformList;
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
// The prompts as the mapping dialogs use them.
void MappingInform(QWidget* Parent, const QString& Text);
bool MappingAsk(QWidget* Parent, const QString& Text);
int RunMappingDialog(QDialog& Dialog);

// The left column both mapping dialogs share: a " &Platforms " group with a
// new platform list, added to Column with stretch 1.
TPlatformList* AddPlatformsGroup(QBoxLayout* Column, QWidget* Parent);
// The subtable format choice, one line per format the dialogs offer.
QComboBox* NewCmapFormatBox(QWidget* Parent);
// Shows Subtable's format in Box; a subtable kept as bytes shows its number.
void ShowCmapFormat(QComboBox* Box, const TCmapEncodingSubTable* Subtable);
// Changes the selected subtable to Format where the editor can: tells why it
// cannot, or asks first when mappings would be lost. True when it changed.
bool ChangeCmapFormat(QWidget* Parent, TCharacterMappingEditor& Editor, uint16_t Format);

class TGlyphMappingsGroup : public QGroupBox {
  Q_OBJECT
 public:
  TGlyphMappingsGroup(TCharacterMappingEditor& Editor, const TTrueTypeFont& Font, QWidget* Parent);

  // The glyph whose characters are listed; -1 for none.
  int Glyph() const { return FGlyph; }
  void SetGlyph(int Glyph) { FGlyph = Glyph; }
  // Lists the glyph's characters of the editor's subtable again and selects
  // row SelectRow (held to the rows there are).
  void Refill(int SelectRow);
  // Value, arrows, Add and Select... follow Editable; Delete also wants a
  // selected line.
  void EnableEditing(bool Editable);

  // Adds Code to the glyph: refusals and questions as the user sees them;
  // -1 does nothing.
  void AddCharacter(int64_t Code);
  // "&Add", "&Select...", "&Delete" and the arrows.
  void AddTyped();
  void AddPicked();
  void DeleteSelected();
  void SpinUp();
  void SpinDown();

  // The name shown for a code of the selected subtable: its Unicode name
  // (of the Macintosh character for platform 1), or "<code>".
  QString CharacterName(uint32_t Code) const;
  QString FormatNumber(int64_t Value) const;

  QTreeWidget* List() const { return FList; }
  QLineEdit* ValueField() const { return FValue; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* SelectButton() const { return FSelect; }
  QPushButton* DeleteButton() const { return FDelete; }
  // "Also in the other Unicode subtables: ...": shown while the subtable has
  // Unicode siblings; unchecked, an edit stays in the shown subtable.
  QCheckBox* SameInOthersBox() const { return FSameInOthers; }

 signals:
  // The list was filled or its selection moved: the owner updates its
  // controls (and calls EnableEditing).
  void listChanged();
  // A character was added or deleted.
  void mappingsChanged();

 private:
  void LineSelected();

  TCharacterMappingEditor& FEditor;
  const TTrueTypeFont& FFont;
  int FGlyph = -1;
  bool FUpdating = false;

  QTreeWidget* FList;
  QLineEdit* FValue;
  TvnxTimerSpeedButton* FUp;
  TvnxTimerSpeedButton* FDown;
  QPushButton* FAdd;
  QPushButton* FSelect;
  QPushButton* FDelete;
  QCheckBox* FSameInOthers;
};

}  // namespace tsy
