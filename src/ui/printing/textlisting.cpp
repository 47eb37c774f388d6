/*
 * Pages a list of text lines in layout units with a margin on each side, stopping early only at a
 * page break when the caller's stop flag is set.
 */
#include "printing/textlisting.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include "printing/glyphgridprint.h"
#include "printing/printfonts.h"

namespace tsy {

bool PaintTextListing(QPagedPaintDevice& Device, QPainter& Painter, const QStringList& Lines,
                      const std::atomic<bool>* Stop) {
  // An inch of margin all round, in layout units.
  const double Margin = 600;
  const QFont Font = PrintListingFont(12);
  const QFontMetricsF Metrics(Font);
  const double Bottom = LayoutPageHeight(Device) - Margin;
  double Y = Margin;
  Painter.save();
  ScaleToLayoutSpace(Painter, Device);
  Painter.setFont(Font);
  Painter.setPen(Qt::black);
  for (const QString& Line : Lines) {
    // Y > Margin keeps at least one line on every page, so an overlong line cannot produce endless
    // empty pages.
    if (Y + Metrics.height() > Bottom && Y > Margin) {
      if (Stop && *Stop) {
        Painter.restore();
        return false;
      }
      Painter.restore();
      Device.newPage();
      Painter.save();
      ScaleToLayoutSpace(Painter, Device);
      Painter.setFont(Font);
      Painter.setPen(Qt::black);
      Y = Margin;
    }
    // Text is drawn at its baseline, one ascent below the line's top.
    Painter.drawText(QPointF(Margin, Y + Metrics.ascent()), Line);
    Y += Metrics.lineSpacing();
  }
  Painter.restore();
  return true;
}

}  // namespace tsy
