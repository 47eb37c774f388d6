/*
 * Prints one glyph large on a single page: a frame across the page width, an optional 100-unit
 * grid with origin and baseline lines, optional bearing and win ascent/descent lines, the outline
 * (whole or only the chosen contours or members, filled or only stroked), optional point markers,
 * a title line and a line of counts. GlyphPageGeometry derives the frame and scale from the page
 * size, the text height, the em size, the advance and xMin. Its MapX and MapY turn font units into
 * the 600-dpi layout space that ScaleToLayoutSpace maps to the device. A job with an invalid glyph
 * prints only the frame and the texts.
 */
#include "printing/glyphpageprint.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <filesystem>

#include "common/numeric.h"
#include "controls/glyphdrawing.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "outline/contour.h"
#include "outline/outline.h"
#include "printing/glyphgridprint.h"
#include "printing/printfonts.h"
#include "printing/printlayout.h"

namespace tsy {
namespace {

// Layout units (600 dpi): the frame pen, the dotted bearing pens, the
// triangles and the point markers keep their size on paper.
constexpr int kFramePen = 8;
// At 600 dpi a triangle is 30 units tall, 1/20 inch.
constexpr int kDottedPen = 4;
constexpr int kTriangle = 5 * 6;
constexpr int kRing = 6;
constexpr int kThinLine = 2;

// The apex lies H beyond (X, Y) and the base of width H is centred on it. Upward triangles stand
// on the frame bottom and downward ones hang from its top.
void Triangle(QPainter& P, double X, double Y, bool PointingUp, const QColor& Colour) {
  const double H = kTriangle;
  QPolygonF T;
  if (PointingUp) T << QPointF(X, Y - H) << QPointF(X - H / 2, Y) << QPointF(X + H / 2, Y);
  else T << QPointF(X, Y + H) << QPointF(X - H / 2, Y) << QPointF(X + H / 2, Y);
  P.setPen(Qt::NoPen);
  P.setBrush(Colour);
  P.drawPolygon(T);
}

// Square gives a square of side 2R. Otherwise it gives a regular octagon: 0.4142 is tan 22.5°, so
// the eight sides are equal.
QPolygonF MarkerShape(QPointF C, double R, bool Square) {
  QPolygonF S;
  if (Square) {
    S << QPointF(C.x() - R, C.y() - R) << QPointF(C.x() + R, C.y() - R) << QPointF(C.x() + R, C.y() + R)
      << QPointF(C.x() - R, C.y() + R);
  } else {
    const double K = R * 0.4142;
    S << QPointF(C.x() - K, C.y() - R) << QPointF(C.x() + K, C.y() - R) << QPointF(C.x() + R, C.y() - K)
      << QPointF(C.x() + R, C.y() + K) << QPointF(C.x() + K, C.y() + R) << QPointF(C.x() - K, C.y() + R)
      << QPointF(C.x() - R, C.y() + K) << QPointF(C.x() - R, C.y() - K);
  }
  return S;
}

// Four nested shapes are drawn from radius 24 down to 6, alternately black and white, leaving a
// white centre. This keeps markers visible on a black fill and on white paper. On-curve points are
// squares and off-curve points octagons.
void PointMarker(QPainter& P, QPointF C, bool OnCurve) {
  P.setPen(Qt::NoPen);
  const QColor Rings[] = {Qt::black, Qt::white, Qt::black, Qt::white};
  for (int K = 4; K >= 1; --K) {
    P.setBrush(Rings[4 - K]);
    P.drawPolygon(MarkerShape(C, K * kRing, OnCurve));
  }
}

}  // namespace

void PaintGlyphPage(QPagedPaintDevice& Device, QPainter& P, const TGlyphPrintJob& Job) {
  const TTrueTypeFont& Font = *Job.Font;
  const int W = LayoutPageWidth(Device), H = LayoutPageHeight(Device);
  P.save();
  ScaleToLayoutSpace(P, Device);
  P.setRenderHint(QPainter::Antialiasing, true);
  const QFont TextFont = PrintTextFont(12);
  const QFontMetricsF Metrics(TextFont);
  // One text line's height, measured on letters with ascenders and descenders, sizes the room kept
  // for the title and the counts.
  const int T = int(std::ceil(Metrics.boundingRect(QStringLiteral("HJYijQ")).height()));
  P.setFont(TextFont);

  // An invalid glyph gives no outline and a zero advance.
  const bool Valid = Job.Glyph >= 0 && std::size_t(Job.Glyph) < Font.GlyphCount();
  const TOutlineBase* Outline = Valid ? Font.Outlines.Items(std::size_t(Job.Glyph)) : nullptr;
  const TTableHead* Head = Font.Head();
  // A font without a head table gives an em size of 0.
  const double Upem = Head ? double(Head->unitsPerEm) : 0;
  const double XMin = Outline ? Outline->Bounds.XMin : 0;
  const int Advance = Valid ? GlyphAdvance(Font, Job.Glyph) : 0;
  // XMin is passed both as is and rounded half-up.
  const TGlyphPageGeometry G = GlyphPageGeometry(W, H, T, Upem, Advance, XMin, RoundHalfUp(XMin));

  // Frame over the whole width.
  P.setPen(QPen(Qt::black, kFramePen));
  P.setBrush(Qt::NoBrush);
  P.drawRect(QRectF(0, G.FrameTop, W, G.FrameBottom - G.FrameTop));
  const QRectF Frame(0, G.FrameTop, W, G.FrameBottom - G.FrameTop);

  if (Outline && G.Scale > 0) {
    P.save();
    // The clip keeps grid, bearing lines, outline and markers inside the frame.
    P.setClipRect(Frame);
    if (Job.Grid) {
      P.setPen(QPen(Qt::black, kThinLine));
      // Lines go out from the origin in 100-unit steps on both sides until a step draws nothing.
      // The X > 0 test keeps the loop going past the origin itself.
      for (int X = 0;; X += 100) {
        bool Any = false;
        for (int Sx : {X, -X}) {
          const int Dx = G.MapX(Sx);
          if (Dx >= 0 && Dx <= W) Any = true, P.drawLine(QLineF(Dx, G.FrameTop, Dx, G.FrameBottom));
        }
        if (!Any && X > 0) break;
      }
      for (int Y = 0;; Y += 100) {
        bool Any = false;
        for (int Sy : {Y, -Y}) {
          const int Dy = G.MapY(Sy);
          if (Dy >= G.FrameTop && Dy <= G.FrameBottom) Any = true, P.drawLine(QLineF(0, Dy, W, Dy));
        }
        if (!Any && Y > 0) break;
      }
      P.setPen(QPen(Qt::black, kDottedPen));
      P.drawLine(QLineF(G.OriginX, G.FrameTop, G.OriginX, G.FrameBottom));
      P.drawLine(QLineF(0, G.Baseline, W, G.Baseline));
    }
    if (Job.Bearings) {
      // Purple lines with upward triangles at the bottom mark the origin and advance of the glyph
      // whose metrics this one takes. They are skipped when there is no such glyph.
      const int Source = Font.Outlines.FindMetricsSource(Job.Glyph);
      if (Source >= 0) {
        const QColor Purple(0x80, 0x00, 0x80);
        const double PenStart = 0;  // the source's origin, x = 0 of its points
        const int SourceAdvance = GlyphAdvance(Font, Source);
        for (double X : {PenStart, PenStart + SourceAdvance}) {
          P.setPen(QPen(Purple, kDottedPen, Qt::DotLine));
          P.drawLine(QLineF(G.MapX(X), G.FrameTop, G.MapX(X), G.FrameBottom));
          Triangle(P, G.MapX(X), G.FrameBottom, true, Purple);
        }
      }
      const double PenStart = 0;  // the glyph's origin, x = 0 of its points
      for (double X : {PenStart, PenStart + Advance}) {
        P.setPen(QPen(Qt::black, kDottedPen, Qt::DotLine));
        P.drawLine(QLineF(G.MapX(X), G.FrameTop, G.MapX(X), G.FrameBottom));
        Triangle(P, G.MapX(X), G.FrameTop, false, Qt::black);
      }
      if (const TTableOS_2* Os2 = Font.OS2()) {
        P.setPen(QPen(Qt::black, kDottedPen, Qt::DotLine));
        P.drawLine(QLineF(0, G.MapY(Os2->usWinAscent), W, G.MapY(Os2->usWinAscent)));
        // The model holds the descent negated, as a descender reads.
        P.drawLine(QLineF(0, G.MapY(Os2->usWinDescent), W, G.MapY(Os2->usWinDescent)));
      }
    }
    // The outline: all of it, or the chosen contours or members.
    TOutlineContours Contours;
    // SelectedParts holds one flag per contour of a simple outline or per member of a composite.
    // Contours or members beyond its end are left out.
    if (Job.SelectedParts.empty()) {
      Outline->AddTransformedContours(Contours, TOutlineTransform{});
    } else if (auto* Simple = dynamic_cast<const TOutlineSimple*>(Outline)) {
      for (std::size_t C = 0; C < Simple->Contours.size(); ++C)
        if (C < Job.SelectedParts.size() && Job.SelectedParts[C]) Contours.push_back(Simple->Contours[C]);
    } else if (auto* Composite = dynamic_cast<const TOutlineComposite*>(Outline)) {
      for (std::size_t M = 0; M < Composite->Members.size(); ++M)
        if (M < Job.SelectedParts.size() && Job.SelectedParts[M])
          Composite->AddMemberContours(Contours, M, TOutlineTransform{});
    }
    // The chosen contours are wrapped in a simple outline so that GlyphOutlinePath can take them.
    TOutlineSimple Drawn;
    Drawn.Contours = Contours;
    const QPainterPath Path = GlyphOutlinePath(Drawn, G.Scale, G.OriginX, G.Baseline);
    // The outline is always stroked, and filled black only when the job asks for it.
    P.setPen(QPen(Qt::black, kDottedPen));
    P.setBrush(Job.Fill ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    P.drawPath(Path);
    // Markers come after the path so they lie on top of it. Only simple outlines get them.
    if (Job.Points && Outline->GetKind() == okSimple) {
      for (const TContour& C : Contours)
        for (const TTrueTypePoint& Pt : C.Points) PointMarker(P, QPointF(G.MapX(Pt.X), G.MapY(Pt.Y)), Pt.OnCurve);
    }
    P.restore();
  }

  // Texts.
  P.setPen(Qt::black);
  const std::string Name = std::filesystem::path(Job.FileName.toStdString()).filename().string();
  // Without a post table or a valid glyph, the title ends in " - " with no name.
  const std::string PsName = Font.Post() && Valid ? Font.Post()->GetName(std::size_t(Job.Glyph)) : std::string();
  P.drawText(QPointF(10, 10 + Metrics.ascent()), QString::fromStdString(Name + " - " + PsName));
  QString Counts;
  if (Outline && Outline->GetKind() == okComposite)
    Counts = QStringLiteral("Number of glyphs: %1, number of contours: %2, number of points: %3.")
                 .arg(Outline->GetComponentCount())
                 .arg(Outline->GetCompositeContourCount())
                 .arg(Outline->GetCompositePointCount());
  else
    Counts = QStringLiteral("Number of contours: %1, number of points: %2.")
                 .arg(Outline ? Outline->GetContourCount() : 0)
                 .arg(Outline ? Outline->GetPointCount() : 0);
  // The counts sit two text lines above the page bottom.
  P.drawText(QPointF(10, H - 2 * T + Metrics.ascent()), Counts);
  P.restore();
}

}  // namespace tsy
