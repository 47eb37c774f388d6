/*
 * Draws the pictures and captions of overview cells. DrawGlyphArea fills the cell background and
 * then draws one of three things: a sample character for an empty glyph, nothing, or the outline
 * through DrawGlyphOutline. The outline is drawn either directly or at double size and reduced by
 * ReduceBilinear for smooth edges. ShortenCaption fits a caption to a pixel width with a binary
 * search over its prefixes.
 */
#include "glyphgrid/glyphcellpainter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "controls/glyphdrawing.h"
#include "document/glyphoverview.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"

namespace tsy {

const QColor kOverviewNavy(0, 0, 0x80);

// Types 0 to 5 each have their own colour; any other type is black.
QColor GlyphTypeColor(int Type) {
  switch (Type) {
    case 0: return QColor(0x80, 0x80, 0x80);
    case 1: return QColor(0xFF, 0x00, 0xFF);
    case 2: return QColor(0x00, 0x80, 0x00);
    case 3: return QColor(0xFF, 0x00, 0x00);
    case 4: return QColor(0x00, 0x00, 0xFF);
    case 5: return QColor(0x80, 0x00, 0x80);
    default: return QColor(Qt::black);
  }
}

namespace {

void DrawOutline(QImage& Image, const TOutlineBase& Outline, double Scale, int OriginX, int Baseline,
                 const QColor& Ink) {
  // The painter is local, so it ends before the caller uses the image.
  QPainter p(&Image);
  DrawGlyphOutline(p, Outline, Scale, OriginX, Baseline, Ink);
}

}  // namespace

QImage DrawGlyphArea(const TTrueTypeFont& Font, int Glyph, QSize Area, bool Selected,
                     const TGlyphCellOptions& Options, int64_t SampleChar, const QColor& Window, const QColor& Ink) {
  QImage image(Area, QImage::Format_RGB32);
  const QColor background = Selected ? kOverviewNavy : Window;
  // Filled first, so every early return gives a plain cell.
  image.fill(background);
  if (Area.isEmpty() || Glyph < 0 || size_t(Glyph) >= Font.GlyphCount()) return image;
  const TOutlineBase& outline = *Font.Outlines.Items(size_t(Glyph));
  const int baseline = RoundHalfUp(Area.height() * 0.75);

  if (Options.ShowSample && outline.GetKind() == okEmpty) {
    // A value outside the Unicode code point range, including -1 for none, leaves the cell plain.
    if (SampleChar < 0 || SampleChar > 0x10FFFF) return image;
    const int points = RoundHalfUp(Area.height() / 2.0);
    if (points <= 0) return image;
    QFont font(Options.SampleFont);
    // Sizes are in points of a 96 dpi screen, whatever the image's own
    // resolution says.
    font.setPixelSize(std::max(1, RoundHalfUp(points * 96.0 / 72.0)));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Selected ? QColor(100, 100, 40) : QColor(180, 180, 240));
    const int top = baseline - RoundHalfUp(points * 1.2) - 1;
    const char32_t code = char32_t(SampleChar);
    // The rectangle reaches far past the cell and TextDontClip is set, so a wide character is cut
    // only by the image's edge.
    p.drawText(QRect(8, top, Area.width() + 1000, Area.height() * 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QString::fromUcs4(&code, 1));
    return image;
  }

  // No em size, no scale: the cell stays blank.
  const double scale = GlyphScale(Font, Area.height() * 0.65);
  if (scale <= 0 || outline.GetKind() == okEmpty) return image;
  // Example: a 62-pixel-wide area puts the origin at x = 12.
  const int originX = int(Area.width() / 5);  // the glyph's origin is x = 0 of its points
  // A selected glyph stands light on the navy band: the window colour when
  // it is light, the text colour in a dark theme.
  const QColor ink = Selected ? (Window.lightness() > 127 ? Window : Ink) : Ink;
  if (!Options.Smooth) {
    DrawOutline(image, outline, scale, originX, baseline, ink);
    return image;
  }
  QImage large(Area * 2, QImage::Format_RGB32);
  large.fill(background);
  // The doubled baseline is rounded from the doubled height, not doubled after rounding: a height
  // of 43 gives 32 at 1x but 65 at 2x.
  DrawOutline(large, outline, scale * 2, originX * 2, RoundHalfUp(Area.height() * 2 * 0.75), ink);
  return ReduceBilinear(large, Area);
}

QImage ReduceBilinear(const QImage& Source, QSize Target) {
  QImage out(Target, QImage::Format_RGB32);
  if (Target.isEmpty()) return out;
  // Format_RGB32 lets each scan line be read as QRgb values.
  const QImage src = Source.convertToFormat(QImage::Format_RGB32);
  const int ws = src.width(), hs = src.height();
  if (ws <= 0 || hs <= 0) {
    // An empty source gives a white picture.
    out.fill(Qt::white);
    return out;
  }
  // Positions are fixed point with 15 fraction bits. Example: 100 source columns into 50 give
  // stepX = 99 * 32768 / 50 = 64880. Then x = 10 gives fx = 648800, which is source column 19 with
  // weight 26208/32768 (about 0.8) toward column 20.
  const int64_t stepX = int64_t(ws - 1) * 32768 / Target.width();
  const int64_t stepY = int64_t(hs - 1) * 32768 / Target.height();
  for (int y = 0; y < Target.height(); ++y) {
    const int64_t fy = int64_t(y) * stepY;
    const int sy = int(fy >> 15);
    const int64_t wy = fy & 32767;
    // Rows and columns past the edge are clamped to the last one, so the final row or column
    // blends with itself.
    const auto* row0 = reinterpret_cast<const QRgb*>(src.constScanLine(std::min(sy, hs - 1)));
    const auto* row1 = reinterpret_cast<const QRgb*>(src.constScanLine(std::min(sy + 1, hs - 1)));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < Target.width(); ++x) {
      const int64_t fx = int64_t(x) * stepX;
      const int sx0 = std::min(int(fx >> 15), ws - 1);
      const int sx1 = std::min(sx0 + 1, ws - 1);
      const int64_t wx = fx & 32767;
      auto channel = [&](int Shift) {
        const int64_t a = (row0[sx0] >> Shift) & 0xFF, b = (row0[sx1] >> Shift) & 0xFF;
        const int64_t c = (row1[sx0] >> Shift) & 0xFF, d = (row1[sx1] >> Shift) & 0xFF;
        const int64_t top = a * (32768 - wx) + b * wx;
        const int64_t bottom = c * (32768 - wx) + d * wx;
        // The four weights sum to 32768 * 32768 = 2^30, so the shift brings the blend back to
        // 0..255.
        return int((top * (32768 - wy) + bottom * wy) >> 30);
      };
      // Alpha is not carried over; qRgb makes every result pixel opaque.
      dst[x] = qRgb(channel(16), channel(8), channel(0));
    }
  }
  return out;
}

QString ShortenCaption(const QString& Text, int MaxWidth, const QFontMetrics& Metrics) {
  if (Metrics.horizontalAdvance(Text) <= MaxWidth) return Text;
  const QString dots = QStringLiteral("...");
  // The longest prefix that fits with the dots; widths grow with the prefix,
  // so a binary search finds what removing one character at a time would.
  int low = 0, high = int(Text.size()) - 1;
  // The full text is already too wide, so the search covers prefix lengths 0 to size - 1. mid
  // rounds up so the loop always ends, and low = 0 gives "..." alone.
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (Metrics.horizontalAdvance(Text.left(mid) + dots) <= MaxWidth)
      low = mid;
    else
      high = mid - 1;
  }
  return Text.left(low) + dots;
}

}  // namespace tsy
