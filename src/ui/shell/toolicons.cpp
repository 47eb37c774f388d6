#include "shell/toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tsy {

namespace {

// Every picture is drawn on a 24 x 24 grid.
void Magnifier(QPainter& P, const QString& Sign) {
  P.setPen(QPen(Qt::black, 2));
  P.drawEllipse(QRectF(3, 3, 12, 12));
  P.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(14, 14), QPointF(20, 20));
  P.setPen(QPen(Qt::black, 1.6));
  P.drawLine(QPointF(6, 9), QPointF(12, 9));
  if (Sign == QLatin1String("+")) P.drawLine(QPointF(9, 6), QPointF(9, 12));
}

QPainterPath Arrow(QPointF Tip, double Angle) {
  // A small filled arrow head pointing along Angle (degrees, y down).
  QPainterPath head;
  head.moveTo(0, 0);
  head.lineTo(-6, -3.5);
  head.lineTo(-6, 3.5);
  head.closeSubpath();
  QTransform t;
  t.translate(Tip.x(), Tip.y());
  t.rotate(Angle);
  return t.map(head);
}

void Draw(QPainter& P, TToolIcon Icon) {
  const QPen thin(Qt::black, 1.4);
  const QColor accent(0x20, 0x60, 0xC0);
  switch (Icon) {
    case TToolIcon::ZoomIn: Magnifier(P, QStringLiteral("+")); break;
    case TToolIcon::ZoomOut: Magnifier(P, QStringLiteral("-")); break;
    case TToolIcon::ZoomToSelected:
      Magnifier(P, QString());
      P.setPen(QPen(accent, 1, Qt::DashLine));
      P.drawRect(QRectF(1.5, 1.5, 16, 16));
      break;
    case TToolIcon::Freehand: {
      QPainterPath lasso;
      lasso.moveTo(6, 16);
      lasso.cubicTo(-2, 8, 8, 1, 15, 4);
      lasso.cubicTo(23, 7, 20, 16, 12, 16);
      lasso.cubicTo(8, 16, 7, 19, 10, 22);
      P.setPen(QPen(Qt::black, 1.6, Qt::DashLine));
      P.drawPath(lasso);
      break;
    }
    case TToolIcon::Measure:
      P.setPen(thin);
      P.setBrush(QColor(0xF0, 0xD0, 0x60));
      P.save();
      P.translate(12, 12);
      P.rotate(-45);
      P.drawRect(QRectF(-11, -4, 22, 8));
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
      P.setBrush(Qt::white);
      P.drawPath(arrow);
      break;
    }
    case TToolIcon::ContourMode: {
      QPainterPath shape;
      shape.moveTo(4, 19);
      shape.cubicTo(2, 8, 10, 2, 18, 5);
      shape.cubicTo(23, 8, 20, 19, 12, 20);
      shape.closeSubpath();
      P.setPen(QPen(Qt::red, 1.6));
      P.setBrush(Qt::NoBrush);
      P.drawPath(shape);
      P.setPen(QPen(Qt::black, 1, Qt::DotLine));
      P.drawRect(QRectF(2.5, 2.5, 19, 19));
      break;
    }
    case TToolIcon::PointMode:
      P.setPen(QPen(Qt::gray, 1));
      P.drawPolyline(QPolygonF({QPointF(5, 19), QPointF(6, 6), QPointF(18, 5), QPointF(19, 18)}));
      P.setPen(QPen(Qt::black, 1.2));
      P.setBrush(Qt::white);
      for (QPointF p : {QPointF(5, 19), QPointF(6, 6), QPointF(19, 18)}) P.drawRect(QRectF(p.x() - 2.5, p.y() - 2.5, 5, 5));
      P.setBrush(Qt::black);
      P.drawEllipse(QPointF(18, 5), 3, 3);
      break;
    case TToolIcon::FitOnScreen:
      P.setPen(thin);
      P.drawRect(QRectF(2.5, 2.5, 19, 19));
      P.setBrush(Qt::black);
      P.setPen(Qt::NoPen);
      P.drawPath(Arrow(QPointF(4, 4), 225));
      P.drawPath(Arrow(QPointF(20, 4), 315));
      P.drawPath(Arrow(QPointF(4, 20), 135));
      P.drawPath(Arrow(QPointF(20, 20), 45));
      break;
    case TToolIcon::PreviousGlyph:
    case TToolIcon::NextGlyph: {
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
      if (Icon == TToolIcon::Flip) {
        P.translate(12, 12);
        P.rotate(90);
        P.translate(-12, -12);
      }
      P.setPen(QPen(Qt::black, 1, Qt::DashLine));
      P.drawLine(QPointF(12, 2), QPointF(12, 22));
      P.setPen(thin);
      P.setBrush(Qt::black);
      P.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(10, 19), QPointF(3, 19)}));
      P.setBrush(Qt::white);
      P.drawPolygon(QPolygonF({QPointF(14, 5), QPointF(14, 19), QPointF(21, 19)}));
      P.restore();
      break;
    }
    case TToolIcon::RotateLeft:
    case TToolIcon::RotateRight: {
      const bool left = Icon == TToolIcon::RotateLeft;
      P.setPen(QPen(Qt::black, 2));
      P.setBrush(Qt::NoBrush);
      // An open circle, the gap at the top, an arrow head at one end.
      P.drawArc(QRectF(4, 5, 16, 16), left ? 110 * 16 : 70 * 16, left ? 290 * 16 : -290 * 16);
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::black);
      P.drawPath(left ? Arrow(QPointF(8.5, 5.5), 200) : Arrow(QPointF(15.5, 5.5), -20));
      break;
    }
    case TToolIcon::InsertContour: {
      P.setPen(QPen(Qt::black, 1.2));
      P.setBrush(Qt::NoBrush);
      P.drawPolyline(QPolygonF({QPointF(3, 20), QPointF(4, 9), QPointF(12, 5)}));
      P.setBrush(Qt::white);
      for (QPointF p : {QPointF(3, 20), QPointF(4, 9), QPointF(12, 5)}) P.drawRect(QRectF(p.x() - 2, p.y() - 2, 4, 4));
      P.setPen(QPen(accent, 2.2));
      P.drawLine(QPointF(17, 12), QPointF(17, 22));
      P.drawLine(QPointF(12, 17), QPointF(22, 17));
      break;
    }
    case TToolIcon::MakeEmpty:
      // An empty glyph cell.
      P.setPen(QPen(Qt::black, 1.2, Qt::DashLine));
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
      P.setPen(QPen(Qt::black, 1.2));
      P.setBrush(QColor(0x30, 0x30, 0x30));
      P.drawPath(a.united(b));
      break;
    }
  }
}

}  // namespace

QIcon ToolIcon(TToolIcon Icon) {
  QIcon icon;
  for (int size : {24, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    Draw(painter, Icon);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace tsy
