/*
 * A scroll area that lays out every glyph of its own font as fixed-size cells and draws only the
 * cells a repaint touches. Loading replaces the font and goes through Loaded and FitGrid, which
 * recompute columns from the viewport width, rows from the glyph count and the scroll range in
 * whole rows. The scroll bar value is the top row, shared by painting and hit testing through
 * GlyphAt. A left press selects a cell, and moving past the drag distance starts a copy drag of
 * the encoded selected glyph.
 */
#include "controls/glyphdrawgrid.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "controls/glyphdrawing.h"
#include "document/sampleglyphdrag.h"
#include "fontfile/stream.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"

namespace tsy {

// The grid starts with an empty font, so FFont is never null.
TGlyphDrawGrid::TGlyphDrawGrid(QWidget* Parent) : QAbstractScrollArea(Parent), FFont(std::make_unique<TTrueTypeFont>()) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always there, so the columns that fit never change with the bar.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setTracking(true);
  verticalScrollBar()->setSingleStep(1);
  setFrameShape(QFrame::NoFrame);
  // Docked at the top the grid is one row high, lower than the scroll bar
  // would ask for.
  setMinimumSize(16, 16);
  viewport()->setBackgroundRole(QPalette::Base);
}

// Defined here, where TTrueTypeFont is complete, as unique_ptr needs.
TGlyphDrawGrid::~TGlyphDrawGrid() = default;

void TGlyphDrawGrid::LoadWith(const std::function<void(TTrueTypeFont&)>& Load) {
  auto font = std::make_unique<TTrueTypeFont>();
  // The font is read into a fresh object, so a successful load replaces the old font only after
  // loading has finished.
  try {
    Load(*font);
  } catch (...) {
    // A font that fails to load leaves an empty grid, not the previous font.
    FFont = std::make_unique<TTrueTypeFont>();
    Loaded();
    throw;
  }
  FFont = std::move(font);
  Loaded();
}

void TGlyphDrawGrid::LoadFromStream(TStream& S) {
  LoadWith([&](TTrueTypeFont& Font) { Font.LoadFromStream(S); });
}

void TGlyphDrawGrid::LoadFromFile(const std::string& FileName) {
  LoadWith([&](TTrueTypeFont& Font) { Font.LoadFromFile(FileName); });
}

void TGlyphDrawGrid::LoadFromBytes(std::span<const uint8_t> Bytes) {
  // The bytes are copied into a shared buffer that the stream holds, so the caller's span need not
  // outlive the load.
  auto owner = std::make_shared<const std::vector<uint8_t>>(Bytes.begin(), Bytes.end());
  TReadOnlyStream s(owner);
  LoadFromStream(s);
}

void TGlyphDrawGrid::Loaded() {
  // A press in progress belongs to the old font, so it is dropped along with the selection.
  FSelected = -1;
  FPressed = false;
  FRows = -1;  // the next fit repaints whatever the counts
  FitGrid();
}

// At most 65536 cells are shown, whatever the font reports.
int TGlyphDrawGrid::GlyphCount() const { return int(std::min<size_t>(FFont->GlyphCount(), 65536)); }

void TGlyphDrawGrid::SetCellSize(int Width, int Height) {
  // Sizes below 1 become 1, so the divisions in FitGrid, GlyphAt and painting never divide by
  // zero.
  FCellWidth = std::max(1, Width);
  FCellHeight = std::max(1, Height);
  FRows = -1;
  FitGrid();
}

int TGlyphDrawGrid::ScrollBarWidth() const { return verticalScrollBar()->sizeHint().width(); }

void TGlyphDrawGrid::FitGrid() {
  // Width 200 with cells 62 wide gives 3 columns. Ten glyphs then need (10 + 2) / 3 = 4 rows.
  const int columns = std::max(1, viewport()->width() / FCellWidth);
  const int rows = (GlyphCount() + columns - 1) / columns;
  // Run before the comparison, so a height change updates the range even when the counts stay the
  // same.
  UpdateScrollRange();
  if (columns == FColumns && rows == FRows) return;
  FColumns = columns;
  FRows = rows;
  // Run again, because the range depends on the FRows just stored.
  UpdateScrollRange();
  viewport()->update();
}

void TGlyphDrawGrid::UpdateScrollRange() {
  // Scrolled by whole rows: the value is the top row.
  const int visible = std::max(1, viewport()->height() / FCellHeight);
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, FRows - visible));
  bar->setPageStep(visible);
}

void TGlyphDrawGrid::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  FitGrid();
}

// Painting and hit testing read the bar's value directly, so nothing is shifted and a full repaint
// is enough.
void TGlyphDrawGrid::scrollContentsBy(int, int) { viewport()->update(); }

int TGlyphDrawGrid::GlyphAt(const QPoint& P) const {
  if (P.x() < 0 || P.y() < 0) return -1;
  const int column = P.x() / FCellWidth;
  if (column >= FColumns) return -1;
  const int row = P.y() / FCellHeight + verticalScrollBar()->value();
  // With 3 columns, top row 0 and a point in column 1, row 2, the glyph is 7. The 64-bit product
  // cannot overflow.
  const int64_t glyph = int64_t(row) * FColumns + column;
  return glyph < GlyphCount() ? int(glyph) : -1;
}

void TGlyphDrawGrid::SetSelectedGlyph(int Glyph) {
  const int glyph = Glyph >= 0 && Glyph < GlyphCount() ? Glyph : -1;
  if (glyph == FSelected) return;
  FSelected = glyph;
  viewport()->update();
}

const TOutlineBase* TGlyphDrawGrid::DraggedGlyph() const {
  if (FSelected < 0 || FSelected >= GlyphCount()) return nullptr;
  return FFont->Outlines.Items(size_t(FSelected));
}

QMimeData* TGlyphDrawGrid::CreateDragData() const {
  // A font without an em size shows no glyph, and offers none.
  if (!DraggedGlyph() || GlyphScale(*FFont, 1) <= 0) return nullptr;
  const std::vector<uint8_t> bytes = EncodeSampleGlyph(*FFont, FSelected);
  auto* data = new QMimeData;
  data->setData(QString::fromStdString(ClipboardMimeType(clipfmt::SampleGlyph)),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  return data;
}

void TGlyphDrawGrid::mousePressEvent(QMouseEvent* Event) {
  // Only the left button selects and arms a drag. A click outside every glyph keeps the selection
  // but disarms the drag.
  if (Event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(Event);
  const int glyph = GlyphAt(Event->position().toPoint());
  if (glyph >= 0) SetSelectedGlyph(glyph);
  FPressed = glyph >= 0;
  FPressAt = Event->position().toPoint();
}

void TGlyphDrawGrid::mouseMoveEvent(QMouseEvent* Event) {
  if (!FPressed || !(Event->buttons() & Qt::LeftButton)) return;
  if ((Event->position().toPoint() - FPressAt).manhattanLength() < QApplication::startDragDistance()) return;
  // Disarmed before the drag starts, so one press yields at most one drag.
  FPressed = false;
  QMimeData* data = CreateDragData();
  if (!data) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // Blocks until the drop ends. The drag object is parented to the grid.
  drag->exec(Qt::CopyAction);
}

void TGlyphDrawGrid::mouseReleaseEvent(QMouseEvent* Event) {
  FPressed = false;
  QAbstractScrollArea::mouseReleaseEvent(Event);
}

void TGlyphDrawGrid::paintEvent(QPaintEvent* Event) {
  QPainter p(viewport());
  const QPalette& pal = palette();
  p.fillRect(Event->rect(), pal.base());
  const int count = GlyphCount();
  if (count == 0) return;
  const int top = verticalScrollBar()->value();
  const QRect dirty = Event->rect();
  // Only the cells the repaint touches are drawn.
  const int firstRow = std::max(0, dirty.top() / FCellHeight), lastRow = dirty.bottom() / FCellHeight;
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = 0; c < FColumns; ++c) {
      const int64_t glyph = int64_t(r + top) * FColumns + c;
      // Cells run in glyph order, so the first index past the count ends the whole paint.
      if (glyph >= count) return;
      const QRect cell(c * FCellWidth, r * FCellHeight, FCellWidth, FCellHeight);
      if (!cell.intersects(dirty)) continue;
      const bool selected = glyph == FSelected;
      if (selected) p.fillRect(cell, pal.highlight());
      // A raised frame, sunken for the selected cell.
      const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Dark);
      const QRect in = cell.adjusted(0, 0, -1, -1);
      p.setPen(selected ? dark : light);
      p.drawLine(in.topLeft(), in.topRight());
      p.drawLine(in.topLeft(), in.bottomLeft());
      p.setPen(selected ? light : dark);
      p.drawLine(in.bottomLeft(), in.bottomRight());
      p.drawLine(in.topRight(), in.bottomRight());
      const QRect inner = cell.adjusted(1, 1, -1, -1);
      p.save();
      p.setClipRect(inner);
      // The glyph is drawn clipped to the cell's inside, with its origin 8 pixels from the left
      // edge and the highlight text colour when selected.
      DrawGlyphItem(p, *FFont, int(glyph), inner.left(), inner.top(), inner.height(), 8,
                    selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
      p.restore();
    }
}

}  // namespace tsy
