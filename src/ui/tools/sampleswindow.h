#pragma once
// "Samples": the glyphs of a sample font (the one the program carries, or a
// font file named in the options) in a grid, to drag into glyph edit
// windows. Docked at the left or top of the frame, or floating; its size
// keeps to whole cells.
#include <QDockWidget>

namespace tsy {

class TGlyphDrawGrid;
class TRegistrySettings;

class TSamplesWindow : public QDockWidget {
  Q_OBJECT
public:
  explicit TSamplesWindow(QWidget* Parent = nullptr);

  // The font file of the settings, or the embedded font when none is named
  // or it does not load (without a message); then the cell size of the
  // settings, and the window fitted to it.
  void LoadSamples(TRegistrySettings& Settings);
  // Whether the last LoadSamples fell back to the embedded font.
  bool ShowsEmbeddedFont() const { return FEmbedded; }

  TGlyphDrawGrid* Grid() const { return FGrid; }

  // The size the grid's area should have: whole columns and rows while
  // floating; docked at the left, the fewest whole columns that leave the
  // title bar whole; one row docked at the top.
  QSize SnappedGridSize() const;
  // The width the title bar needs to show the whole title and its buttons.
  int TitleBarWidth() const;
  // Resizes the window to the snapped size unless it has it already.
  void SnapToCells();

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void QueueSnap();
  TGlyphDrawGrid* FGrid;
  bool FEmbedded = true;
  bool FSnapQueued = false;
};

}  // namespace tsy
