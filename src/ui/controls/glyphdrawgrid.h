#pragma once
// A grid of glyph cells over a font of its own: every glyph of that font in
// glyph order, drawn on demand (only the rows in view), scrolled by whole
// rows. A left drag from the selected cell carries that glyph's contours.
#include <QAbstractScrollArea>
#include <QPoint>
#include <functional>
#include <memory>
#include <span>
#include <string>

class QMimeData;

namespace tsy {

class TOutlineBase;
class TStream;
class TTrueTypeFont;

class TGlyphDrawGrid : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TGlyphDrawGrid(QWidget* Parent = nullptr);
  ~TGlyphDrawGrid() override;

  // Each loads the grid's own font, replacing the last one, and fits the
  // grid. A font that does not load raises, and the grid then holds no font.
  void LoadFromStream(TStream& S);
  void LoadFromFile(const std::string& FileName);
  void LoadFromBytes(std::span<const uint8_t> Bytes);
  const TTrueTypeFont& Font() const { return *FFont; }

  void SetCellSize(int Width, int Height);
  int CellWidth() const { return FCellWidth; }
  int CellHeight() const { return FCellHeight; }

  // Columns from the width in view (at least one) and the rows they need;
  // repaints only when either changes.
  void FitGrid();
  int ColCount() const { return FColumns; }
  int RowCount() const { return FRows; }
  int ScrollBarWidth() const;

  // The selected cell's glyph index, -1 when none is selected.
  int SelectedGlyph() const { return FSelected; }
  void SetSelectedGlyph(int Glyph);
  // The outline of the glyph in the selected cell, or null.
  const TOutlineBase* DraggedGlyph() const;
  // What a drag of the selected cell carries (null when it holds no glyph).
  QMimeData* CreateDragData() const;
  // The glyph under a point of the viewport, -1 outside every glyph.
  int GlyphAt(const QPoint& ViewportPoint) const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

private:
  // Replaces the font by what Load reads into a new one; on failure the grid
  // is left empty and the exception goes on.
  void LoadWith(const std::function<void(TTrueTypeFont&)>& Load);
  void Loaded();
  void UpdateScrollRange();
  int GlyphCount() const;
  std::unique_ptr<TTrueTypeFont> FFont;
  int FCellWidth = 62, FCellHeight = 55;
  int FColumns = 1, FRows = 0;
  int FSelected = -1;
  QPoint FPressAt;
  bool FPressed = false;
};

}  // namespace tsy
