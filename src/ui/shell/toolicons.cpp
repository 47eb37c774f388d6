/*
 * Makes the toolbar icons from code instead of from image files. ToolIcon wraps the
 * TToolIconEngine for one TToolIcon value. The engine's paint reads the ink and paper colours from
 * the application palette, scales the target rectangle to a 24 x 24 grid and calls Draw. Draw
 * chooses the picture with a switch and uses Magnifier and Arrow for shapes that several pictures
 * share. Pixmaps come from scaledPixmap, which paints into a transparent pixmap of the size asked
 * for times the scale; pixmap calls it with a scale of 1.
 */
#include "shell/toolicons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <QPainterPath>
#include <QPixmap>

namespace tsy {

namespace {

// Every picture is drawn on a 24 x 24 grid.
void Magnifier(QPainter& P, const QString& Sign, const QColor& Ink) {
  // The lens is a ring 2 wide around the centre (9,9) with a radius of 6.
  P.setPen(QPen(Ink, 2));
  P.drawEllipse(QRectF(3, 3, 12, 12));
  // The handle runs from the ring's lower right at (14,14) to (20,20), with round ends.
  P.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(14, 14), QPointF(20, 20));
  P.setPen(QPen(Ink, 1.6));
  // The horizontal bar through the lens centre is always drawn; only "+" adds the vertical bar.
  // The empty Sign that ZoomToSelected passes therefore shows the minus bar.
  P.drawLine(QPointF(6, 9), QPointF(12, 9));
  if (Sign == QLatin1String("+")) P.drawLine(QPointF(9, 6), QPointF(9, 12));
}

// The head's tip is at (0,0) and its base lies 6 units back and 7 wide, so Angle 0 points along
// +x. With y pointing down, 90 points down and 225 points up-left.
QPainterPath Arrow(QPointF Tip, double Angle) {
  // A small filled arrow head pointing along Angle (degrees, y down).
  QPainterPath head;
  head.moveTo(0, 0);
  head.lineTo(-6, -3.5);
  head.lineTo(-6, 3.5);
  head.closeSubpath();
  QTransform t;
  // QTransform applies the last call to points first: the head is rotated about its tip, then
  // moved so the tip lands on Tip.
  t.translate(Tip.x(), Tip.y());
  t.rotate(Angle);
  return t.map(head);
}

void Draw(QPainter& P, TToolIcon Icon, const QColor& Ink, const QColor& Paper) {
  const QPen thin(Ink, 1.4);
  // A fixed colour that does not come from the palette, so accents look the same in light and dark
  // themes.
  const QColor accent(0x20, 0x60, 0xC0);
  switch (Icon) {
    case TToolIcon::ZoomIn: Magnifier(P, QStringLiteral("+"), Ink); break;
    case TToolIcon::ZoomOut: Magnifier(P, QStringLiteral("-"), Ink); break;
    case TToolIcon::ZoomToSelected:
      Magnifier(P, QString(), Ink);
      P.setPen(QPen(accent, 1, Qt::DashLine));
      // A dashed frame from 1.5 to 17.5 surrounds the lens and most of the handle.
      P.drawRect(QRectF(1.5, 1.5, 16, 16));
      break;
    case TToolIcon::Freehand: {
      QPainterPath lasso;
      lasso.moveTo(6, 16);
      lasso.cubicTo(-2, 8, 8, 1, 15, 4);
      lasso.cubicTo(23, 7, 20, 16, 12, 16);
      lasso.cubicTo(8, 16, 7, 19, 10, 22);
      P.setPen(QPen(Ink, 1.6, Qt::DashLine));
      P.drawPath(lasso);
      break;
    }
    case TToolIcon::Measure:
      P.setPen(thin);
      P.setBrush(QColor(0xF0, 0xD0, 0x60));
      P.save();
      // Rotating about the grid centre turns the ruler by -45 degrees so it runs from lower left
      // to upper right; restore undoes the rotation for the painter.
      P.translate(12, 12);
      P.rotate(-45);
      P.drawRect(QRectF(-11, -4, 22, 8));
      // Ticks sit at -8, -4, 0, 4 and 8. Those where i % 8 == 0 (-8, 0 and 8) reach y = 1 and are
      // 5 long; -4 and 4 stop at -1 and are 3 long.
      for (int i = -8; i <= 8; i += 4) P.drawLine(QPointF(i, -4), QPointF(i, i % 8 == 0 ? 1 : -1));
      P.restore();
      break;
    case TToolIcon::Selection: {
      QPainterPath arrow;
      arrow.moveTo(6, 3);
      arrow.lineTo(6, 19);
      arrow.lineTo(10, 15);
      arrow.lineTo(13, 21);
      arrow.lineTo(15.5, 20);
      arrow.lineTo(12.5, 14);
      arrow.lineTo(18, 14);
      arrow.closeSubpath();
      P.setPen(thin);
      P.setBrush(Paper);
      P.drawPath(arrow);
      break;
    }
    case TToolIcon::ContourMode: {
      QPainterPath shape;
      shape.moveTo(4, 19);
      shape.cubicTo(2, 8, 10, 2, 18, 5);
      shape.cubicTo(23, 8, 20, 19, 12, 20);
      shape.closeSubpath();
      // A red outline with no fill, inside a dotted frame around the whole shape.
      P.setPen(QPen(Qt::red, 1.6));
      P.setBrush(Qt::NoBrush);
      P.drawPath(shape);
      P.setPen(QPen(Ink, 1, Qt::DotLine));
      P.drawRect(QRectF(2.5, 2.5, 19, 19));
      break;
    }
    case TToolIcon::PointMode:
      P.setPen(QPen(Qt::gray, 1));
      // A grey polyline joins four points: three are open squares, and the one at (18,5) is a
      // filled circle so it stands out.
      P.drawPolyline(QPolygonF({QPointF(5, 19), QPointF(6, 6), QPointF(18, 5), QPointF(19, 18)}));
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(Paper);
      for (QPointF p : {QPointF(5, 19), QPointF(6, 6), QPointF(19, 18)}) P.drawRect(QRectF(p.x() - 2.5, p.y() - 2.5, 5, 5));
      P.setBrush(Ink);
      P.drawEllipse(QPointF(18, 5), 3, 3);
      break;
    case TToolIcon::FitOnScreen:
      P.setPen(thin);
      P.drawRect(QRectF(2.5, 2.5, 19, 19));
      P.setBrush(Ink);
      P.setPen(Qt::NoPen);
      // Each head sits at a corner and points outward: 225 up-left at (4,4), 315 up-right at
      // (20,4), 135 down-left at (4,20) and 45 down-right at (20,20).
      P.drawPath(Arrow(QPointF(4, 4), 225));
      P.drawPath(Arrow(QPointF(20, 4), 315));
      P.drawPath(Arrow(QPointF(4, 20), 135));
      P.drawPath(Arrow(QPointF(20, 20), 45));
      break;
    case TToolIcon::PreviousGlyph:
    case TToolIcon::NextGlyph: {
      // The two share one case; only the direction of the triangle changes.
      const bool next = Icon == TToolIcon::NextGlyph;
      P.setPen(Qt::NoPen);
      P.setBrush(accent);
      QPolygonF tri = next ? QPolygonF({QPointF(8, 5), QPointF(18, 12), QPointF(8, 19)})
                           : QPolygonF({QPointF(16, 5), QPointF(6, 12), QPointF(16, 19)});
      P.drawPolygon(tri);
      break;
    }
    case TToolIcon::Mirror:
    case TToolIcon::Flip: {
      P.save();
      // Flip is Mirror turned 90 degrees: moving to (12,12), rotating and moving back pivots about
      // the centre, so the vertical dashed axis becomes horizontal.
      if (Icon == TToolIcon::Flip) {
        P.translate(12, 12);
        P.rotate(90);
        P.translate(-12, -12);
      }
      P.setPen(QPen(Ink, 1, Qt::DashLine));
      P.drawLine(QPointF(12, 2), QPointF(12, 22));
      P.setPen(thin);
      P.setBrush(Ink);
      // A filled triangle on one side of the axis and its mirror image, filled with paper, on the
      // other.
      P.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(10, 19), QPointF(3, 19)}));
      P.setBrush(Paper);
      P.drawPolygon(QPolygonF({QPointF(14, 5), QPointF(14, 19), QPointF(21, 19)}));
      P.restore();
      break;
    }
    case TToolIcon::RotateLeft:
    case TToolIcon::RotateRight: {
      const bool left = Icon == TToolIcon::RotateLeft;
      P.setPen(QPen(Ink, 2));
      P.setBrush(Qt::NoBrush);
      // An open circle, the gap at the top, an arrow head at one end.
      P.drawArc(QRectF(4, 5, 16, 16), left ? 110 * 16 : 70 * 16, left ? 290 * 16 : -290 * 16);
      P.setPen(Qt::NoPen);
      P.setBrush(Ink);
      P.drawPath(left ? Arrow(QPointF(8.5, 5.5), 200) : Arrow(QPointF(15.5, 5.5), -20));
      break;
    }
    case TToolIcon::InsertContour: {
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(Qt::NoBrush);
      P.drawPolyline(QPolygonF({QPointF(3, 20), QPointF(4, 9), QPointF(12, 5)}));
      P.setBrush(Paper);
      for (QPointF p : {QPointF(3, 20), QPointF(4, 9), QPointF(12, 5)}) P.drawRect(QRectF(p.x() - 2, p.y() - 2, 4, 4));
      P.setPen(QPen(accent, 2.2));
      // A plus centred on (17,17), at the lower right beside the three points.
      P.drawLine(QPointF(17, 12), QPointF(17, 22));
      P.drawLine(QPointF(12, 17), QPointF(22, 17));
      break;
    }
    case TToolIcon::MakeEmpty:
      // An empty glyph cell.
      P.setPen(QPen(Ink, 1.2, Qt::DashLine));
      P.setBrush(Qt::NoBrush);
      P.drawRect(QRectF(4.5, 3.5, 15, 17));
      P.setPen(QPen(Qt::red, 1.8, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(8, 8), QPointF(16, 16));
      P.drawLine(QPointF(16, 8), QPointF(8, 16));
      break;
    case TToolIcon::MakeSimple: {
      // Two members become one outline.
      QPainterPath a, b;
      a.addEllipse(QRectF(2, 5, 12, 12));
      b.addRect(QRectF(10, 8, 11, 11));
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(Ink);
      // united merges the circle and the square into one path, so no edge is drawn where they
      // overlap.
      P.drawPath(a.united(b));
      break;
    }
    case TToolIcon::ShowBearings:
      // Two side bearing lines around a small glyph.
      P.setPen(QPen(accent, 1.4));
      P.drawLine(QPointF(4, 2), QPointF(4, 22));
      P.drawLine(QPointF(20, 2), QPointF(20, 22));
      P.setPen(QPen(Ink, 2));
      P.drawLine(QPointF(8, 18), QPointF(12, 6));
      P.drawLine(QPointF(12, 6), QPointF(16, 18));
      P.drawLine(QPointF(9.5, 14), QPointF(14.5, 14));
      break;
    case TToolIcon::ShowGrid:
    case TToolIcon::SnapToGrid:
      P.setPen(QPen(Ink, 1));
      // Lines at .5 positions with a pen 1 wide cover whole pixels at 24 px, so they render
      // without blur.
      for (double v : {4.5, 11.5, 18.5}) {
        P.drawLine(QPointF(v, 2), QPointF(v, 22));
        P.drawLine(QPointF(2, v), QPointF(22, v));
      }
      if (Icon == TToolIcon::SnapToGrid) {
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(0xD0, 0x30, 0x30));
        // SnapToGrid adds a red dot on the middle crossing, (11.5,11.5).
        P.drawEllipse(QPointF(11.5, 11.5), 3.5, 3.5);
      }
      break;
    case TToolIcon::ShowGuidelines:
    case TToolIcon::SnapToGuidelines:
    case TToolIcon::LockGuidelines:
      P.setPen(QPen(accent, 1.4, Qt::DashLine));
      P.drawLine(QPointF(2, 8.5), QPointF(22, 8.5));
      P.drawLine(QPointF(15.5, 2), QPointF(15.5, 22));
      // Snap puts a dot where the two guides cross at (15.5,8.5); Lock draws a padlock instead.
      if (Icon == TToolIcon::SnapToGuidelines) {
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(0xD0, 0x30, 0x30));
        P.drawEllipse(QPointF(15.5, 8.5), 3.5, 3.5);
      } else if (Icon == TToolIcon::LockGuidelines) {
        // A padlock in the lower left.
        P.setPen(QPen(Ink, 1.6));
        P.setBrush(Qt::NoBrush);
        // The shackle is the top half (0 to 180 degrees) of the ellipse spanning x 4 to 11; the
        // solid body starts at y 15 below it.
        P.drawArc(QRectF(4, 11, 7, 8), 0, 180 * 16);
        P.setPen(Qt::NoPen);
        P.setBrush(Ink);
        P.drawRect(QRectF(2.5, 15, 10, 7));
      }
      break;
    case TToolIcon::ShowConnections:
      P.setPen(QPen(Ink, 1, Qt::DotLine));
      P.drawPolyline(QPolygonF({QPointF(4, 19), QPointF(8, 5), QPointF(19, 7), QPointF(20, 20)}));
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(Paper);
      for (QPointF p : {QPointF(4, 19), QPointF(8, 5), QPointF(19, 7), QPointF(20, 20)})
        P.drawRect(QRectF(p.x() - 2, p.y() - 2, 4, 4));
      break;
    case TToolIcon::FillOutlines: {
      QPainterPath o;
      o.addEllipse(QRectF(3, 3, 18, 18));
      // A path's default fill rule is odd-even, so the inner circle becomes a hole and the grey
      // fill forms a ring.
      o.addEllipse(QRectF(8, 8, 8, 8));
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(QColor(0x80, 0x80, 0x80));
      P.drawPath(o);
      break;
    }
    case TToolIcon::InsertGlyph:
      // A glyph cell with a plus.
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(Paper);
      P.drawRect(QRectF(2.5, 4.5, 13, 16));
      P.setPen(QPen(Ink, 1.6));
      P.drawLine(QPointF(6, 17), QPointF(9, 8));
      P.drawLine(QPointF(9, 8), QPointF(12, 17));
      P.setPen(QPen(accent, 2.2));
      P.drawLine(QPointF(18, 11), QPointF(18, 21));
      P.drawLine(QPointF(13, 16), QPointF(23, 16));
      break;
    case TToolIcon::Cut:
      P.setPen(QPen(Ink, 1.6));
      P.setBrush(Qt::NoBrush);
      P.drawEllipse(QPointF(7, 18), 3, 3);
      P.drawEllipse(QPointF(17, 18), 3, 3);
      P.drawLine(QPointF(9, 15.5), QPointF(17, 3));
      P.drawLine(QPointF(15, 15.5), QPointF(7, 3));
      break;
    case TToolIcon::Copy:
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(Paper);
      P.drawRect(QRectF(3.5, 3.5, 11, 13));
      P.drawRect(QRectF(9.5, 7.5, 11, 13));
      break;
    case TToolIcon::Paste:
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(QColor(0xC0, 0x90, 0x50));
      P.drawRect(QRectF(3.5, 4.5, 14, 17));
      P.setBrush(Paper);
      P.drawRect(QRectF(7.5, 2.5, 6, 4));
      P.drawRect(QRectF(10.5, 10.5, 10, 11));
      break;
    case TToolIcon::TestFont:
      // "Aa" as a sample line.
      P.setPen(QPen(Ink, 1.8));
      P.drawLine(QPointF(2, 20), QPointF(7, 4));
      P.drawLine(QPointF(7, 4), QPointF(12, 20));
      P.drawLine(QPointF(4.5, 14), QPointF(9.5, 14));
      P.setBrush(Qt::NoBrush);
      P.drawEllipse(QPointF(17, 16), 3.5, 4);
      P.drawLine(QPointF(20.5, 12), QPointF(20.5, 20));
      break;
    case TToolIcon::InstallFont:
      // A glyph going down into a tray.
      P.setPen(QPen(Ink, 1.4));
      P.setBrush(Qt::NoBrush);
      P.drawPolyline(QPolygonF({QPointF(3, 14), QPointF(3, 21), QPointF(21, 21), QPointF(21, 14)}));
      P.setPen(Qt::NoPen);
      P.setBrush(accent);
      P.drawRect(QRectF(10, 2, 4, 8));
      P.drawPolygon(QPolygonF({QPointF(6, 10), QPointF(18, 10), QPointF(12, 17)}));
      break;
    case TToolIcon::ValidationReport: {
      // A sheet with lines, a check mark on it.
      P.setPen(thin);
      P.setBrush(Paper);
      P.drawRect(QRectF(4.5, 2.5, 15, 19));
      P.setPen(QPen(Ink, 1.2));
      // Three lines of text sit on the right of the sheet; a green check and a red cross sit at
      // the left.
      for (double y : {7.0, 11.0, 15.0}) P.drawLine(QPointF(11, y), QPointF(17, y));
      P.setPen(QPen(QColor(0x20, 0x90, 0x40), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      P.drawPolyline(QPolygonF({QPointF(6.5, 11), QPointF(8, 13), QPointF(10, 9)}));
      P.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.8, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(6.5, 15), QPointF(9.5, 18));
      P.drawLine(QPointF(9.5, 15), QPointF(6.5, 18));
      break;
    }
    case TToolIcon::RealTimeValidation: {
      // A contour watched as it is drawn: an outline with a live check mark.
      P.setPen(QPen(Ink, 1.6));
      P.setBrush(Qt::NoBrush);
      P.drawEllipse(QRectF(3, 5, 13, 13));
      P.setPen(QPen(QColor(0x20, 0x90, 0x40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      P.drawPolyline(QPolygonF({QPointF(11, 14), QPointF(15, 19), QPointF(21.5, 6)}));
      break;
    }
    case TToolIcon::ShowIntersections: {
      // Two contours that cross, the crossings marked.
      P.setPen(QPen(Ink, 1.5));
      P.setBrush(Qt::NoBrush);
      P.drawRect(QRectF(3, 3, 11, 11));
      P.drawEllipse(QRectF(9, 9, 12, 12));
      P.setPen(Qt::NoPen);
      P.setBrush(QColor(0xD0, 0x20, 0x20));
      P.drawEllipse(QPointF(14, 10.1), 2.2, 2.2);
      P.drawEllipse(QPointF(10.1, 14), 2.2, 2.2);
      break;
    }
    case TToolIcon::ShowWarningPoints: {
      // A point in a warning triangle.
      QPainterPath triangle;
      triangle.moveTo(12, 2.5);
      triangle.lineTo(22, 20.5);
      triangle.lineTo(2, 20.5);
      triangle.closeSubpath();
      P.setPen(QPen(QColor(0xB0, 0x80, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      P.setBrush(QColor(0xF5, 0xC8, 0x30));
      P.drawPath(triangle);
      P.setPen(QPen(QColor(0x30, 0x20, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(12, 8.5), QPointF(12, 14));
      // drawPoint with the round-capped 2.2 pen makes the dot under the bar.
      P.drawPoint(QPointF(12, 17.5));
      break;
    }
    case TToolIcon::CorrectDirections: {
      // An outline with arrows running one way round it.
      P.setPen(QPen(Ink, 1.6));
      P.setBrush(Qt::NoBrush);
      // The arc starts at 110 degrees and sweeps 250 degrees counter-clockwise to 0, so the two
      // heads are placed along that run.
      P.drawArc(QRectF(3.5, 3.5, 17, 17), 110 * 16, 250 * 16);
      P.setPen(Qt::NoPen);
      P.setBrush(QColor(0x40, 0x40, 0xC0));
      P.drawPath(Arrow(QPointF(9.5, 4.3), 200));
      P.drawPath(Arrow(QPointF(14.5, 19.7), 20));
      break;
    }
    case TToolIcon::RemoveDuplicates: {
      // Two contours on top of each other, the copy struck out.
      P.setPen(QPen(Ink, 1.5));
      P.setBrush(Paper);
      P.drawRect(QRectF(3, 3, 11, 11));
      P.setPen(QPen(Ink, 1.2, Qt::DashLine));
      P.setBrush(Qt::NoBrush);
      P.drawRect(QRectF(9, 9, 11, 11));
      P.setPen(QPen(QColor(0xC0, 0x60, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap));
      // The cross covers the dashed copy only, not the solid contour.
      P.drawLine(QPointF(10.5, 10.5), QPointF(21, 21));
      P.drawLine(QPointF(21, 10.5), QPointF(10.5, 21));
      break;
    }
    case TToolIcon::RemoveEmptyAndSmall: {
      // A full contour kept, a tiny one beside it taken away.
      P.setPen(QPen(Ink, 1.5));
      P.setBrush(Qt::NoBrush);
      P.drawEllipse(QRectF(2.5, 6, 12, 12));
      P.setPen(QPen(Ink, 1.2));
      P.drawLine(QPointF(16, 8), QPointF(19, 5));
      P.setPen(Qt::NoPen);
      P.setBrush(Ink);
      P.drawEllipse(QPointF(16, 8), 1.3, 1.3);
      P.drawEllipse(QPointF(19, 5), 1.3, 1.3);
      P.setPen(QPen(QColor(0x90, 0x40, 0xB0), 2.2, Qt::SolidLine, Qt::RoundCap));
      // The cross sits over the small contour beside the circle; the circle stays unmarked.
      P.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
      P.drawLine(QPointF(21, 14.5), QPointF(14.5, 21));
      break;
    }
    case TToolIcon::RemoveRedundantPoints: {
      // A straight run with a needless point in its middle, taken out.
      P.setPen(QPen(Ink, 1.5));
      P.drawLine(QPointF(3, 17), QPointF(21, 7));
      // Each point is an open square 4.4 on a side, centred on C.
      auto point = [&](QPointF C) {
        P.setPen(QPen(Ink, 1.2));
        P.setBrush(Paper);
        P.drawRect(QRectF(C.x() - 2.2, C.y() - 2.2, 4.4, 4.4));
      };
      point(QPointF(3.5, 16.7));
      point(QPointF(20.5, 7.3));
      P.setPen(QPen(QColor(0x50, 0x90, 0x20), 1.2));
      P.setBrush(Qt::NoBrush);
      // The line runs from (3,17) to (21,7), so its midpoint (12,12) is the needless point that
      // the green circle marks.
      P.drawEllipse(QPointF(12, 12), 3.2, 3.2);
      P.setPen(QPen(QColor(0xD0, 0x30, 0x30), 2, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(9, 19), QPointF(15, 23));
      P.drawLine(QPointF(15, 19), QPointF(9, 23));
      break;
    }
    case TToolIcon::AddOnCurveExtremes: {
      // A curve, a new point at its highest place.
      QPainterPath curve;
      curve.moveTo(2, 21);
      // At t = 0.5 the cubic gives x = (2 + 3*4 + 3*20 + 22)/8 = 12 and y = (21 + 3 + 3 + 21)/8 =
      // 6, so its top is at (12,6), the centre of the square drawn below.
      curve.cubicTo(4, 1, 20, 1, 22, 21);
      P.setPen(QPen(Ink, 1.5));
      P.setBrush(Qt::NoBrush);
      P.drawPath(curve);
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(QColor(0x00, 0xA0, 0xA0));
      P.drawRect(QRectF(9.5, 3.5, 5, 5));
      P.setPen(QPen(QColor(0x00, 0x90, 0x90), 2, Qt::SolidLine, Qt::RoundCap));
      P.drawLine(QPointF(12, 12), QPointF(12, 20));
      P.drawLine(QPointF(8, 16), QPointF(16, 16));
      break;
    }
    case TToolIcon::FirstAndLastPoint:
      P.setPen(QPen(Ink, 1.2));
      P.setBrush(Qt::NoBrush);
      // The arc starts at 100 degrees and sweeps 320 to 60. The green dot sits near its start at
      // the upper left and the red square near its end at the upper right.
      P.drawArc(QRectF(3, 3, 18, 18), 100 * 16, 320 * 16);
      P.setPen(Qt::NoPen);
      P.setBrush(QColor(0x20, 0xA0, 0x20));
      P.drawEllipse(QPointF(9.5, 4), 2.8, 2.8);
      P.setBrush(QColor(0xD0, 0x30, 0x30));
      P.drawRect(QRectF(12, 1.5, 5, 5));
      break;
  }
}

// Drawn at the size and scale asked for, so the picture stays crisp at any
// device pixel ratio, in the palette's text colour, so it stays legible in
// a dark theme; disabled buttons draw in the palette's disabled colour.
class TToolIconEngine : public QIconEngine {
public:
  explicit TToolIconEngine(TToolIcon Icon) : FIcon(Icon) {}
  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State) override {
    const QPalette palette = QGuiApplication::palette();
    // The ink is WindowText from the Disabled group for a disabled icon and from Active otherwise;
    // the paper is always Active Base.
    QColor ink = palette.color(Mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
    QColor paper = palette.color(QPalette::Active, QPalette::Base);
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    // The extra opacity dims a disabled picture further, on top of the disabled ink colour.
    if (Mode == QIcon::Disabled) Painter->setOpacity(0.45);
    Painter->translate(Rect.topLeft());
    // Scaling by the shorter side keeps the 24 x 24 grid square. A 32 x 24 rectangle gives a
    // factor of 1, and the picture fills its left 24 pixels.
    const double side = std::min(Rect.width(), Rect.height());
    Painter->scale(side / 24.0, side / 24.0);
    Draw(*Painter, FIcon, ink, paper);
    Painter->restore();
  }
  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
    return scaledPixmap(Size, Mode, State, 1.0);
  }
  QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State, qreal Scale) override {
    // For a Size of 24 x 24 at Scale 2, the pixmap is 48 x 48 and is painted with a factor of 2; a
    // device pixel ratio of 2 makes it lay out as 24 x 24.
    QPixmap pixmap(Size * Scale);
    pixmap.fill(Qt::transparent);
    {
      // The inner scope ends the painter before the pixmap's ratio is set and the pixmap is
      // returned.
      QPainter painter(&pixmap);
      paint(&painter, QRect(QPoint(0, 0), Size * Scale), Mode, State);
    }
    pixmap.setDevicePixelRatio(Scale);
    return pixmap;
  }
  // The icon value is the engine's only state, so the clone carries everything.
  QIconEngine* clone() const override { return new TToolIconEngine(FIcon); }

private:
  TToolIcon FIcon;
};

}  // namespace

// The QIcon takes ownership of the engine it is given.
QIcon ToolIcon(TToolIcon Icon) { return QIcon(new TToolIconEngine(Icon)); }

}  // namespace tsy
