#pragma once
// The glyph lists of the dialogs and wizards: a model of glyph indexes (up
// to 65,535 of them) with rows of one fixed height, each glyph drawn only
// when its row is painted. The pair variant shows a left and a right glyph
// set as text would set them with a kerning value between them.
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <cstdint>
#include <vector>

#include "controls/typedglyphsearch.h"

namespace tsy {

class TTrueTypeFont;

struct TGlyphPairItem {
  int Left = 0, Right = 0;
  int Value = 0;  // added to the left glyph's advance
};

class TGlyphListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 40;
  enum TRole { GlyphRole = Qt::UserRole + 1, PairRole };

  explicit TGlyphListModel(const TTrueTypeFont* Font, QObject* Parent = nullptr);

  const TTrueTypeFont* Font() const { return FFont; }
  // Replaces the rows (glyph indexes, or pairs for the pair variant).
  void SetGlyphs(std::vector<int> Glyphs);
  void SetPairs(std::vector<TGlyphPairItem> Pairs);
  // Changes one pair's value and repaints its row only.
  void SetPairValue(int Row, int Value);
  bool IsPairList() const { return FPairList; }
  const std::vector<int>& Glyphs() const { return FGlyphs; }
  const std::vector<TGlyphPairItem>& Pairs() const { return FPairs; }

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  // Display: the glyph index (or "left, right: value"); the roles give the
  // glyph or the pair; SizeHint the fixed row.
  QVariant data(const QModelIndex& Index, int Role) const override;

 private:
  const TTrueTypeFont* FFont;
  bool FPairList = false;
  std::vector<int> FGlyphs;
  std::vector<TGlyphPairItem> FPairs;
};

// Draws a row: the highlight colour behind a selected row with the glyph in
// the window colour, otherwise the glyph in the text colour on the window
// colour (black on white in the light palette).
class TGlyphItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  // Where the origins go: 8 pixels in for a single glyph; for a pair the
  // left origin at a tenth of the row's width and the right one after the
  // left's advance plus the value, both scaled and rounded.
  static int SingleOrigin() { return 8; }
  static int PairLeftOrigin(int RowWidth);
  static int PairRightOrigin(const TTrueTypeFont& Font, const TGlyphPairItem& Pair, int RowWidth);
  // Rows painted so far: only the rows a paint reaches are ever drawn.
  int PaintedRows() const { return FPaintedRows; }
  // Larger single glyphs (New Kerning Pair): an em of EmShare of the row's
  // height, the baseline BaselineShare above its bottom, the origin at
  // OriginShare of the row's width.
  void SetSingleGlyphLayout(double EmShare, double BaselineShare, double OriginShare);

 protected:
  // For rows with text columns after the glyph: the text ink of the row (the
  // highlighted text colour on a selected row), then the column rules drawn in
  // the painter's pen at x = 60 and at SecondRule. Returns the text baseline.
  static QColor TextInk(const QStyleOptionViewItem& Option);
  static int DrawColumnRules(QPainter* Painter, const QRect& Row, int SecondRule);

private:
  mutable int FPaintedRows = 0;
  double FEmShare = 0.65, FBaselineShare = 0.25, FOriginShare = -1;  // -1: SingleOrigin()
};

// A list view set up for a glyph list: uniform rows, the delegate, the model.
// Typing jumps to a glyph: its name, its character or U+XXXX (the keys typed
// in quick succession make one text, as in any list).
class TGlyphListView : public QListView {
  Q_OBJECT
 public:
  explicit TGlyphListView(TGlyphListModel* Model, QWidget* Parent = nullptr);
  TGlyphListModel* GlyphModel() const { return FModel; }
  // Makes the row of Glyph current and selected, scrolled into view; false
  // when the list does not hold it.
  bool GoToGlyph(int Glyph);
  // The text typed so far (empty once the pause between keys ran out).
  const QString& TypedText() const { return FSearch.Typed(); }

  void keyboardSearch(const QString& Search) override;

 private:
  TGlyphListModel* FModel;
  TTypedGlyphSearch FSearch;
};

}  // namespace tsy
