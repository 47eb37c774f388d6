#pragma once
// Printing a font as pages of glyph cells, onto a printer or a PDF writer.
// The drawing works in the 600-dpi layout space and lets the painter scale
// it to the device; glyphs are filled vector paths with their exact curves.
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPainterPath;

namespace tsy {

class TTrueTypeFont;
class TOutlineBase;

struct TGridPrintJob {
  const TTrueTypeFont* Font = nullptr;
  QString FileName;          // shown without its folder
  std::vector<int> Glyphs;   // in printing order
  bool Selection = false;    // the glyphs are the overview's selection
  bool ShowCaption = true;
  bool UseColor = false;
  int CaptionType = 0;
  bool Hexadecimal = true;
};

// Cells done, cell count, current page, page count.
using TGridPrintProgress = std::function<void(std::size_t, std::size_t, int, int)>;

// Paints the whole job; the device's first page is already begun by the
// painter. Returns false when Stop was set (checked before each cell).
bool PaintGlyphGrid(QPagedPaintDevice& Device, QPainter& Painter, const TGridPrintJob& Job,
                    const TGridPrintProgress& Progress = {}, const std::atomic<bool>* Stop = nullptr);

// The page count the job will take on the device.
int GlyphGridPageCount(const QPagedPaintDevice& Device, const TGridPrintJob& Job);

// The outline with its exact quadratic curves, font units mapped by Scale
// to the device with the origin at (OriginX, Baseline), y downward.
QPainterPath GlyphOutlinePath(const TOutlineBase& Outline, double Scale, double OriginX, double Baseline);

// The painter's transform from the 600-dpi layout space to the device.
void ScaleToLayoutSpace(QPainter& Painter, const QPagedPaintDevice& Device);
// The device page in layout units.
int LayoutPageWidth(const QPagedPaintDevice& Device);
int LayoutPageHeight(const QPagedPaintDevice& Device);

}  // namespace tsy
