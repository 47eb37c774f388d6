#pragma once
// "Metrics": a window of the frame in which a line of text, shaped as
// applications shape it, shows the spacing of the font: the advance box and
// the ink of every glyph. A click on a glyph shows its bearings and advance
// in fields that change them; a click between two glyphs shows the pair's
// kerning, where the Kerning dialog edits it (GPOS or the kern table).
// Alt+Left/Right step the glyph's current field, Left/Right the pair's
// kerning (Shift: by 10). Each change is one undo level; the window follows
// every edit of the font, its own and the other windows'.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "preview/metricsline.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace tsy {

class TFontWindow;
class TShapingFont;
class TTrueTypeFont;
class TTrueTypeFontManager;
class TvnxExtendedSpinEdit;

class TMetricsForm : public QWidget {
  Q_OBJECT
public:
  // Text as the Preview takes it ("\XXXX" escapes), and "/name" for a
  // glyph by name (see ParseMetricsText). The window follows the overview's
  // notifications and closes with it.
  TMetricsForm(TFontWindow& Overview, const QString& Text, QWidget* Parent = nullptr);
  ~TMetricsForm() override;
  // The text that shows Glyphs in the line: characters where they have
  // one, names where not.
  static QString TextOfGlyphs(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs);

  TTrueTypeFontManager& Manager() const { return FManager; }

  // Shapes the text again and shows the selection's values as the font now
  // has them; waits while a worker owns the font.
  void FontChanged();

  QLineEdit* TextEdit() const { return FText; }
  TvnxExtendedSpinEdit* SizeEdit() const { return FSize; }
  QWidget* LineView() const;
  TvnxExtendedSpinEdit* Field(TSpacingField Field) const;
  TvnxExtendedSpinEdit* KerningEdit() const { return FKerning; }
  QLabel* SelectionLabel() const { return FSelectionLabel; }
  QLabel* KerningTableLabel() const { return FKerningTable; }
  // What keeps the text from showing in full (an unknown glyph name); hidden
  // when nothing does.
  QLabel* NoticeLabel() const { return FNotice; }
  QPushButton* HelpButton() const { return FHelp; }
  const TMetricsLine& Line() const { return FLine; }
  // The selection: a glyph of the line, or the place where glyph Index + 1
  // begins (the pair either side, in the order of the text: LogicalPair);
  // -1 when none.
  int SelectedGlyph() const { return FSelectedGlyph; }
  int SelectedPair() const { return FSelectedPair; }
  TSpacingField CurrentField() const { return FCurrentField; }
  // Points of the line view a user would click: the middle of glyph Index's
  // advance, and the place where glyph Index + 1 begins.
  QPoint GlyphPoint(size_t Index) const;
  QPoint PairPoint(size_t Index) const;
  // The line as last drawn, with the selection (for screenshots and tests).
  QImage Picture() const;

  // How a refused value or a failed edit is told: a warning box unless
  // replaced (tests). Returns the previous one.
  using TMessageDisplay = std::function<void(QWidget* Parent, const QString& Message)>;
  static TMessageDisplay SetMessageDisplay(TMessageDisplay Display);

signals:
  void closing();

protected:
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  class TLineView;
  friend class TLineView;
  void Reshape();
  void RenderLine();
  void ShowSelection();
  void UpdateTitle();
  bool HandleKey(QKeyEvent* Event);
  void ClickAt(QPoint Position);
  void StepGlyph(int Delta);
  void StepKerning(int Delta);
  void CommitGlyphField(TSpacingField Field);
  void CommitKerning();
  void ApplyGlyphField(TSpacingField Field, int64_t Value);
  void ApplyKerning(int64_t Value);
  void Tell(const QString& Message);
  double Scale() const;
  int Baseline() const;
  int XOfUnits(double Units) const;

  TTrueTypeFontManager& FManager;
  QPointer<TFontWindow> FOverview;
  std::unique_ptr<TShapingFont> FShaper;
  TMetricsLine FLine;
  QImage FPicture;  // the line without the selection
  int FBoxBottom = 0;  // where the boxes end (the descender), in pixels
  bool FStale = false;
  int FSelectedGlyph = -1, FSelectedPair = -1;
  TSpacingField FCurrentField = TSpacingField::AdvanceWidth;
  QLineEdit* FText;
  TvnxExtendedSpinEdit* FSize;
  QScrollArea* FScroll;
  TLineView* FView;
  TvnxExtendedSpinEdit* FFields[3];
  QLabel* FFieldLabels[3];
  TvnxExtendedSpinEdit* FKerning;
  QLabel* FSelectionLabel;
  QLabel* FKerningTable;
  QLabel* FNotice;
  QPushButton* FHelp;
};

}  // namespace tsy
