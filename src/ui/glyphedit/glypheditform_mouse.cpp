// The glyph edit window's mouse: events go to the editing state machine,
// which answers through the host below; the overlays it reports are drawn
// over the cached picture on every paint, so they never leave traces.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "glyphedit/guidelinedialogs.h"
#include "glyphedit/newcontourwindow.h"
#include "settings/registrysettings.h"

namespace tsy {

// ---- The host: the machine's way back into the window ------------------------------

class TFormEditHost : public TEditHost {
public:
  // The form is a friend of this host, so it can reach the private picture state and emit the
  // form's signals directly.
  explicit TFormEditHost(TGlyphEditForm& Form) : FForm(Form) {}
  void Repaint() override { FForm.Repaint(); }
  // Only schedules a paint of the box. The cached picture stays valid, so moving overlays does not
  // rebuild the glyph picture, unlike Repaint.
  void RefreshOverlay() override { FForm.FPaintBox->update(); }
  void ZoomAtPoint(int X, int Y, double Zoom) override { FForm.ZoomAtPoint(X, Y, Zoom); }
  void ShowStatus(const std::string& A, const std::string& B) override {
    emit FForm.showEditStatus(QString::fromStdString(A), QString::fromStdString(B));
  }
  void SetCursor(TEditCursor Cursor) override { FForm.ApplyCursor(Cursor); }
  void StateChanged() override {
    // The signal is emitted only once FInitialised is set, so state changes during setup reach no
    // listeners.
    if (FForm.FInitialised) emit FForm.stateChanged();
  }
  void UpdateMeasureWindow() override { emit FForm.updateMeasureWindow(); }
  void ResetDrawingTools() override { emit FForm.resetDrawingTools(); }
  void ShowNewContourWindow(bool Show) override {
    // There may be no new-contour window, in which case nothing is shown or hidden.
    if (!FForm.FNewContourWindow) return;
    if (Show)
      FForm.FNewContourWindow->ShowWithoutActivation(FForm.FPaintBox);
    else
      FForm.FNewContourWindow->hide();
  }
  // Guidelines are shared by every editor, so all of them repaint, not only this one.
  void GuidelinesChanged() override { TGlyphEditForm::RepaintAllGlyphEditors(); }
  void OpenGuidelineProperties(int X, int Y) override { FForm.EditGuidelineAt({X, Y}); }
  void OpenCompositeProperties(int Member) override { emit FForm.compositePropertiesRequested(Member); }
  // Uses Qt's application-wide drag distance setting.
  int DragDistance() const override { return QApplication::startDragDistance(); }

private:
  TGlyphEditForm& FForm;
};

void TGlyphEditForm::CreateInteraction() {
  // The host is made first because the interaction is given a reference to it; the member order
  // keeps the host alive for as long as the interaction.
  FEditHost = std::make_unique<TFormEditHost>(*this);
  FEdit = std::make_unique<TGlyphEditInteraction>(FManager, FGlyph, this, FView,
                                                  *TGuideLineSettings::AccessInstance(1), *FEditHost);
  // The window is parented to the form, so Qt deletes it together with the form.
  FNewContourWindow = new TNewContourWindow(this);
  connect(FNewContourWindow, &TNewContourWindow::applyClicked, this, Guarded([this] { ApplyNewContour(); }));
  connect(FNewContourWindow, &TNewContourWindow::backClicked, this, [this] { BackNewContour(); });
  connect(FNewContourWindow, &TNewContourWindow::cancelClicked, this, [this] { CancelNewContour(); });
  connect(FNewContourWindow, &TNewContourWindow::mouseEntered, this, [this] { SnapNewContourToStart(); });
}

// ---- Cursors ------------------------------------------------------------------------

namespace {

// The program's own cursors, drawn once: a small arrow with a sign beside
// it, or a symbol of its own, black with a white edge so it shows on any
// background.
QCursor DrawnCursor(TEditCursor Role) {
  // Each cursor is a 32 by 32 transparent pixmap. Antialiasing is off so the edges stay sharp
  // pixels. The hot spot stays at (0, 0) unless a case sets it.
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A 3-pixel white pen is drawn first and the 1-pixel coloured pen over it, which leaves a white
  // rim on each side of the stroke.
  auto outlined = [&](const QPainterPath& Path, QColor Fill = Qt::black) {
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Path);
    p.setPen(QPen(Fill, 1));
    p.drawPath(Path);
  };
  auto arrow = [&] {
    // The arrow's tip is at (0, 0), which is the default hot spot, and the arrow reaches no
    // further than 11 across and 17 down.
    QPolygon a({{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}});
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(a);
  };
  int hx = 0, hy = 0;
  switch (Role) {
    case TEditCursor::ZoomIn:
    case TEditCursor::ZoomOut: {
      QPainterPath lens;
      lens.addEllipse(1, 1, 12, 12);
      lens.moveTo(12, 12);
      lens.lineTo(19, 19);
      lens.moveTo(4, 7);
      lens.lineTo(10, 7);
      if (Role == TEditCursor::ZoomIn) {
        lens.moveTo(7, 4);
        lens.lineTo(7, 10);
      }
      outlined(lens);
      // The lens circle spans 1 to 13, so its centre and the hot spot are at 7, 7.
      hx = hy = 7;
      break;
    }
    case TEditCursor::Select: arrow(); break;
    case TEditCursor::SelectContour:
    case TEditCursor::SelectPoint:
    case TEditCursor::Duplicate:
    case TEditCursor::AddContour:
    case TEditCursor::GuidelineToDiagonal: {
      arrow();
      QPainterPath sign;
      // The signs sit in the lower right, roughly 12 to 24, beside and below the arrow.
      if (Role == TEditCursor::SelectContour) sign.addEllipse(13, 13, 10, 10);
      if (Role == TEditCursor::SelectPoint) sign.addRect(15, 15, 6, 6);
      if (Role == TEditCursor::Duplicate || Role == TEditCursor::AddContour) {
        sign.moveTo(18, 13);
        sign.lineTo(18, 23);
        sign.moveTo(13, 18);
        sign.lineTo(23, 18);
        if (Role == TEditCursor::AddContour) sign.addRect(12, 12, 12, 12);
      }
      if (Role == TEditCursor::GuidelineToDiagonal) {
        sign.moveTo(12, 24);
        sign.lineTo(24, 12);
      }
      outlined(sign);
      break;
    }
    case TEditCursor::MoveContour:
    case TEditCursor::MovePoint: {
      QPainterPath cross;
      cross.moveTo(8, 0);
      cross.lineTo(8, 16);
      cross.moveTo(0, 8);
      cross.lineTo(16, 8);
      // Each end of the cross gets an arrowhead pointing outward. For the top end (8, 0) with dy
      // 1, the head runs from (5, 3) to (8, 0) to (11, 3); for the right end (16, 8) with dx −1,
      // it runs from (13, 5) to (16, 8) to (13, 11).
      for (auto [x, y, dx, dy] : {std::array{8, 0, 1, 1}, {8, 16, 1, -1}, {0, 8, 1, 1}, {16, 8, -1, 1}}) {
        if (x == 8) {
          cross.moveTo(x - 3, y + 3 * dy);
          cross.lineTo(x, y);
          cross.lineTo(x + 3, y + 3 * dy);
        } else {
          cross.moveTo(x + 3 * dx, y - 3);
          cross.lineTo(x, y);
          cross.lineTo(x + 3 * dx, y + 3);
        }
      }
      if (Role == TEditCursor::MovePoint)
        cross.addRect(17, 17, 6, 6);
      else
        cross.addEllipse(17, 17, 10, 10);
      outlined(cross);
      // The cross spans 0 to 16, so its centre, and the hot spot, is 8, 8.
      hx = hy = 8;
      break;
    }
    case TEditCursor::Rotate: {
      QPainterPath arc;
      // A 270-degree arc starting at 30 degrees inside the square from 2 to 18, centred on 10, 10
      // (the hot spot). The arrowhead is drawn at wherever the arc ends.
      arc.arcMoveTo(2, 2, 16, 16, 30);
      arc.arcTo(2, 2, 16, 16, 30, 270);
      const QPointF end = arc.currentPosition();
      arc.moveTo(end + QPointF(-4, -1));
      arc.lineTo(end);
      arc.lineTo(end + QPointF(1, -4));
      outlined(arc);
      hx = hy = 10;
      break;
    }
    case TEditCursor::Freehand: {
      QPainterPath loop;
      loop.moveTo(2, 20);
      loop.cubicTo(0, 4, 20, 0, 20, 12);
      loop.cubicTo(20, 22, 8, 22, 10, 14);
      outlined(loop);
      // The hot spot is at the start of the loop, which is its lower left end.
      hx = 2, hy = 20;
      break;
    }
    case TEditCursor::Measure: {
      QPainterPath ruler;
      ruler.moveTo(0, 0);
      ruler.lineTo(20, 20);
      // Tick marks every 4 pixels along the diagonal, from 4 to 20. The hot spot stays at (0, 0),
      // the ruler's upper left end.
      for (int i = 4; i <= 20; i += 4) {
        ruler.moveTo(i, i);
        ruler.lineTo(i + 3, i - 3);
      }
      outlined(ruler);
      break;
    }
    default: break;
  }
  p.end();
  return QCursor(pm, hx, hy);
}

const QCursor& OwnCursor(TEditCursor Role) {
  // Each role's cursor is drawn on first use and kept for the program's life. The returned
  // reference stays valid because std::map does not move its nodes when new entries are inserted.
  static std::map<TEditCursor, QCursor> cache;
  auto it = cache.find(Role);
  if (it == cache.end()) it = cache.emplace(Role, DrawnCursor(Role)).first;
  return it->second;
}

}  // namespace

void TGlyphEditForm::ApplyCursor(TEditCursor Cursor) {
  if (FHideAids) return;  // the cursor stays hidden while the aids are
  // The roles below get Qt's standard shapes; every other role gets one of the drawn cursors.
  switch (Cursor) {
    case TEditCursor::Default: FPaintBox->unsetCursor(); return;
    case TEditCursor::SizeAll: FPaintBox->setCursor(Qt::SizeAllCursor); return;
    case TEditCursor::SplitH: FPaintBox->setCursor(Qt::SplitHCursor); return;
    case TEditCursor::SplitV: FPaintBox->setCursor(Qt::SplitVCursor); return;
    case TEditCursor::SizeVer: FPaintBox->setCursor(Qt::SizeVerCursor); return;
    case TEditCursor::SizeHor: FPaintBox->setCursor(Qt::SizeHorCursor); return;
    case TEditCursor::SizeFDiag: FPaintBox->setCursor(Qt::SizeFDiagCursor); return;
    case TEditCursor::SizeBDiag: FPaintBox->setCursor(Qt::SizeBDiagCursor); return;
    default: FPaintBox->setCursor(OwnCursor(Cursor));
  }
}

// ---- Events ---------------------------------------------------------------------------

namespace {

// The same reduction as in the commands file, but into the mouse machine's TModifiers type, in the
// order shift, control, alt.
TModifiers ModifiersOf(Qt::KeyboardModifiers M) {
  return {bool(M & Qt::ShiftModifier), bool(M & Qt::ControlModifier), bool(M & Qt::AltModifier)};
}

TMouseButton ButtonOf(Qt::MouseButton B) {
  // Any button that is neither left nor right, including extra side buttons, is reported as
  // Middle.
  return B == Qt::LeftButton ? TMouseButton::Left : B == Qt::RightButton ? TMouseButton::Right : TMouseButton::Middle;
}

// Errors of a command reach the user as a message; the machine has already
// returned to a usable state.
template <class F>
void Reporting(F&& Body) {
  // Catches exceptions of every type, so none passes through Qt's event delivery.
  try {
    Body();
  } catch (...) {
    TTsyApplication::ShowException(std::current_exception());
  }
}

}  // namespace

// The settings are read again before each mouse event, so a changed option takes effect at the
// next event without a notification. If a read throws, the values assigned before it are already
// new and the rest keep their last values.
void TGlyphEditForm::ReadEditOptions() {
  TEditOptions& o = FEdit->Options;
  try {
    TRegistrySettings& s = TRegistrySettings::Instance();
    o.Snap.Grid = s.SnapToGrid();
    o.Snap.Guidelines = s.SnapToUserDefinedGuidelines();
    o.Snap.GridDistance = s.GridDistance();
    o.Snap.GridDistancePixels = s.GridDistancePixels();
    o.ShowBearings = s.ShowBearings();
    o.ShowGuidelines = s.ShowUserDefinedGuidelines();
    o.LockGuidelines = s.LockUserDefinedGuidelines();
  } catch (const std::exception&) {
    // a damaged value reads as its default next time; keep the last ones now
  }
}

void TGlyphEditForm::UpdateMouseMarks(QPoint Pos) {
  // A mark is −1 when the mouse is outside the box; the test includes the edges at 0 and at the
  // width and height themselves.
  FHorzRuler->SetMark(Pos.x() >= 0 && Pos.x() <= FPaintBox->width() ? Pos.x() : -1);
  FVertRuler->SetMark(Pos.y() >= 0 && Pos.y() <= FPaintBox->height() ? Pos.y() : -1);
}

void TGlyphEditForm::PaintBoxMousePress(QMouseEvent* E) {
  ReadEditOptions();
  // The fractional position is rounded to whole pixels of the paint box before the machine gets
  // it.
  const QPoint p = E->position().toPoint();
  Reporting([&] { FEdit->Press(p.x(), p.y(), ButtonOf(E->button()), ModifiersOf(E->modifiers())); });
}

void TGlyphEditForm::PaintBoxMouseMove(QMouseEvent* E) {
  ReadEditOptions();
  const QPoint p = E->position().toPoint();
  // The ruler marks follow the mouse before the machine runs, so they move even when the machine
  // throws.
  UpdateMouseMarks(p);
  Reporting([&] { FEdit->Move(p.x(), p.y(), ModifiersOf(E->modifiers())); });
}

void TGlyphEditForm::PaintBoxMouseRelease(QMouseEvent* E) {
  ReadEditOptions();
  const QPoint p = E->position().toPoint();
  Reporting([&] { FEdit->Release(p.x(), p.y(), ButtonOf(E->button()), ModifiersOf(E->modifiers())); });
}

void TGlyphEditForm::PaintBoxDoubleClick(QMouseEvent* E) {
  // Qt sends this in place of the second press of a double click.
  ReadEditOptions();
  const QPoint p = E->position().toPoint();
  Reporting([&] { FEdit->DoubleClick(p.x(), p.y(), ButtonOf(E->button()), ModifiersOf(E->modifiers())); });
}

void TGlyphEditForm::ReplayMouseMove(Qt::KeyboardModifiers Modifiers) {
  // The global cursor position is mapped into the box. Outside the box the replay is skipped,
  // unless a left drag runs, which keeps following the mouse outside.
  const QPoint p = FPaintBox->mapFromGlobal(QCursor::pos());
  if (!FPaintBox->rect().contains(p) && !FEdit->LeftButtonDown()) return;
  UpdateMouseMarks(p);
  Reporting([&] { FEdit->Move(p.x(), p.y(), ModifiersOf(Modifiers)); });
}

void TGlyphEditForm::RulerMousePress(TGlyphRuler* Ruler, QMouseEvent* E) {
  // Only the left button starts a guideline drag from a ruler. The machine learns only which ruler
  // it is, true for the horizontal one.
  if (E->button() != Qt::LeftButton) return;
  ReadEditOptions();
  FEdit->RulerPress(Ruler == FHorzRuler);
}

void TGlyphEditForm::RulerMouseMove(TGlyphRuler* Ruler, QMouseEvent* E) {
  // Ruler coordinates are mapped through the form into the paint box, so the machine always works
  // in box coordinates. For example, on the horizontal ruler above the box, y is negative.
  const QPoint p = FPaintBox->mapFrom(this, Ruler->mapTo(this, E->position().toPoint()));
  UpdateMouseMarks(p);
  if (FEdit->LeftButtonDown()) Reporting([&] { FEdit->Move(p.x(), p.y(), ModifiersOf(E->modifiers())); });
}

void TGlyphEditForm::RulerMouseRelease(TGlyphRuler* Ruler, QMouseEvent* E) {
  const QPoint p = FPaintBox->mapFrom(this, Ruler->mapTo(this, E->position().toPoint()));
  if (FEdit->LeftButtonDown())
    Reporting([&] { FEdit->Release(p.x(), p.y(), ButtonOf(E->button()), ModifiersOf(E->modifiers())); });
  // Qt delivers a double click and then the release of that second click, so the options dialog
  // opens here only after the button is up.
  if (FPendingOptions) {
    FPendingOptions = false;
    OpenGuidelinesOptions();
  }
}

void TGlyphEditForm::RulerDoubleClick(TGlyphRuler*) {
  FPendingOptions = true;  // opened once the button is up
}

// ---- Overlays -----------------------------------------------------------------------

void TGlyphEditForm::PaintOverlays(QPainter& P) {
  TEditOverlay o;
  try {
    // The overlay is asked for anew on every paint, so it always matches the machine's current
    // state.
    o = FEdit->Overlay();
  } catch (const std::exception&) {
    return;  // an overlay beyond the pixel range is simply not shown
  }
  auto pen = [&](QColor Colour, Qt::PenStyle Style) {
    QPen pen(Colour);
    pen.setStyle(Style);
    // A width of 0 gives a cosmetic pen, one device pixel wide at any transform.
    pen.setWidth(0);
    P.setPen(pen);
    P.setBrush(Qt::NoBrush);
  };
  auto polyline = [&](const std::vector<TIntPoint>& Points, bool Closed) {
    QPolygon poly;
    for (const TIntPoint& q : Points) poly << QPoint(q.X, q.Y);
    if (Closed)
      P.drawPolygon(poly);
    else
      P.drawPolyline(poly);
  };
  // Dotted and solid lines are drawn with the NotSourceXorDestination raster operation, so they
  // contrast with any background. The normal mode is restored before the point markers.
  P.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  if (o.RubberBand) {
    pen(Qt::black, Qt::DotLine);
    P.drawRect(QRect(QPoint(o.RubberBand->Left, o.RubberBand->Top), QPoint(o.RubberBand->Right, o.RubberBand->Bottom)));
  }
  if (o.BearingLineX) {
    pen(palette().color(QPalette::Dark), Qt::DotLine);
    // The bearing line runs the full height of the paint box.
    P.drawLine(*o.BearingLineX, 0, *o.BearingLineX, FPaintBox->height() - 1);
  }
  if (!o.TransformShape.empty()) {
    pen(Qt::black, Qt::DotLine);
    polyline(o.TransformShape, true);
  }
  if (o.GuidelineLine) {
    pen(Qt::black, Qt::DotLine);
    P.drawLine(QPoint(o.GuidelineLine->first.X, o.GuidelineLine->first.Y),
               QPoint(o.GuidelineLine->second.X, o.GuidelineLine->second.Y));
  }
  pen(Qt::black, Qt::SolidLine);
  if (!o.NewContourLine.empty()) polyline(o.NewContourLine, false);
  if (!o.Lasso.empty()) polyline(o.Lasso, false);
  if (o.MeasureLine)
    P.drawLine(QPoint(o.MeasureLine->first.X, o.MeasureLine->first.Y),
               QPoint(o.MeasureLine->second.X, o.MeasureLine->second.Y));
  P.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Markers of the entered points, drawn as unselected point markers.
  for (const auto& [c, onCurve] : o.NewContourPoints) {
    // Three nested outlines, white, black and white, at radii 3, 2 and 1, plus a white centre
    // pixel. On-curve points get squares (radius 3 spans c−3 to c+3); off-curve points get
    // octagons cut from those squares.
    auto ring = [&](int R, QColor Colour) {
      pen(Colour, Qt::SolidLine);
      if (onCurve) {
        P.drawRect(QRect(c.X - R, c.Y - R, 2 * R, 2 * R));
      } else {
        const int x = c.X, y = c.Y;
        P.drawPolygon(QPolygon({{x - 1, y - R}, {x + 1, y - R}, {x + R, y - 1}, {x + R, y + 1},
                                {x + 1, y + R}, {x - 1, y + R}, {x - R, y + 1}, {x - R, y - 1}}));
      }
    };
    ring(3, Qt::white);
    ring(2, Qt::black);
    ring(1, Qt::white);
    P.setPen(Qt::white);
    P.drawPoint(c.X, c.Y);
  }
}

}  // namespace tsy
