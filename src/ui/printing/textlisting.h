#pragma once
// The printed text listings (a font's summary values, its kerning pairs):
// lines in a monospaced 12-point font, paged top to bottom.
#include <QStringList>
#include <atomic>

class QPagedPaintDevice;
class QPainter;

namespace tsy {

// Returns false when Stop was set between pages.
bool PaintTextListing(QPagedPaintDevice& Device, QPainter& Painter, const QStringList& Lines,
                      const std::atomic<bool>* Stop = nullptr);

}  // namespace tsy
