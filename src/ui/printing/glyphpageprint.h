#pragma once
// Printing one glyph large on a page, with its construction aids.
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace tsy {

class TTrueTypeFont;

struct TGlyphPrintJob {
  const TTrueTypeFont* Font = nullptr;
  QString FileName;
  int Glyph = 0;
  // Selected contours (simple glyph) or members (composite); empty: all.
  std::vector<bool> SelectedParts;
  bool Bearings = false;
  bool Grid = false;
  bool Points = false;
  bool Fill = false;
};

void PaintGlyphPage(QPagedPaintDevice& Device, QPainter& Painter, const TGlyphPrintJob& Job);

}  // namespace tsy
