// Editing with the mouse in a real glyph edit window: drags commit one undo
// level, the platform's double click switches the mode and still presses,
// the New Contour tool window follows state 18, and pictures of a drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "document/fontmanager.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "glyphedit/glypheditform.h"
#include "glyphedit/newcontourwindow.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "support/fontbuilder.h"
#include "support/screenshot.h"

using namespace tsy;

namespace {

// Glyph 0: a 200 x 200 box from (150, 100) with a triangle beside it; the
// 400 x 400 paint box shows it at zoom 0.5 centred on (250, 200).
struct TMouseFixture {
  TTrueTypeFontManager Manager;
  QPointer<TGlyphEditForm> Form;

  // Fixes every shared setting the pictures and positions depend on: snapping off so a dragged
  // point lands exactly under the mouse, unfilled outlines so sides are drawn as lines whose pixel
  // colours the drag test reads, and guidelines cleared and unlocked.
  TMouseFixture() {
    TRegistrySettings& s = TRegistrySettings::Instance();
    s.SetShowGrid(true);
    s.SetSnapToGrid(false);
    s.SetSnapToUserDefinedGuidelines(false);
    s.SetShowBearings(true);
    s.SetShowUserDefinedGuidelines(true);
    s.SetLockUserDefinedGuidelines(false);
    s.SetFilledOutline(false);
    s.SetAutoFitGlyphInWindow(true);
    s.SetValueHexadecimal(true);
    TGuideLineSettings::AccessInstance(1)->ClearAll();
    const tsytest::Bytes bytes = tsytest::BuildSfnt(tsytest::MinimalFontTables());
    TReadOnlyStream st(bytes.data(), bytes.size());
    Manager.Font().LoadFromStream(st);
    Manager.SetFileName("/tmp/Box.ttf");
    auto glyph = std::make_unique<TOutlineSimple>();
    TContour box, triangle;
    // Box point 2 is the corner (350, 300) that the drag tests move; point 1, (150, 300), is the
    // corner the double click selects.
    box.Points = {{150, 100}, {150, 300}, {350, 300}, {350, 100}};
    triangle.Points = {{400, 100}, {450, 250}, {500, 100}};
    glyph->Contours = {box, triangle};
    glyph->UpdateBounds();
    Manager.Font().Outlines.SetOutline(0, std::move(glyph));
    Manager.Font().Hmtx()->SetLeftSideBearing(0, 150);
    Manager.Font().Hmtx()->SetAdvanceWidth(0, 600);
    Form = new TGlyphEditForm(Manager, 0);
    // Sized so the paint box comes to 400 x 400 pixels beside the rulers, as the fixture's layout
    // states.
    Form->resize(400 + TGlyphRuler::kThickness + 16, 400 + TGlyphRuler::kThickness + 16);
    Form->show();
    QCoreApplication::processEvents();
    // Set after the first show, replacing the auto-fit view; at zoom 0.5 one pixel is two font
    // units.
    Form->SetZoomFactor(0.5);
    Form->CentreOn(250, 200);
    QCoreApplication::processEvents();
  }
  ~TMouseFixture() { delete Form.data(); }

  QWidget* Box() const { return Form->PaintBox(); }
  // Converts font units to paint-box pixels through the window's view, which yields whole pixels.
  QPoint At(double X, double Y) const {
    const TIntPoint p = Form->View().FontToScreen(X, Y);
    return {p.X, p.Y};
  }
  // static_cast checks nothing; it relies on glyph 0 staying simple in every test.
  const TOutlineSimple& Glyph() const {
    return static_cast<const TOutlineSimple&>(*Manager.Font().Outlines.Items(0));
  }
  QImage Grab(const char* Name) { return test::GrabWidget(Box(), QString::fromUtf8(Name)); }
};

TEST(GlyphEditMouse, PointDragCommitsOneLevelAndLeavesNoTrace) {
  TMouseFixture f;
  f.Form->SetEditMode(emPoint);
  const QPoint from = f.At(350, 300), mid = from + QPoint(20, -10), to = from + QPoint(40, -20);
  // The click only selects the corner and commits nothing.
  QTest::mouseClick(f.Box(), Qt::LeftButton, {}, from);  // selects the point
  EXPECT_FALSE(f.Manager.History().CanUndo());
  const QImage before = f.Grab("editmouse_0_before");
  // Two moves after the press bring the window into the points-drag state before the picture is
  // taken.
  QTest::mousePress(f.Box(), Qt::LeftButton, {}, from);
  QTest::mouseMove(f.Box(), mid);
  QTest::mouseMove(f.Box(), to);
  EXPECT_EQ(f.Form->EditState(), EditState::PointsDrag);
  const QImage dragging = f.Grab("editmouse_1_drag_in_progress");
  // The original upper side shows grey behind the moving copy, whose
  // unmoved lower side is drawn over the original in black.
  EXPECT_EQ(dragging.pixelColor(f.At(250, 300)), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(dragging.pixelColor(f.At(250, 100)), QColor(Qt::black));
  QTest::mouseRelease(f.Box(), Qt::LeftButton, {}, to);
  EXPECT_EQ(f.Form->EditState(), EditState::Normal);
  const TTrueTypePoint& p = f.Glyph().Contours[0].Points[2];
  // Traced: 40 px right and 20 px up at zoom 0.5 are 80 and 40 units, so (350, 300) becomes (430,
  // 340).
  EXPECT_DOUBLE_EQ(p.X, 430);  // 40 px at zoom 0.5
  EXPECT_DOUBLE_EQ(p.Y, 340);
  ASSERT_EQ(f.Manager.History().UndoList().size(), 1u);
  EXPECT_EQ(f.Manager.History().UndoCaption(), f.Manager.GlyphUndoName(0, "Move Points"));
  const QImage after = f.Grab("editmouse_2_after_release");
  EXPECT_EQ(after.pixelColor(f.At(250, 100)), QColor(Qt::black));  // the lower side is unchanged
  // After undo the picture must equal the one before the drag, so the drag leaves nothing drawn.
  f.Manager.Undo();
  QCoreApplication::processEvents();
  EXPECT_EQ(f.Grab("editmouse_3_after_undo"), before) << "undo gives back the same picture";
}

TEST(GlyphEditMouse, AnUndoWhileTheButtonIsHeldDropsTheDrag) {
  TMouseFixture f;
  f.Form->SetEditMode(emPoint);
  const QPoint from = f.At(350, 300);
  QTest::mouseClick(f.Box(), Qt::LeftButton, {}, from);
  QTest::mousePress(f.Box(), Qt::LeftButton, {}, from);
  QTest::mouseMove(f.Box(), from + QPoint(20, 0));
  QTest::mouseMove(f.Box(), from + QPoint(40, 0));
  QTest::mouseRelease(f.Box(), Qt::LeftButton, {}, from + QPoint(40, 0));
  ASSERT_EQ(f.Manager.History().UndoList().size(), 1u);
  // The moved point is pressed again and dragged; Ctrl+Z (from the frame)
  // undoes the first move under the held button.
  const QPoint moved = from + QPoint(40, 0);
  QTest::mousePress(f.Box(), Qt::LeftButton, {}, moved);
  QTest::mouseMove(f.Box(), moved + QPoint(0, 20));
  QTest::mouseMove(f.Box(), moved + QPoint(0, 40));
  ASSERT_EQ(f.Form->EditState(), EditState::PointsDrag);
  // Undo during the held drag ends it: the state goes back to Normal, the later release neither
  // moves the point nor adds a level, the first move sits in the redo list and the corner is back
  // at (350, 300).
  f.Manager.Undo();
  QCoreApplication::processEvents();
  EXPECT_EQ(f.Form->EditState(), EditState::Normal);
  QTest::mouseRelease(f.Box(), Qt::LeftButton, {}, moved + QPoint(0, 40));
  EXPECT_FALSE(f.Manager.History().CanUndo());
  EXPECT_EQ(f.Manager.History().RedoList().size(), 1u) << "the undone move can still be redone";
  const TTrueTypePoint& p = f.Glyph().Contours[0].Points[2];
  EXPECT_DOUBLE_EQ(p.X, 350);
  EXPECT_DOUBLE_EQ(p.Y, 300);
}

TEST(GlyphEditMouse, RubberBandOverlayIsGoneAfterRelease) {
  TMouseFixture f;
  const QImage before = f.Grab("editmouse_band_0");
  const QPoint a = f.At(50, 380), b = f.At(120, 350);  // empty space above the left
  // Pressing where no point or contour lies starts a rubber band, which changes the picture while
  // held and leaves no trace and no undo level after release.
  QTest::mousePress(f.Box(), Qt::LeftButton, {}, a);
  QTest::mouseMove(f.Box(), (a + b) / 2);
  QTest::mouseMove(f.Box(), b);
  ASSERT_EQ(f.Form->EditState(), EditState::RubberBand);
  const QImage band = f.Grab("editmouse_band_1_in_progress");
  EXPECT_NE(band, before);
  QTest::mouseRelease(f.Box(), Qt::LeftButton, {}, b);
  EXPECT_EQ(f.Grab("editmouse_band_2_released"), before);
  EXPECT_FALSE(f.Manager.History().CanUndo());
}

TEST(GlyphEditMouse, DoubleClickTogglesModeAndStillPresses) {
  TMouseFixture f;
  ASSERT_EQ(f.Form->EditMode(), emContour);
  const QPoint corner = f.At(150, 300);
  int changes = 0;
  QObject::connect(f.Form, &TGlyphEditForm::stateChanged, [&] { ++changes; });
  // What the platform sends for a double click: press, release, double click, release.
  QTest::mouseClick(f.Box(), Qt::LeftButton, {}, corner);
  QTest::mouseDClick(f.Box(), Qt::LeftButton, {}, corner);
  QTest::mouseRelease(f.Box(), Qt::LeftButton, {}, corner);
  EXPECT_EQ(f.Form->EditMode(), emPoint);
  TPointSelection points;
  f.Manager.EditWindows().GetPoints(f.Form.data(), 0, points);
  ASSERT_EQ(points.Count(), 1) << "the second press selected the point under the mouse";
  EXPECT_EQ(points.Items(0), (TPointSelectionItem{0, 1}));
  EXPECT_GT(changes, 0);
  // And back again.
  QTest::mouseClick(f.Box(), Qt::LeftButton, {}, corner);
  QTest::mouseDClick(f.Box(), Qt::LeftButton, {}, corner);
  QTest::mouseRelease(f.Box(), Qt::LeftButton, {}, corner);
  EXPECT_EQ(f.Form->EditMode(), emContour);
  EXPECT_FALSE(f.Manager.History().CanUndo());
}

TEST(GlyphEditMouse, NewContourWindowFollowsTheStateAndApplies) {
  TMouseFixture f;
  int measureUpdates = 0, resets = 0;
  QObject::connect(f.Form, &TGlyphEditForm::updateMeasureWindow, [&] { ++measureUpdates; });
  QObject::connect(f.Form, &TGlyphEditForm::resetDrawingTools, [&] { ++resets; });
  // Starting a new contour shows its tool window; three clicks add three points, a move without
  // buttons only updates the pending position, and Apply commits a third contour as one level,
  // hides the window and resets the tools.
  f.Form->StartNewContour();
  ASSERT_EQ(f.Form->EditState(), EditState::NewContour);
  TNewContourWindow* w = f.Form->NewContourWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "New Contour");
  for (auto [x, y] : {std::pair{0, 400}, {100, 400}, {50, 480}}) QTest::mouseClick(f.Box(), Qt::LeftButton, {}, f.At(x, y));
  // A move without a button, as the platform sends it.
  QMouseEvent hover(QEvent::MouseMove, QPointF(f.At(-60, 460)), QPointF(f.Box()->mapToGlobal(f.At(-60, 460))),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f.Box(), &hover);
  EXPECT_DOUBLE_EQ(f.Form->Interaction().NewContourPosition().X, -60);
  f.Grab("editmouse_newcontour_entering");
  EXPECT_EQ(f.Form->Interaction().NewContour().Count(), 3u);
  QTest::mouseClick(w->ApplyButton(), Qt::LeftButton);
  EXPECT_EQ(f.Form->EditState(), EditState::Normal);
  EXPECT_FALSE(w->isVisible());
  ASSERT_EQ(f.Glyph().Contours.size(), 3u);
  EXPECT_EQ(f.Manager.History().UndoCaption(), f.Manager.GlyphUndoName(0, "New Contour"));
  EXPECT_GT(measureUpdates, 0);
  EXPECT_GT(resets, 0);
  f.Grab("editmouse_newcontour_applied");
}

TEST(GlyphEditMouse, ToolsSetTheirCursorAndMeasuringReportsToTheWindow) {
  TMouseFixture f;
  // The Measure tool arms a ready state; a press and move measure from (0, 0) to (0, -100) under
  // the program's bitmap cursor, the release re-arms it with a length of 100, and choosing
  // Selection returns to Normal.
  f.Form->SetTool(TGlyphEditForm::TTool::Measure);
  EXPECT_EQ(f.Form->EditState(), EditState::MeasureArmed);
  EXPECT_TRUE(f.Form->IsReadyState());
  QTest::mousePress(f.Box(), Qt::LeftButton, {}, f.At(0, 0));
  QTest::mouseMove(f.Box(), f.At(0, -100));
  EXPECT_TRUE(f.Form->IsMeasuring());
  EXPECT_EQ(f.Form->MeasureEnd().Y, -100);
  EXPECT_EQ(f.Box()->cursor().shape(), Qt::BitmapCursor);  // the program's own image
  QTest::mouseRelease(f.Box(), Qt::LeftButton, {}, f.At(0, -100));
  EXPECT_EQ(f.Form->EditState(), EditState::MeasureArmed);
  EXPECT_DOUBLE_EQ(f.Form->MeasureLength(), 100);
  f.Form->SetTool(TGlyphEditForm::TTool::Selection);
  EXPECT_EQ(f.Form->EditState(), EditState::Normal);
}

}  // namespace
