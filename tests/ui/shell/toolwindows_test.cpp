// The frame's Drawing and Glyph toolbars and its tool windows with a real
// font: the Transform window follows the active glyph editor and applies with
// Enter, the tool buttons arm the editor's tools, the Background Image and
// Measure windows, and a picture of it all.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "glyphedit/backgroundwindow.h"
#include "glyphedit/glypheditform.h"
#include "glyphedit/measurewindow.h"
#include "glyphedit/newcontourwindow.h"
#include "glyphedit/transformwindow.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/screenshot.h"
#include "tools/previewwindow.h"

namespace tsy {
namespace {

// The paint-box pixel of a font point; at the zoom MeasureFromTo sets, every
// pixel is a quarter unit, so the point comes back exactly.
QPoint Pixel(TGlyphEditForm* E, TRealPoint P) {
  const TIntPoint p = E->View().FontToScreen(P.X, P.Y);
  return {p.X, p.Y};
}

// Measures with the armed tool from A to B, leaving the button down.
void MeasureFromTo(TGlyphEditForm* E, TRealPoint A, TRealPoint B) {
  E->SetZoomFactor(4);
  E->CentreOn((A.X + B.X) / 2, (A.Y + B.Y) / 2);
  QTest::mousePress(E->PaintBox(), Qt::LeftButton, {}, Pixel(E, A));
  QTest::mouseMove(E->PaintBox(), Pixel(E, B));
}

using A = TMainFormTSY4::TDrawingAction;
const int kOther = 0;  // another party that changes the shared selection

class FrameToolWindows : public ::testing::Test {
protected:
  void SetUp() override {
    Previous = TTsyApplication::SetErrorDisplay([this](const QString& M) { Errors.append(M); });
    TRegistrySettings& s = TRegistrySettings::Instance();
    s.SetShowToolbarWindowTransformation(true);
    s.SetShowToolbarWindowBackground(true);
    s.SetValueHexadecimal(false);
    s.SetAutoFitGlyphInWindow(true);
    Frame = std::make_unique<TMainFormTSY4>();
    Frame->resize(1100, 760);
    Frame->show();
    ASSERT_TRUE(Frame->OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    Form = Frame->ActiveOverview();
    M = &Form->Manager();
    O = M->Font().Cmap()->UnicodeGlyph('O');
  }
  void TearDown() override {
    Frame.reset();
    TTsyApplication::SetErrorDisplay(Previous);
    TRegistrySettings::Instance().SetShowToolbarWindowTransformation(true);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  }
  TGlyphEditForm* Open(int Glyph) {
    Frame->OpenGlyphEditor(Form, Glyph);
    QCoreApplication::processEvents();
    return Frame->ToolEditor();
  }
  const TOutlineSimple& Simple(int G) {
    return dynamic_cast<const TOutlineSimple&>(*M->Font().Outlines.Items(size_t(G)));
  }
  // Selects contours the way another window of the glyph would: the editor
  // hears of it and the frame follows.
  void SelectContours(int G, std::initializer_list<int> C) {
    for (int c : C) M->EditWindows().SelectContour(&kOther, G, c);
    M->UpdateSelectionFrame(G);
    M->EditWindows().GlyphChanged(G);
  }
  TTransformWindow* Transform() { return Frame->TransformWindow(); }

  std::unique_ptr<TMainFormTSY4> Frame;
  TFontOverviewForm* Form = nullptr;
  TTrueTypeFontManager* M = nullptr;
  int O = 0;
  QStringList Errors;
  TTsyApplication::TErrorDisplay Previous;
};

TEST_F(FrameToolWindows, TransformWindowFollowsTheActiveEditor) {
  EXPECT_FALSE(Transform()->isVisible()) << "no glyph editor yet";
  TGlyphEditForm* e = Open(O);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(Transform()->isVisible());
  EXPECT_TRUE(Frame->BackgroundWindow()->isVisible());
  EXPECT_EQ(Transform()->Editor(), e);

  // Contour mode without a selection: everything disabled and reset.
  Transform()->SizeWidth->SetValue(250);
  Frame->UpdateInterface();
  for (int t = 0; t < kTransformTabCount; ++t) EXPECT_FALSE(Transform()->Page(TTransformTab(t))->isEnabled());
  EXPECT_EQ(Transform()->SizeWidth->ValueDouble(), 100);

  // With contour 0 (the outer ring of "O") the fields show its frame.
  SelectContours(O, {0});
  const TFloatRect r = Simple(O).Contours[0].GetPointBounds();
  EXPECT_TRUE(Transform()->Page(TTransformTab::Position)->isEnabled());
  EXPECT_TRUE(Transform()->Page(TTransformTab::Skew)->isEnabled());
  EXPECT_FALSE(Transform()->OnCurve->isEnabled());
  EXPECT_EQ(Transform()->PositionX->ValueDouble(), RoundHalfUp(r.XMin)) << "left-bottom by default";
  EXPECT_EQ(Transform()->PositionY->ValueDouble(), RoundHalfUp(r.YMin));
  EXPECT_EQ(Transform()->SizeWidth->ValueDouble(), RoundHalfUp(r.XMax) - RoundHalfUp(r.XMin));
  // Another anchor refreshes X and Y at once.
  Transform()->Anchors(TTransformTab::Position)->Group()->button(2)->click();
  EXPECT_EQ(Transform()->PositionX->ValueDouble(), RoundHalfUp(r.XMax));
  EXPECT_EQ(Transform()->PositionY->ValueDouble(), RoundHalfUp(r.YMax));

  // Point mode: only Position and Movement, with the shared values.
  Frame->DrawingAction(A::PointMode)->trigger();
  EXPECT_EQ(e->EditMode(), emPoint);
  EXPECT_FALSE(Transform()->Page(TTransformTab::Position)->isEnabled()) << "no point selected";
  EXPECT_EQ(Transform()->OnCurve->checkState(), Qt::PartiallyChecked);
  const TContour& ring = Simple(O).Contours[0];
  M->EditWindows().SelectPoint(&kOther, O, 0, 0);
  M->EditWindows().GlyphChanged(O);
  EXPECT_TRUE(Transform()->Page(TTransformTab::Position)->isEnabled());
  EXPECT_TRUE(Transform()->Page(TTransformTab::Movement)->isEnabled());
  EXPECT_FALSE(Transform()->Page(TTransformTab::Rotation)->isEnabled());
  EXPECT_TRUE(Transform()->OnCurve->isEnabled());
  EXPECT_EQ(Transform()->PositionX->ValueDouble(), RoundHalfUp(ring.Points[0].X));
  EXPECT_EQ(Transform()->OnCurve->checkState(), ring.Points[0].OnCurve ? Qt::Checked : Qt::Unchecked);

  // A composite glyph: no Transform window, the Background window stays.
  int composite = -1;
  for (size_t g = 0; g < M->Font().GlyphCount() && composite < 0; ++g)
    if (M->Font().Outlines.Items(g)->GetKind() == okComposite) composite = int(g);
  ASSERT_GE(composite, 0);
  Open(composite);
  EXPECT_FALSE(Transform()->isVisible());
  EXPECT_TRUE(Frame->BackgroundWindow()->isVisible());
  EXPECT_FALSE(Frame->DrawingAction(A::ContourMode)->isEnabled());
  EXPECT_FALSE(Frame->DrawingAction(A::ContourMode)->isChecked());

  // The setting hides it; the toolbar menu's item brings it back.
  Frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(e->parentWidget()));
  EXPECT_TRUE(Transform()->isVisible());
  Transform()->close();
  EXPECT_FALSE(TRegistrySettings::Instance().ShowToolbarWindowTransformation());
  Frame->UpdateInterface();
  EXPECT_FALSE(Transform()->isVisible()) << "closed by hand stays closed";
  QAction* item = nullptr;
  for (QAction* a : Frame->findChildren<QAction*>())
    if (a->text() == "&Transformation") item = a;
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(TRegistrySettings::Instance().ShowToolbarWindowTransformation());
  EXPECT_TRUE(Transform()->isVisible());
  EXPECT_TRUE(item->isChecked());
}

TEST_F(FrameToolWindows, EnterInAFieldAppliesItsTab) {
  TGlyphEditForm* e = Open(O);
  ASSERT_NE(e, nullptr);
  SelectContours(O, {1});
  const TFloatRect before = Simple(O).Contours[1].GetPointBounds();
  const TFloatRect outer = Simple(O).Contours[0].GetPointBounds();

  Transform()->Tabs()->setCurrentIndex(int(TTransformTab::Movement));
  Transform()->MoveX->setText("10");
  Transform()->MoveY->setText("-20");
  QTest::keyClick(Transform()->MoveY, Qt::Key_Return);
  EXPECT_EQ(M->History().UndoCaption(), M->GlyphUndoName(O, "Move Contours"));
  TFloatRect after = Simple(O).Contours[1].GetPointBounds();
  EXPECT_DOUBLE_EQ(after.XMin, before.XMin + 10);
  EXPECT_DOUBLE_EQ(after.YMax, before.YMax - 20);
  EXPECT_EQ(Simple(O).Contours[0].GetPointBounds(), outer) << "only the selected contour moves";

  // Position: anchor 6 (the default) to (0, 0).
  Transform()->PositionX->setText("0");
  Transform()->PositionY->setText("0");
  QTest::keyClick(Transform()->PositionX, Qt::Key_Return);
  after = Simple(O).Contours[1].GetPointBounds();
  EXPECT_NEAR(after.XMin, 0, 1e-9);
  EXPECT_NEAR(after.YMin, 0, 1e-9);
  EXPECT_EQ(Transform()->PositionX->ValueDouble(), 0) << "the fields show the new frame";

  // Mirror with neither box ticked does nothing; the Apply button of Size
  // with a typed size does its job.
  const size_t levels = M->History().UndoList().size();
  Transform()->ApplyButton(TTransformTab::Mirror)->click();
  EXPECT_EQ(M->History().UndoList().size(), levels);
  Transform()->SizeWidth->setText("300");
  Transform()->SizeHeight->setText("200");
  Transform()->ApplyButton(TTransformTab::Size)->click();
  after = Simple(O).Contours[1].GetPointBounds();
  EXPECT_NEAR(after.XMax - after.XMin, 300, 1e-6);
  EXPECT_NEAR(after.YMax - after.YMin, 200, 1e-6);
  EXPECT_EQ(M->History().UndoCaption(), M->GlyphUndoName(O, "Stretch Contours"));
}

TEST_F(FrameToolWindows, DrawingToolbarArmsTheEditorsTools) {
  TGlyphEditForm* e = Open(O);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(Frame->DrawingAction(A::Selection)->isChecked());
  EXPECT_TRUE(Frame->DrawingAction(A::ContourMode)->isChecked());

  Frame->DrawingAction(A::ZoomIn)->trigger();
  EXPECT_EQ(e->EditState(), 2);
  const double zoom = e->ZoomFactor();
  Frame->DrawingAction(A::ZoomIn)->trigger();
  EXPECT_DOUBLE_EQ(e->ZoomFactor(), zoom * 1.25) << "the armed zoom-in tool zooms at once";
  EXPECT_TRUE(Frame->DrawingAction(A::ZoomIn)->isChecked());
  EXPECT_EQ(Frame->ZoomField()->text(), QString::number(zoom * 125, 'f', 2));
  Frame->DrawingAction(A::ZoomOut)->trigger();
  EXPECT_DOUBLE_EQ(e->ZoomFactor(), zoom * 1.25) << "switching direction only arms";

  Frame->DrawingAction(A::Freehand)->trigger();
  EXPECT_EQ(e->EditState(), 33);
  EXPECT_FALSE(Frame->DrawingAction(A::ZoomOut)->isChecked());
  Frame->DrawingAction(A::Freehand)->trigger();  // raised again
  EXPECT_EQ(e->EditState(), 0);
  EXPECT_TRUE(Frame->DrawingAction(A::Selection)->isChecked());

  // Measuring: the window shows while the tool is armed and shows the line
  // the editor reports while it measures.
  Frame->DrawingAction(A::Measure)->trigger();
  EXPECT_EQ(e->EditState(), 35);
  EXPECT_TRUE(Frame->MeasureWindow()->isVisible());
  // Using a tool window of the frame is no deactivation of the editor.
  QApplication::setActiveWindow(Frame->MeasureWindow());
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), Frame->MeasureWindow());
  EXPECT_EQ(e->EditState(), 35);
  QApplication::setActiveWindow(Frame.get());
  MeasureFromTo(e, {10, 20}, {13, 24});
  EXPECT_EQ(e->EditState(), 36);
  EXPECT_EQ(Frame->MeasureWindow()->StartText->text(), "(10, 20)");
  EXPECT_EQ(Frame->MeasureWindow()->DifferenceText->text(), "(3, 4)");
  EXPECT_EQ(Frame->MeasureWindow()->DistanceText->text(), "5.00");
  EXPECT_EQ(Frame->MeasureWindow()->AngleText->text(), "53.13");
  QTest::mouseRelease(e->PaintBox(), Qt::LeftButton, {}, Pixel(e, {13, 24}));
  EXPECT_EQ(e->EditState(), 35);
  EXPECT_TRUE(Frame->MeasureWindow()->isVisible()) << "armed again: unchanged";
  Frame->MeasureWindow()->close();
  EXPECT_EQ(e->EditState(), 0) << "closing the window ends measuring";
  EXPECT_TRUE(Frame->DrawingAction(A::Selection)->isChecked());
  Frame->DrawingAction(A::Measure)->trigger();
  EXPECT_TRUE(Frame->MeasureWindow()->isVisible());
  Frame->DrawingAction(A::Selection)->trigger();
  EXPECT_EQ(e->EditState(), 0);
  EXPECT_FALSE(Frame->MeasureWindow()->isVisible());

  // View ▸ Mode sets the mode and, when it opens, checks the current one.
  QMenu* modeMenu = nullptr;
  for (QMenu* menu : Frame->findChildren<QMenu*>())
    if (menu->title() == "&Mode") modeMenu = menu;
  ASSERT_NE(modeMenu, nullptr);
  modeMenu->actions().at(1)->trigger();  // "&Point"
  EXPECT_EQ(e->EditMode(), emPoint);
  EXPECT_TRUE(Frame->DrawingAction(A::PointMode)->isChecked());
  e->SetEditMode(emContour);
  emit modeMenu->aboutToShow();
  EXPECT_TRUE(modeMenu->actions().at(0)->isChecked());
  EXPECT_FALSE(modeMenu->actions().at(1)->isChecked());

  // "Insert Contour" enters and leaves the new-contour state.
  Frame->DrawingAction(A::InsertContour)->trigger();
  EXPECT_EQ(e->EditState(), 18);
  Frame->DrawingAction(A::InsertContour)->trigger();
  EXPECT_EQ(e->EditState(), 0);

  // Glyph navigation.
  Frame->DrawingAction(A::NextGlyph)->trigger();
  EXPECT_EQ(e->Glyph(), O + 1);
  Frame->DrawingAction(A::PreviousGlyph)->trigger();
  EXPECT_EQ(e->Glyph(), O);
  e->SwitchToGlyph(0);
  EXPECT_FALSE(Frame->DrawingAction(A::PreviousGlyph)->isEnabled());
  EXPECT_TRUE(Frame->DrawingAction(A::NextGlyph)->isEnabled());
  e->SwitchToGlyph(int(M->Font().GlyphCount()) - 1);
  EXPECT_FALSE(Frame->DrawingAction(A::NextGlyph)->isEnabled());
  e->SwitchToGlyph(O);

  // The Glyph toolbar's transforms need selected contours.
  EXPECT_FALSE(Frame->DrawingAction(A::Mirror)->isEnabled());
  SelectContours(O, {0, 1});
  EXPECT_TRUE(Frame->DrawingAction(A::Mirror)->isEnabled());
  EXPECT_TRUE(Frame->DrawingAction(A::ZoomToSelected)->isEnabled());
  const TTrueTypePoint first = Simple(O).Contours[0].Points[0];
  const TFloatRect frame = M->EditWindows().GetSelectionFrame(nullptr, O);
  Frame->DrawingAction(A::RotateLeft)->trigger();
  EXPECT_EQ(M->History().UndoCaption(), M->GlyphUndoName(O, "Rotate Contours"));
  const double cx = (frame.XMin + frame.XMax) / 2, cy = (frame.YMin + frame.YMax) / 2;
  EXPECT_NEAR(Simple(O).Contours[0].Points[0].X, cx - (first.Y - cy), 1e-9);
  EXPECT_NEAR(Simple(O).Contours[0].Points[0].Y, cy + (first.X - cx), 1e-9);

  // Leaving no editor disables the tools.
  Frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Form->parentWidget()));
  EXPECT_FALSE(Frame->DrawingAction(A::ZoomIn)->isEnabled());
  EXPECT_TRUE(Frame->ZoomField()->text().isEmpty());
  EXPECT_FALSE(Transform()->isVisible());
}

TEST_F(FrameToolWindows, AnotherEditorOrADialogTakingOverEndsTheEditorsWork) {
  TGlyphEditForm* first = Open(O);
  first->StartNewContour();
  ASSERT_EQ(first->EditState(), EditState::NewContour);
  ASSERT_TRUE(first->NewContourWindow()->isVisible());
  // Holding H hides the aids; its release will reach another window.
  QTest::keyPress(first, Qt::Key_H);
  ASSERT_TRUE(first->HideAids());
  TGlyphEditForm* second = Open(O + 1);
  ASSERT_NE(first, second);
  EXPECT_EQ(first->EditState(), EditState::Normal) << "the new contour of the first editor ends";
  EXPECT_FALSE(first->NewContourWindow()->isVisible());
  EXPECT_FALSE(first->HideAids());
  // A message box of the frame is no tool window of the editor: it ends an
  // armed tool like any other window taking the activation.
  second->SetTool(TGlyphEditForm::TTool::Measure);
  ASSERT_EQ(second->EditState(), EditState::MeasureArmed);
  QApplication::setActiveWindow(Frame.get());
  QMessageBox box(QMessageBox::Information, QStringLiteral("Tessary"), QStringLiteral("Note"), QMessageBox::Ok,
                  Frame.get());
  box.show();
  QApplication::setActiveWindow(&box);
  QCoreApplication::processEvents();
  EXPECT_EQ(second->EditState(), EditState::Normal);
}

TEST_F(FrameToolWindows, ZoomFieldAndBackgroundWindow) {
  TGlyphEditForm* e = Open(O);
  ASSERT_NE(e, nullptr);
  QLineEdit* zoom = Frame->ZoomField();
  zoom->setFocus();
  zoom->setText("250");
  QTest::keyClick(zoom, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(e->ZoomFactor(), 2.5);
  zoom->setText("abc");
  QTest::keyClick(zoom, Qt::Key_Return);
  EXPECT_EQ(zoom->text(), "250.00") << "an unreadable value goes back to the last one";
  EXPECT_DOUBLE_EQ(e->ZoomFactor(), 2.5);

  TBackgroundWindow* b = Frame->BackgroundWindow();
  b->PositionX->setText("120");
  b->PositionY->setText("-30");
  b->Scale->setText("50");
  EXPECT_EQ(e->BackgroundImageX(), 120);
  EXPECT_EQ(e->BackgroundImageY(), -30);
  EXPECT_DOUBLE_EQ(e->BackgroundImageScale(), 0.5);

  QTemporaryDir dir;
  const QString file = dir.filePath("picture.png");
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::yellow);
  ASSERT_TRUE(picture.save(file));
  const auto previous = TBackgroundWindow::SetFileQuestion([file](QWidget*) { return file; });
  b->Load->click();
  TBackgroundWindow::SetFileQuestion(previous);
  EXPECT_EQ(e->BackgroundImageFile(), file);
  EXPECT_TRUE(e->BackgroundImageVisible());
  EXPECT_TRUE(b->Visible->isChecked());
  b->Visible->click();
  EXPECT_FALSE(e->BackgroundImageVisible());

  // The fields show the values of whichever editor is active.
  TGlyphEditForm* other = Open(O + 1);
  EXPECT_EQ(b->Editor(), other);
  EXPECT_EQ(b->PositionX->ValueDouble(), 0);
  EXPECT_EQ(b->Scale->ValueDouble(), 100);
}

// The Preview opens beside the frame the first time, not in the screen's
// corner over the menu bar, and where the user left it in the next run.
TEST_F(FrameToolWindows, ThePreviewOpensBesideTheFrameAndWhereItWasLeft) {
  TRegistrySettings& s = TRegistrySettings::Instance();
  s.TryWriteString(TMainFormTSY4::LayoutKeyForTests(), "Place ToolbarWindowPreview", "");
  s.SetShowToolbarWindowPreview(false);
  Frame.reset();
  Frame = std::make_unique<TMainFormTSY4>();
  Frame->setGeometry(200, 150, 900, 600);
  Frame->show();
  ASSERT_TRUE(Frame->OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  s.SetShowToolbarWindowPreview(true);
  Frame->UpdateInterface();
  TPreviewWindow* preview = Frame->PreviewWindow();
  ASSERT_TRUE(preview->isVisible());
  const QRect frame = Frame->frameGeometry();
  EXPECT_GT(preview->frameGeometry().top(), frame.top() + 40) << "below the menu bar";
  EXPECT_GT(preview->frameGeometry().right(), frame.center().x()) << "at the frame's right";
  EXPECT_LE(preview->frameGeometry().bottom(), frame.bottom()) << "whole within the frame's height";
  EXPECT_GE(preview->height(), 150) << "its own size, the drawing area included";
  preview->move(frame.left() + 30, frame.top() + 300);
  preview->resize(500, 180);
  const QPoint left = preview->pos();
  Frame.reset();

  Frame = std::make_unique<TMainFormTSY4>();
  Frame->setGeometry(200, 150, 900, 600);
  Frame->show();
  ASSERT_TRUE(Frame->OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  Frame->UpdateInterface();
  preview = Frame->PreviewWindow();
  ASSERT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->pos(), left);
  EXPECT_EQ(preview->size(), QSize(500, 180));
  Form = Frame->ActiveOverview();
  s.SetShowToolbarWindowPreview(false);
}

TEST_F(FrameToolWindows, Screenshot) {
  TGlyphEditForm* e = Open(O);
  ASSERT_NE(e, nullptr);
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(e->parentWidget());
  // The editor opened maximized like the overview before it; shown normal
  // it has a title bar of its own.
  EXPECT_TRUE(sub->isMaximized());
  sub->showNormal();
  sub->resize(560, 560);
  sub->move(10, 10);
  SelectContours(O, {0});
  Frame->DrawingAction(A::Measure)->trigger();
  MeasureFromTo(e, {100, 0}, {600, 700});
  QCoreApplication::processEvents();
  // The editor's title bar stands above its rulers, not under them.
  EXPECT_GT(e->geometry().top(), 10);
  test::GrabWidget(sub, QStringLiteral("mainform_editor_subwindow"));
  // The floating windows are windows of their own: the picture puts them
  // where they stand over the frame.
  QImage image = Frame->grab().toImage();
  QPainter painter(&image);
  for (QWidget* w : std::initializer_list<QWidget*>{Transform(), Frame->BackgroundWindow(), Frame->MeasureWindow()}) {
    ASSERT_TRUE(w->isVisible());
    // Their title bars belong to the window system; a strip stands in.
    const QPoint at = w->geometry().topLeft() - Frame->geometry().topLeft();
    const QRect title(at - QPoint(0, 20), QSize(w->width(), 20));
    painter.fillRect(title, QColor(0x40, 0x60, 0x90));
    painter.setPen(Qt::white);
    painter.drawText(title.adjusted(6, 0, 0, 0), Qt::AlignVCenter, w->windowTitle());
    painter.drawImage(at, w->grab().toImage());
    painter.setPen(Qt::darkGray);
    painter.drawRect(QRect(title.topLeft(), QSize(w->width(), w->height() + 20)).adjusted(0, 0, -1, -1));
  }
  painter.end();
  const QString folder = test::ScreenshotDirectory();
  if (!folder.isEmpty()) image.save(folder + "/mainform_toolwindows.png", "PNG");
  EXPECT_FALSE(image.isNull());
}

}  // namespace
}  // namespace tsy

namespace tsy {
namespace {

// Each Grid toolbar button writes its setting and the editor paints the
// change at once; without a glyph editor the buttons are disabled. The
// View menu carries five of them under their own captions.
TEST_F(FrameToolWindows, GridToolbarTogglesItsSettingsAndTheEditorRepaints) {
  QToolBar* bar = Frame->GridToolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "ToolbarGrid");
  const QList<QAction*>& toggles = Frame->GridToggles();
  ASSERT_EQ(toggles.size(), 9);
  for (QAction* a : toggles) EXPECT_FALSE(a->isEnabled()) << a->toolTip().toStdString() << ": no editor yet";

  TGlyphEditForm* e = Open(O);
  ASSERT_NE(e, nullptr);
  // Points and their connections show in point mode.
  Frame->DrawingAction(A::PointMode)->trigger();
  Frame->UpdateInterface();
  // The status bar: "Editing glyph", and the editor's own text in panel 1.
  EXPECT_EQ(Frame->StatusPanel(2)->text(), "Editing glyph");
  e->SelectAll();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Frame->StatusPanel(1)->text().isEmpty());
  TRegistrySettings& s = TRegistrySettings::Instance();
  struct TCase {
    int Index;
    const char* Hint;
    bool (TRegistrySettings::*Get)();
    bool Visible;  // whether the picture changes with it (snaps and locks change no pixel)
  };
  const TCase cases[] = {
      {0, "Show bearings", &TRegistrySettings::ShowBearings, true},
      {1, "Show grid", &TRegistrySettings::ShowGrid, true},
      {2, "Snap to grid", &TRegistrySettings::SnapToGrid, false},
      {3, "Snap to guidelines", &TRegistrySettings::SnapToUserDefinedGuidelines, false},
      {5, "Lock guidelines", &TRegistrySettings::LockUserDefinedGuidelines, false},
      {6, "Show connection lines between points", &TRegistrySettings::ShowConnectionsBetweenPoints, true},
      {7, "Fill outlines", &TRegistrySettings::FilledOutline, true},
  };
  for (const TCase& c : cases) {
    QAction* a = toggles[c.Index];
    EXPECT_EQ(a->toolTip(), c.Hint);
    EXPECT_TRUE(a->isEnabled()) << c.Hint;
    const bool before = (s.*c.Get)();
    EXPECT_EQ(a->isChecked(), before) << c.Hint;
    QCoreApplication::processEvents();
    const QImage was = e->PaintBox()->grab().toImage();
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ((s.*c.Get)(), !before) << c.Hint;
    EXPECT_EQ(a->isChecked(), !before) << c.Hint;
    if (c.Visible) EXPECT_NE(e->PaintBox()->grab().toImage(), was) << c.Hint << " did not repaint";
    a->trigger();
    EXPECT_EQ((s.*c.Get)(), before) << c.Hint;
  }

  QMenu* view = nullptr;
  for (QAction* m : Frame->menuBar()->actions())
    if (m->text() == "&View") view = m->menu();
  ASSERT_NE(view, nullptr);
  QStringList captions;
  for (QAction* a : view->actions())
    if (toggles.contains(a)) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"&Grid", "G&uidelines", "Sn&ap to Grid", "S&nap to Guidelines", "&Lock Guidelines"}));
}

}  // namespace
}  // namespace tsy
