/*
 * Glyph lists have three parts that work together: a row model, a row painter and a list view. The
 * model holds either glyph indexes or glyph pairs, and SetGlyphs and SetPairs switch between the
 * two with a full reset. The delegate reads the row from the model only when the row is painted,
 * and draws it through DrawGlyphItem with origins it computes itself. The view adopts the model if
 * it has no parent and installs the delegate. It turns typed text into a jump with
 * TTypedGlyphSearch and GoToGlyph.
 */
#include "controls/glyphlist.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "controls/glyphdrawing.h"
#include "document/typedglyph.h"
#include "fontfile/truetypefont.h"

namespace tsy {

TGlyphListModel::TGlyphListModel(const TTrueTypeFont* Font, QObject* Parent)
    : QAbstractListModel(Parent), FFont(Font) {}

// Clearing the other vector keeps one list live, so rowCount and data read only the vector that
// FPairList names.
void TGlyphListModel::SetGlyphs(std::vector<int> Glyphs) {
  beginResetModel();
  FPairList = false;
  FGlyphs = std::move(Glyphs);
  FPairs.clear();
  endResetModel();
}

void TGlyphListModel::SetPairs(std::vector<TGlyphPairItem> Pairs) {
  beginResetModel();
  FPairList = true;
  FPairs = std::move(Pairs);
  FGlyphs.clear();
  endResetModel();
}

void TGlyphListModel::SetPairValue(int Row, int Value) {
  // A call on a glyph list or with a row out of range does nothing. Signalling one changed row
  // instead of a reset keeps the selection and the scroll position.
  if (!FPairList || Row < 0 || size_t(Row) >= FPairs.size()) return;
  FPairs[size_t(Row)].Value = Value;
  emit dataChanged(index(Row), index(Row));
}

int TGlyphListModel::rowCount(const QModelIndex& Parent) const {
  if (Parent.isValid()) return 0;
  return int(FPairList ? FPairs.size() : FGlyphs.size());
}

QVariant TGlyphListModel::data(const QModelIndex& Index, int Role) const {
  // rowCount() is called with its default parent here, so any row at or past the count gets an
  // empty QVariant.
  if (!Index.isValid() || Index.row() < 0 || Index.row() >= rowCount()) return {};
  const size_t row = size_t(Index.row());
  switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      // For a pair with Left 36, Right 68 and Value -80 the text is "36, 68: -80".
      if (FPairList)
        return QStringLiteral("%1, %2: %3").arg(FPairs[row].Left).arg(FPairs[row].Right).arg(FPairs[row].Value);
      return FGlyphs[row];
    case GlyphRole:
      // A pair row answers with its left glyph, so code that reads GlyphRole works on both kinds
      // of list.
      return FPairList ? FPairs[row].Left : FGlyphs[row];
    case PairRole:
      if (!FPairList) return {};
      // The left glyph goes in x and the right glyph in y.
      return QVariant::fromValue(QPoint(FPairs[row].Left, FPairs[row].Right));
    case Qt::SizeHintRole:
      // The width is 0 and only the height is fixed, so the view decides the width.
      return QSize(0, kRowHeight);
    default:
      return {};
  }
}

// A row 300 pixels wide puts the left origin at 30.
int TGlyphItemDelegate::PairLeftOrigin(int RowWidth) { return int(std::lround(RowWidth * 0.1)); }

int TGlyphItemDelegate::PairRightOrigin(const TTrueTypeFont& Font, const TGlyphPairItem& Pair, int RowWidth) {
  // This uses the same em that DrawGlyphItem gets from its default EmShare, 0.65 of the 40-pixel
  // row, which is 26 pixels. For unitsPerEm 2048, a left advance of 1000 and a Value of -100, the
  // offset is 900 × 26/2048 ≈ 11.4, rounded to 11, so a 300-wide row gives 30 + 11 = 41. With a
  // scale of 0 both origins coincide.
  const double scale = GlyphScale(Font, 0.65 * TGlyphListModel::kRowHeight);
  return PairLeftOrigin(RowWidth) + int(std::lround((GlyphAdvance(Font, Pair.Left) + Pair.Value) * scale));
}

void TGlyphItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const auto* model = qobject_cast<const TGlyphListModel*>(Index.model());
  const QPalette& palette = Option.palette;
  const bool selected = Option.state & QStyle::State_Selected;
  // Every paint call counts, repaints included; the counter is mutable because paint is const.
  ++FPaintedRows;
  // Saving and restoring the painter keeps the clip and antialiasing set below from reaching the
  // next row.
  Painter->save();
  Painter->fillRect(Option.rect, selected ? palette.highlight() : palette.base());
  // Without a model or a font, only the background and the focus frame are drawn.
  if (model && model->Font()) {
    const TTrueTypeFont& font = *model->Font();
    const QColor ink = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    Painter->setRenderHint(QPainter::Antialiasing, true);
    // The clip keeps a wide glyph, or a pair's right glyph pushed far out, from painting over
    // neighbouring rows.
    Painter->setClipRect(Option.rect);
    const QRect r = Option.rect;
    if (model->IsPairList()) {
      const TGlyphPairItem& pair = model->Pairs()[size_t(Index.row())];
      // Pairs use the default em and baseline shares so the drawing matches the scale that
      // PairRightOrigin assumed. The single-glyph layout settings do not apply here.
      DrawGlyphItem(*Painter, font, pair.Left, r.left(), r.top(), r.height(), PairLeftOrigin(r.width()), ink);
      DrawGlyphItem(*Painter, font, pair.Right, r.left(), r.top(), r.height(), PairRightOrigin(font, pair, r.width()),
                    ink);
    } else {
      // A negative FOriginShare, the default -1, means the fixed SingleOrigin. Otherwise the
      // origin is a share of the width, so 0.5 of a 200-wide row gives 100.
      const double origin = FOriginShare >= 0 ? std::round(r.width() * FOriginShare) : SingleOrigin();
      DrawGlyphItem(*Painter, font, Index.data(TGlyphListModel::GlyphRole).toInt(), r.left(), r.top(), r.height(),
                    origin, ink, FEmShare, FBaselineShare);
    }
  }
  // The frame is drawn after the glyph so it lies on top. backgroundColor tells the style what the
  // frame is drawn over.
  if (Option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies only the base QStyleOption part (rect, state, palette, direction) into the focus
    // option.
    focus.QStyleOption::operator=(Option);
    focus.backgroundColor = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Painter, Option.widget);
  }
  Painter->restore();
}

// Only single-glyph rows read these values.
void TGlyphItemDelegate::SetSingleGlyphLayout(double EmShare, double BaselineShare, double OriginShare) {
  FEmShare = EmShare;
  FBaselineShare = BaselineShare;
  FOriginShare = OriginShare;
}

QColor TGlyphItemDelegate::TextInk(const QStyleOptionViewItem& Option) {
  return Option.state & QStyle::State_Selected ? Option.palette.color(QPalette::HighlightedText)
                                               : Option.palette.color(QPalette::Text);
}

// The first rule is always 60 pixels in from the row's left edge. The returned baseline is the
// row's top plus 16 plus half the font's ascent, so an ascent of 12 gives top + 22.
int TGlyphItemDelegate::DrawColumnRules(QPainter* Painter, const QRect& Row, int SecondRule) {
  Painter->drawLine(Row.left() + 60, Row.top(), Row.left() + 60, Row.bottom());
  Painter->drawLine(Row.left() + SecondRule, Row.top(), Row.left() + SecondRule, Row.bottom());
  const QFontMetrics metrics(Painter->font());
  return Row.top() + 16 + metrics.ascent() / 2;
}

// Every item is a kRowHeight square whatever the option says; with uniform item sizes the view
// uses one size for all rows.
QSize TGlyphItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(TGlyphListModel::kRowHeight, TGlyphListModel::kRowHeight);
}

// The model is parented to the view only when it has no parent, so a model already owned elsewhere
// keeps its owner.
TGlyphListView::TGlyphListView(TGlyphListModel* Model, QWidget* Parent) : QListView(Parent), FModel(Model) {
  if (!FModel->parent()) FModel->setParent(this);
  setUniformItemSizes(true);
  setModel(FModel);
  setItemDelegate(new TGlyphItemDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool TGlyphListView::GoToGlyph(int Glyph) {
  // A negative glyph, which is what a search that finds nothing returns, or a pair list returns
  // false and nothing moves.
  if (Glyph < 0 || FModel->IsPairList()) return false;
  const std::vector<int>& glyphs = FModel->Glyphs();
  // This is a linear search, and a glyph listed twice resolves to its first row.
  const auto at = std::find(glyphs.begin(), glyphs.end(), Glyph);
  if (at == glyphs.end()) return false;
  const QModelIndex index = FModel->index(int(at - glyphs.begin()), 0);
  setCurrentIndex(index);  // selects the row alone, whatever the selection mode
  scrollTo(index, QAbstractItemView::PositionAtCenter);
  return true;
}

void TGlyphListView::keyboardSearch(const QString& Search) {
  // Empty text, a model without a font, or a pair list falls back to QListView's own search over
  // the display text.
  if (Search.isEmpty() || !FModel->Font() || FModel->IsPairList()) return QListView::keyboardSearch(Search);
  // A text that matches nothing yet ("U+" on the way to "U+0416") leaves the
  // list where it was.
  GoToGlyph(FSearch.Type(*FModel->Font(), Search));
}

}  // namespace tsy
