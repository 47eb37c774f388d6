#pragma once
// "Postscript Names": whether the font stores glyph names (post format 2) at
// all, and each glyph's name, typed, picked from the standard Macintosh
// names, cleared or generated from the character mappings. Works on the
// working post table; only the user's own edits change it.
#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tsy {

class TGlyphListModel;
class TGlyphListView;
class TRegistrySettings;
class TTablePost;
class TTrueTypeFont;

class TPostscriptNamesForm : public QDialog {
  Q_OBJECT
 public:
  TPostscriptNamesForm(TTablePost& Post, const TTrueTypeFont& Font, TRegistrySettings& Settings,
                       QWidget* Parent = nullptr);

  // After OK: an unticked "Include" drops the names (format 3).
  void ApplyIncludeChoice();

  void SelectGlyph(int Glyph);
  int SelectedGlyph() const;
  // The handlers, callable from tests.
  void cbIncludePostscriptNamesClick();
  void btnGenerateNamesClick();
  void miClearAllClick();

  QCheckBox* IncludeBox() const { return FInclude; }
  TGlyphListView* Glyphs() const { return FGlyphs; }
  QComboBox* NameField() const { return FName; }
  QPushButton* GenerateButton() const { return FGenerate; }
  QAction* ClearAllAction() const { return FClearAll; }
  // The warning about names the file cannot store; hidden when all fit.
  QLabel* Warning() const { return FWarning; }
  // The caption text of a glyph row (before it is shortened to fit).
  QString CaptionOf(int Glyph) const;
  const TTablePost& Post() const { return FPost; }

 private:
  void ShowGlyphName();
  void UpdateIncludeState();
  void NameEdited(const QString& Text);
  void UpdateWarning();
  void RepaintGlyphs();

  TTablePost& FPost;
  const TTrueTypeFont& FFont;
  TRegistrySettings& FSettings;
  std::vector<std::string> FCaptions;
  QCheckBox* FInclude;
  TGlyphListModel* FGlyphModel;
  TGlyphListView* FGlyphs;
  QAction* FClearAll;
  QComboBox* FName;
  QPushButton* FGenerate;
  QLabel* FWarning;
};

}  // namespace tsy
