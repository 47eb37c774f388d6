/*
 * Shows every glyph of the manager's font as a scrolling grid of cells, each with an optional
 * caption band above a cached picture of the glyph. EnsureGlyphData builds the captions, types,
 * mapped flags and sample characters when first needed, and SetOptions and FontChanged mark them
 * stale. A paint that comes during an undo, redo, repeat or worker change is skipped and redone
 * from HistoryFinished. Mouse and key input changes the manager's selection through SelectCell or
 * FocusGlyph, which track the focused cell and the Shift anchor, and each change is reported with
 * selectionChanged. FCache keeps the pictures between paints.
 */
#include "glyphgrid/glyphgrid.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "controls/palettecolor.h"
#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/post.h"

namespace tsy {

namespace {

// The first family found on the system is used, at 10 pixels.
QFont CaptionFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
  font.setPixelSize(10);
  return font;
}

// Averages channel by channel; mixing with white or black gives the diamond's light and dark
// sides.
QColor Mix(const QColor& A, const QColor& B) {
  return QColor((A.red() + B.red()) / 2, (A.green() + B.green()) / 2, (A.blue() + B.blue()) / 2);
}

bool HistoryBusy(const TTrueTypeFontManager& Manager) {
  using S = TvnxUndoRedoRepeatStreamer::THistoryState;
  const S state = Manager.History().HistoryState();
  // Painting waits while the font is partway through a history step or held by a worker.
  return state == S::Undoing || state == S::Redoing || state == S::Repeating || Manager.FontOwnedByWorker();
}

}  // namespace

TGlyphGrid::TGlyphGrid(TTrueTypeFontManager& Manager, QWidget* Parent) : QAbstractScrollArea(Parent), FManager(Manager) {
  // Scrolling is vertical only: the column count follows the viewport's width.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  UpdateScrollBar();
}

void TGlyphGrid::SetOptions(const TGlyphCellOptions& Options) {
  // Identical options change nothing and cost no rebuild.
  if (Options == FOptions) return;
  FOptions = Options;
  // Cell sizes are kept at one pixel or more.
  FOptions.Width = std::max(1, FOptions.Width);
  FOptions.Height = std::max(1, FOptions.Height);
  // Captions depend on the options, so the glyph lists are rebuilt at the next use.
  FGlyphDataValid = false;
  UpdateScrollBar();
  viewport()->update();
}

void TGlyphGrid::SetInitialised(bool On) {
  FInitialised = On;
  viewport()->update();
}

int TGlyphGrid::GlyphCount() const { return int(FManager.Font().GlyphCount()); }

// One pixel is held back from the width. Example: a 500-pixel viewport with 62-pixel cells gives
// 499 / 62 = 8 columns, and never fewer than 1.
int TGlyphGrid::Columns() const { return std::max(1, (viewport()->width() - 1) / CellWidth()); }

int TGlyphGrid::Rows() const {
  const int n = GlyphCount();
  // Rounds up: 100 glyphs in 8 columns need 13 rows, and an empty font still counts one row.
  return n <= 0 ? 1 : (n - 1) / Columns() + 1;
}

QRect TGlyphGrid::CellRect(int Glyph) const {
  const int cols = Columns();
  const int top = (Glyph / cols) * CellHeight() - verticalScrollBar()->value();
  // Row-major: glyph g sits in row g / cols and column g % cols, shifted up by the scroll
  // position.
  return QRect((Glyph % cols) * CellWidth(), top, CellWidth(), CellHeight());
}

int TGlyphGrid::GlyphAt(QPoint Pos) const {
  // Points left of or above the viewport, past the last column, or past the last glyph give -1;
  // the product is taken in 64 bits.
  if (Pos.x() < 0 || Pos.y() < 0) return -1;
  const int cols = Columns();
  const int col = Pos.x() / CellWidth();
  if (col >= cols) return -1;
  const int row = (Pos.y() + verticalScrollBar()->value()) / CellHeight();
  const qint64 glyph = qint64(row) * cols + col;
  return glyph < GlyphCount() ? int(glyph) : -1;
}

void TGlyphGrid::UpdateScrollBar() {
  const int total = Rows() * CellHeight();
  QScrollBar* bar = verticalScrollBar();
  // The range lets the last row reach the viewport's bottom; a grid shorter than the viewport does
  // not scroll.
  bar->setRange(0, std::max(0, total - viewport()->height()));
  // A page is the viewport less one row, and at least one row, so one row stays in view across a
  // page move.
  bar->setPageStep(std::max(CellHeight(), viewport()->height() - CellHeight()));
  bar->setSingleStep(CellHeight() / 3 + 1);
}

void TGlyphGrid::EnsureGlyphData() {
  // Glyphs inserted or removed without a change notification yet: the old
  // lists would be indexed past their end.
  if (FGlyphDataValid && FTypes.size() == FManager.Font().GlyphCount()) return;
  const TTrueTypeFont& font = FManager.Font();
  // Hidden captions still get one empty string per glyph, so every list has the font's glyph
  // count.
  if (FOptions.ShowCaption)
    FCaptions = BuildGlyphCaptions(font, FOptions.CaptionType, FOptions.Hexadecimal);
  else
    FCaptions.assign(font.GlyphCount(), std::string());
  FTypes = BuildGlyphTypes(font);
  FMapped = BuildMappedGlyphs(font);
  FSamples = BuildSampleCharacters(font);
  FGlyphDataValid = true;
}

void TGlyphGrid::FontChanged() {
  FGlyphDataValid = false;
  // The focus stays on an existing glyph, and an anchor past the new end is dropped.
  FFocused = std::clamp(FFocused, 0, std::max(0, GlyphCount() - 1));
  if (FAnchor >= GlyphCount()) FAnchor = -1;
  UpdateScrollBar();
  viewport()->update();
}

void TGlyphGrid::HistoryFinished() {
  // Repaints only when paintEvent skipped a paint while the history was busy.
  if (!FRepaintPending) return;
  FRepaintPending = false;
  FontChanged();
}

QString TGlyphGrid::Caption(int Glyph) {
  EnsureGlyphData();
  // Out-of-range glyphs give an empty caption.
  if (Glyph < 0 || size_t(Glyph) >= FCaptions.size()) return {};
  return QString::fromStdString(FCaptions[size_t(Glyph)]);
}

QString TGlyphGrid::HintText(int Glyph) {
  EnsureGlyphData();
  if (Glyph < 0 || size_t(Glyph) >= FTypes.size()) return {};
  const TTablePost* post = FManager.Font().Post();
  // The third part is empty when the font has no post table.
  return QStringLiteral("Glyph %1 - %2 - %3")
      .arg(QString::fromStdString(FormatOverviewNumber(Glyph, FOptions.Hexadecimal)),
           QLatin1String(GlyphTypeName(FTypes[size_t(Glyph)])),
           post ? QString::fromStdString(post->GetName(size_t(Glyph))) : QString());
}

void TGlyphGrid::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  UpdateScrollBar();
}

// Each scroll repaints the whole viewport, and cell positions come from the scroll bar's value.
void TGlyphGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TGlyphGrid::PaintBandIcon(QPainter& P, QPoint At, int Glyph, int Bookmark, const QColor& Color) {
  const int x = At.x(), y = At.y();
  // Drawn first, so a bookmark box drawn after it covers it.
  if (!FMapped[size_t(Glyph)]) {
    // No character leads to this glyph: a small raised square.
    P.fillRect(QRect(x, y, 9, 9), palette().color(QPalette::Button));
    P.setPen(Qt::white);
    P.drawLine(x, y, x + 8, y);
    P.drawLine(x, y, x, y + 8);
    P.setPen(QColor(0x80, 0x80, 0x80));
    P.drawLine(x + 1, y + 8, x + 8, y + 8);
    P.drawLine(x + 8, y + 1, x + 8, y + 8);
  }
  // A bookmark's digit takes the place of the diamond.
  if (Bookmark >= 0) {
    const QRect box(x, y - 1, 9, 11);
    P.fillRect(box, Qt::white);
    P.setPen(kOverviewNavy);
    P.drawRect(box.adjusted(0, 0, -1, -1));
    QFont digit = CaptionFont();
    digit.setPixelSize(9);
    digit.setBold(true);
    P.setFont(digit);
    P.drawText(box, Qt::AlignCenter, QString::number(Bookmark));
    return;
  }
  // A diamond in the caption colour, lit from the top left.
  const QColor light = Mix(Color, Qt::white), dark = Mix(Color, Qt::black);
  // The diamond has radius 2 around (x + 4, y + 4) and covers thirteen pixels. Pixels with dx + dy
  // < 0 take the light colour, those above 0 the dark one, and the diagonal the caption colour.
  const int cx = x + 4, cy = y + 4;
  for (int dy = -2; dy <= 2; ++dy) {
    const int w = 2 - std::abs(dy);
    for (int dx = -w; dx <= w; ++dx) {
      const int side = dx + dy;
      P.setPen(side < 0 ? light : side > 0 ? dark : Color);
      P.drawPoint(cx + dx, cy + dy);
    }
  }
}

void TGlyphGrid::PaintCell(QPainter& P, int Glyph, const QRect& Cell, int Bookmark) {
  // The cell's colours come from the palette, so a dark theme keeps the
  // glyphs and frames visible; the focus and type colours are the program's.
  const QColor window = palette().color(QPalette::Base);
  const QColor ink = palette().color(QPalette::Text);
  const bool selected = FManager.SelectedGlyphs().IsSelected(Glyph);
  // A frame two pixels wide one pixel inside the cell.
  const QRect frame = Cell.adjusted(1, 1, -1, -1);
  // The two-pixel ring is blue on the focused glyph, the text colour on a selected one, and the
  // background colour otherwise.
  P.fillRect(frame, Glyph == FFocused ? QColor(Qt::blue) : selected ? ink : window);
  const QRect content = frame.adjusted(2, 2, -2, -2);
  P.fillRect(content, window);
  QRect area = content;
  if (FOptions.ShowCaption) {
    const QRect band(content.left(), content.top(), content.width(), kCaptionHeight);
    P.fillRect(band, palette().color(QPalette::Button));
    P.setPen(ink);
    P.setBrush(Qt::NoBrush);
    P.drawRect(band.adjusted(0, 0, -1, -1));
    const int type = FTypes[size_t(Glyph)];
    const QColor color =
        FOptions.UseColor ? ColorOnPalette(GlyphTypeColor(type), palette()) : palette().color(QPalette::ButtonText);
    PaintBandIcon(P, QPoint(band.left() + 1, band.top() + 3), Glyph, Bookmark, color);
    const QFont font = CaptionFont();
    P.setFont(font);
    P.setPen(color);
    // Twenty-two pixels are kept back for the icon and the margins.
    const QString text = ShortenCaption(QString::fromStdString(FCaptions[size_t(Glyph)]), CellWidth() - 22,
                                        QFontMetrics(font));
    // The text starts 11 pixels in, past the 9-pixel icon.
    P.drawText(QRect(band.left() + 11, band.top() + 1, band.width() - 12, kCaptionHeight - 1),
               Qt::AlignLeft | Qt::AlignTop, text);
    // Band and glyph area share one border line.
    area.setTop(band.top() + kCaptionHeight - 1);
  }
  const QRect inner = area.adjusted(1, 1, -1, -1);
  if (inner.width() > 0 && inner.height() > 0) {
    const int64_t sample = FSamples[size_t(Glyph)];
    // Drawn at the screen's pixel ratio, so a scaled desktop gets sharp
    // outlines rather than a 1x picture enlarged.
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    // Example: a 50 by 40 inner area at ratio 1.5 gets a 75 by 60 picture.
    const QSize pixels(int(std::ceil(inner.width() * ratio)), int(std::ceil(inner.height() * ratio)));
    const uint64_t print = TGlyphCellCache::Fingerprint(FManager.Font(), Glyph, pixels, selected, FOptions, sample,
                                                        window.rgb() ^ (ink.rgb() << 1));
    const QImage* cached = FCache.Find(Glyph, print);
    if (!cached) {
      // Counts cache misses, that is, pictures actually drawn.
      ++FPicturesDrawn;
      QImage picture = DrawGlyphArea(FManager.Font(), Glyph, pixels, selected, FOptions, sample, window, ink);
      picture.setDevicePixelRatio(ratio);
      FCache.Store(Glyph, print, std::move(picture));
      // The picture was moved into the cache, so it is read back from there.
      cached = FCache.Find(Glyph, print);
    }
    P.drawImage(QRectF(inner.topLeft(), QSizeF(inner.size())), *cached);
  }
  P.setPen(ink);
  P.setBrush(Qt::NoBrush);
  P.drawRect(area.adjusted(0, 0, -1, -1));
}

void TGlyphGrid::paintEvent(QPaintEvent* Event) {
  QPainter p(viewport());
  // Counts the cells this paint draws.
  FLastPainted = 0;
  if (!FInitialised) {
    p.fillRect(Event->rect(), palette().color(QPalette::Base));
    return;
  }
  // The font is half way through an undo step, or a worker is changing it:
  // paint it once it is whole.
  if (HistoryBusy(FManager)) {
    // Nothing is drawn, not even the background; HistoryFinished repaints later.
    FRepaintPending = true;
    return;
  }
  p.fillRect(Event->rect(), palette().color(QPalette::Base));
  const int n = GlyphCount();
  if (n <= 0) return;
  EnsureGlyphData();
  FFocused = std::clamp(FFocused, 0, n - 1);
  const std::array<int, kBookmarkCount> bookmarks =
      FBookmarkGlyphs ? FBookmarkGlyphs() : std::array<int, kBookmarkCount>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  const int cols = Columns();
  const int offset = verticalScrollBar()->value();
  const QRect dirty = Event->rect();
  // Only rows that meet the dirty rectangle are painted.
  const int firstRow = std::max(0, (dirty.top() + offset) / CellHeight());
  const int lastRow = (dirty.bottom() + offset) / CellHeight();
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = 0; col < cols; ++col) {
      const qint64 glyph = qint64(row) * cols + col;
      // No glyph follows the last one in row-major order, so the paint ends here.
      if (glyph >= n) return;
      const int g = int(glyph);
      int bookmark = -1;
      // When several bookmarks point at one glyph, the lowest bookmark number wins.
      for (int b = 0; b < kBookmarkCount && bookmark < 0; ++b)
        if (bookmarks[size_t(b)] == g) bookmark = b;
      ++FLastPainted;
      PaintCell(p, g, QRect(col * CellWidth(), row * CellHeight() - offset, CellWidth(), CellHeight()), bookmark);
    }
  }
}

void TGlyphGrid::mousePressEvent(QMouseEvent* Event) {
  const Qt::KeyboardModifiers mods = Event->modifiers();
  const bool extend = mods & (Qt::ControlModifier | Qt::ShiftModifier);
  const int glyph = GlyphAt(Event->position().toPoint());
  if (glyph < 0) {
    // A click on empty space clears the selection and the anchor, unless Ctrl or Shift is held.
    if (!extend) {
      FAnchor = -1;
      if (FManager.SelectedGlyphs().Count() > 0) {
        FManager.SelectedGlyphs().Clear();
        viewport()->update();
        emit selectionChanged();
      }
    }
    return;
  }
  if (Event->button() == Qt::RightButton) {
    // The context menu acts on the glyph under the pointer.
    if (!FManager.SelectedGlyphs().IsSelected(glyph) && !extend) FocusGlyph(glyph);
    return;
  }
  if (Event->button() == Qt::LeftButton) SelectCell(glyph, mods);
}

void TGlyphGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  const int glyph = GlyphAt(Event->position().toPoint());
  if (glyph >= 0) emit glyphActivated(glyph);
}

void TGlyphGrid::contextMenuEvent(QContextMenuEvent* Event) {
  // The scroll area receives the viewport's event; a mouse event comes with
  // the click's place, a keyboard one goes to the focused cell when it shows.
  if (Event->reason() == QContextMenuEvent::Mouse) {
    emit contextMenuWanted(Event->globalPos());
  } else {
    const QRect cell = CellRect(std::clamp(FFocused, 0, std::max(0, GlyphCount() - 1)));
    // When the focused cell is scrolled out of view, the menu opens near the viewport's top left
    // corner.
    const QPoint at = viewport()->rect().contains(cell.center()) ? cell.center() : QPoint(8, 8);
    emit contextMenuWanted(viewport()->mapToGlobal(at));
  }
  Event->accept();
}

void TGlyphGrid::keyPressEvent(QKeyEvent* Event) {
  // Shift+F10 opens the menu the way the keyboard menu key would; the keypad flag is ignored.
  if (Event->key() == Qt::Key_F10 && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    contextMenuEvent(&keyboard);
    return;
  }
  const int n = GlyphCount();
  // Keypad keys act like the main ones.
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  if (n <= 0) return QAbstractScrollArea::keyPressEvent(Event);
  const int cols = Columns();
  const int pageRows = std::max(1, viewport()->height() / CellHeight());
  int target = std::clamp(FFocused, 0, n - 1);
  switch (Event->key()) {
    case Qt::Key_Left: target -= 1; break;
    case Qt::Key_Right: target += 1; break;
    case Qt::Key_Up: target -= cols; break;
    case Qt::Key_Down: target += cols; break;
    case Qt::Key_PageUp: target -= cols * pageRows; break;
    case Qt::Key_PageDown: target += cols * pageRows; break;
    // Home and End stay within the row, and End on a short last row is clamped below. Example: 20
    // glyphs in 8 columns with focus on 17: End gives 23, clamped to 19.
    case Qt::Key_Home: target -= target % cols; break;
    case Qt::Key_End: target = target - target % cols + cols - 1; break;
    default: return QAbstractScrollArea::keyPressEvent(Event);
  }
  // Moves that would leave the grid stop at its edge, in the same column
  // where there is one.
  const int current = std::clamp(FFocused, 0, n - 1);
  // Up or PageUp past the top lands in the current column of row 0.
  if ((Event->key() == Qt::Key_Up || Event->key() == Qt::Key_PageUp) && target < 0) target = current % cols;
  if ((Event->key() == Qt::Key_Down || Event->key() == Qt::Key_PageDown) && target >= n)
    target = (n - 1) / cols > current / cols ? n - 1 : current;
  target = std::clamp(target, 0, n - 1);
  // With Shift, key moves extend a range from the anchor just as Shift-clicks do.
  SelectCell(target, mods);
  // Scroll just far enough to show the new cell.
  const QRect cell = CellRect(target);
  QScrollBar* bar = verticalScrollBar();
  // Scrolls up by the part hidden above, or down by the part hidden below.
  if (cell.top() < 0)
    bar->setValue(bar->value() + cell.top());
  else if (cell.bottom() >= viewport()->height())
    bar->setValue(bar->value() + cell.bottom() - viewport()->height() + 1);
}

bool TGlyphGrid::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(Event);
    const int glyph = GlyphAt(help->pos());
    if (glyph >= 0)
      QToolTip::showText(help->globalPos(), HintText(glyph), viewport(), CellRect(glyph));
    else
      QToolTip::hideText();
    // Tooltip events are always handled here, including where there is no glyph.
    return true;
  }
  return QAbstractScrollArea::viewportEvent(Event);
}

void TGlyphGrid::SelectCell(int Glyph, Qt::KeyboardModifiers Modifiers) {
  // Ignored while FocusGlyph is running.
  if (FFocusing) return;
  const int n = GlyphCount();
  TSelectedGlyphList& selection = FManager.SelectedGlyphs();
  const bool ctrl = Modifiers & Qt::ControlModifier;
  if (Glyph < 0 || Glyph >= n) {
    // A glyph out of range acts like a click on empty space.
    if (!ctrl && selection.Count() > 0) {
      selection.Clear();
      viewport()->update();
      emit selectionChanged();
    }
    return;
  }
  // Without Ctrl the selection starts afresh, so a plain click below ends with only this glyph
  // selected; with Ctrl the click toggles this one glyph.
  if (!ctrl) selection.Clear();
  if (Modifiers & Qt::ShiftModifier) {
    // The first Shift move takes the focused cell as the anchor and keeps it, so later Shift moves
    // span from the same place: with anchor 5, Shift on 2 selects 2 to 5.
    if (FAnchor < 0) FAnchor = std::clamp(FFocused, 0, n - 1);
    // Ascending order keeps each insertion at the end of the sorted list.
    for (int g = std::min(FAnchor, Glyph); g <= std::max(FAnchor, Glyph); ++g) selection.SetSelected(g, true);
  } else {
    selection.SetSelected(Glyph, !selection.IsSelected(Glyph));
    // A click without Shift ends the range.
    FAnchor = -1;
  }
  FFocused = Glyph;
  viewport()->update();
  emit selectionChanged();
}

void TGlyphGrid::FocusGlyph(int Glyph) {
  const int n = GlyphCount();
  if (n <= 0) return;
  FFocusing = true;
  Glyph = std::clamp(Glyph, 0, n - 1);
  const int row = Glyph / Columns();
  const int firstVisible = verticalScrollBar()->value() / CellHeight();
  // Scrolls only when the row lies outside the fully shown rows, and then puts that row at the
  // top.
  if (row < firstVisible || row >= firstVisible + viewport()->height() / CellHeight())
    verticalScrollBar()->setValue(row * CellHeight());
  // The glyph becomes the only one selected.
  FManager.SelectedGlyphs().Clear();
  FManager.SelectedGlyphs().SetSelected(Glyph, true);
  FFocused = Glyph;
  FAnchor = -1;
  FFocusing = false;
  viewport()->update();
  emit selectionChanged();
}

}  // namespace tsy
