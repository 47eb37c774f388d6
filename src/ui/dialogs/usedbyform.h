#pragma once
// "Used By": the glyphs whose outline uses a glyph, directly or through
// members, in glyph order; the user picks one to go to.
#include <QDialog>
#include <vector>

namespace tsy {

class TGlyphListModel;
class TGlyphListView;
class TTrueTypeFontManager;

class TUsedByForm : public QDialog {
  Q_OBJECT
 public:
  TUsedByForm(const TTrueTypeFontManager& Manager, int Glyph, QWidget* Parent = nullptr);

  // The glyph clicked last; the glyph itself until a line is clicked.
  int Result() const { return FResult; }
  TGlyphListView* Glyphs() const { return FGlyphs; }
  const std::vector<int>& Users() const;
  QString FormatNumber(int Value) const;

 private:
  const TTrueTypeFontManager& FManager;
  int FGlyph;
  int FResult;
  bool FHex;
  TGlyphListModel* FModel;
  TGlyphListView* FGlyphs;
};

// Runs the dialog for Glyph through the table dialogs' runner: the glyph to
// go to, or -1 when cancelled.
int ShowUsedBy(const TTrueTypeFontManager& Manager, int Glyph, QWidget* Parent);

}  // namespace tsy
