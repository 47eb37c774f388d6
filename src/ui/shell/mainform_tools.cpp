// The frame's drawing side: the Drawing toolbar (tools, edit mode, zoom and
// glyph navigation), the Glyph toolbar's transforms and "Insert Contour",
// the View menu's "Mode" submenu, and the Transform, Background Image and
// Measure tool windows, all acting on the active glyph editor.
#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <functional>

#include "document/fontmanager.h"
#include "glyphedit/backgroundwindow.h"
#include "glyphedit/glypheditform.h"
#include "glyphedit/measurewindow.h"
#include "glyphedit/transformwindow.h"
#include "glyphview/transformpanel.h"
#include "tools/previewwindow.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "shell/mainformtsy4.h"
#include "shell/toolicons.h"
#include "application/tsyapplication.h"

namespace tsy {

namespace {

// The zoom field of the Drawing toolbar: a percentage. The last valid value
// is remembered; a text that is not a number goes back to it on Enter and
// when the field is left.
class TZoomField : public QLineEdit {
public:
  // The field is capped at 80 pixels so it stays a small box among the toolbar buttons.
  explicit TZoomField(QWidget* Parent) : QLineEdit(Parent) {
    setObjectName(QStringLiteral("ZoomField"));
    setToolTip(QStringLiteral("Current zooming factor in percentage"));
    setStatusTip(toolTip());
    setMaximumWidth(80);
  }
  // Called with the accepted percentage after Enter, for example 150 for 150%. The owner turns it
  // into a factor.
  std::function<void(double Percent)> OnZoom;
  double Remembered() const { return FRemembered; }

protected:
  // Entering the field records the shown number as the fallback. A non-number or infinite text
  // records 10 instead.
  void focusInEvent(QFocusEvent* Event) override {
    bool ok = false;
    const double v = text().toDouble(&ok);
    FRemembered = ok && std::isfinite(v) ? v : 10;
    QLineEdit::focusInEvent(Event);
  }
  // Leaving the field validates it, so a bad entry is replaced by the remembered value even
  // without Enter.
  void focusOutEvent(QFocusEvent* Event) override {
    Remember();
    QLineEdit::focusOutEvent(Event);
  }
  void keyPressEvent(QKeyEvent* Event) override {
    // Every key but Return and Enter edits the text as usual.
    if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter) {
      QLineEdit::keyPressEvent(Event);
      return;
    }
    // Enter is consumed here, so it never reaches the toolbar or the frame.
    Event->accept();
    // An invalid entry is reset to the remembered value, and the field keeps the focus without
    // zooming.
    if (!Remember()) return;
    // Moving the focus to the toolbar fires focusOutEvent, which validates the same text again and
    // keeps the same value.
    if (parentWidget()) parentWidget()->setFocus();
    if (OnZoom) OnZoom(FRemembered);
  }

private:
  // Accepts only a finite number above zero. For example, "0" or "-5" or "abc" are refused while
  // "12.5" is kept.
  bool Remember() {
    bool ok = false;
    const double v = text().toDouble(&ok);
    if (ok && std::isfinite(v) && v > 0) {
      FRemembered = v;
      return true;
    }
    // Refused text is replaced by the remembered value with two decimals: 10 shows as "10.00".
    setText(QString::number(FRemembered, 'f', 2));
    return false;
  }
  // The fallback before the field has ever been entered.
  double FRemembered = 10;
};

}  // namespace

// Holds every widget and action of the drawing side, owned by the frame as a QObject child. The
// frame reaches it through FTools, which stays null until CreateDrawingTools runs.
class TDrawingTools : public QObject {
public:
  using A = TMainFormTSY4::TDrawingAction;
  explicit TDrawingTools(QObject* Parent) : QObject(Parent) {}
  // One slot per TDrawingAction value, indexed by the enum's integer value. Slots start null and
  // are filled from the buttons table in CreateDrawingTools.
  QAction* Actions[int(A::Count)] = {};
  // Does no range check. DrawingAction is the checked way in from outside.
  QAction* Get(A Action) const { return Actions[int(Action)]; }
  // The exclusive group of the five tool buttons, from Zoom in to Selection.
  QActionGroup* Tools = nullptr;
  // The group of the two edit-mode buttons.
  QActionGroup* Modes = nullptr;
  QToolBar* Drawing = nullptr;
  QToolBar* Glyph = nullptr;
  TZoomField* Zoom = nullptr;
  // The View ▸ Mode items. They mirror the mode buttons but are checked only when the menu opens.
  QAction *ModeContour = nullptr, *ModePoint = nullptr;
  // The View ▸ Toolbars toggles for the Transform and Background windows. They follow settings,
  // not the windows' visibility.
  QAction *ShowTransform = nullptr, *ShowBackground = nullptr;
  TTransformWindow* Transform = nullptr;
  TBackgroundWindow* Background = nullptr;
  TMeasureWindow* Measure = nullptr;
  // The zoom tool's direction while it is armed.
  bool ZoomingIn = true;
  // Where each floating window stood when it was made: a window still there
  // when it is first shown had no saved place and goes beside the frame.
  QHash<QWidget*, QRect> Unplaced;
};

// Must run once, before anything calls UpdateDrawingTools or the other members that dereference
// FTools.
void TMainFormTSY4::CreateDrawingTools(QMenu* View, QMenu* Toolbars) {
  FTools = new TDrawingTools(this);
  TDrawingTools& t = *FTools;
  using A = TDrawingAction;
  // One row of the buttons table: the action slot to fill, its text (also its tool tip and status
  // tip), its icon, and whether it stays pressed.
  struct TButton {
    A Action;
    const char* Text;
    TToolIcon Icon;
    bool Checkable;
  };
  const TButton buttons[] = {
      {A::ZoomIn, "Zoom in", TToolIcon::ZoomIn, true},
      {A::ZoomOut, "Zoom out", TToolIcon::ZoomOut, true},
      {A::Freehand, "Freehand selection", TToolIcon::Freehand, true},
      {A::Measure, "Measure length and angle", TToolIcon::Measure, true},
      {A::Selection, "Selection", TToolIcon::Selection, true},
      {A::ContourMode, "Contour mode", TToolIcon::ContourMode, true},
      {A::PointMode, "Point mode", TToolIcon::PointMode, true},
      {A::FitOnScreen, "Fit on screen", TToolIcon::FitOnScreen, false},
      {A::ZoomToSelected, "Zoom to selected", TToolIcon::ZoomToSelected, false},
      {A::PreviousGlyph, "Previous glyph", TToolIcon::PreviousGlyph, false},
      {A::NextGlyph, "Next glyph", TToolIcon::NextGlyph, false},
      {A::Mirror, "Mirror", TToolIcon::Mirror, false},
      {A::Flip, "Flip", TToolIcon::Flip, false},
      {A::RotateLeft, "Rotate to the left", TToolIcon::RotateLeft, false},
      {A::RotateRight, "Rotate to the right", TToolIcon::RotateRight, false},
      {A::InsertContour, "Insert Contour", TToolIcon::InsertContour, true},
  };
  // Each action passes its new checked state to DrawingToolTriggered. Guarded wraps each call at
  // trigger time, so the checked flag reaches it.
  for (const TButton& s : buttons) {
    auto* action = new QAction(ToolIcon(s.Icon), QString::fromLatin1(s.Text), this);
    action->setToolTip(action->text());
    action->setStatusTip(action->text());
    action->setCheckable(s.Checkable);
    const A which = s.Action;
    connect(action, &QAction::triggered, this,
            [this, which](bool Checked) { Guarded([=, this] { DrawingToolTriggered(which, Checked); })(); });
    t.Actions[int(s.Action)] = action;
  }
  // At most one tool is pressed; a pressed tool can be raised again.
  t.Tools = new QActionGroup(this);
  // With ExclusiveOptional, clicking the pressed tool raises it and triggers it with Checked
  // false. DrawingToolTriggered then decides what becomes pressed.
  t.Tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (A a : {A::ZoomIn, A::ZoomOut, A::Freehand, A::Measure, A::Selection}) t.Tools->addAction(t.Get(a));
  // Selection starts pressed, before any editor exists.
  t.Get(A::Selection)->setChecked(true);
  t.Modes = new QActionGroup(this);
  // The two modes may both be raised, which UpdateDrawingTools uses for composite glyphs.
  t.Modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  t.Modes->addAction(t.Get(A::ContourMode));
  t.Modes->addAction(t.Get(A::PointMode));

  t.Drawing = new QToolBar(QStringLiteral("Drawing"), this);
  t.Drawing->setObjectName(QStringLiteral("ToolbarDrawing"));
  for (A a : {A::ZoomIn, A::ZoomOut, A::Freehand, A::Measure, A::Selection}) t.Drawing->addAction(t.Get(a));
  t.Drawing->addSeparator();
  t.Drawing->addAction(t.Get(A::ContourMode));
  t.Drawing->addAction(t.Get(A::PointMode));
  t.Drawing->addSeparator();
  t.Drawing->addAction(t.Get(A::FitOnScreen));
  t.Drawing->addAction(t.Get(A::ZoomToSelected));
  t.Zoom = new TZoomField(t.Drawing);
  // The field speaks in percent and the editor in factors: 150 becomes 1.5. Without a current
  // editor the entry is dropped.
  t.Zoom->OnZoom = [this](double Percent) {
    if (TGlyphEditForm* e = ToolEditor()) e->SetZoomFactor(Percent / 100);
  };
  t.Drawing->addWidget(t.Zoom);
  t.Drawing->addSeparator();
  t.Drawing->addAction(t.Get(A::PreviousGlyph));
  t.Drawing->addAction(t.Get(A::NextGlyph));
  // The Drawing toolbar goes on the top row first. The break below puts the Glyph toolbar on the
  // row under it.
  addToolBar(Qt::TopToolBarArea, t.Drawing);

  t.Glyph = new QToolBar(QStringLiteral("Glyph"), this);
  t.Glyph->setObjectName(QStringLiteral("ToolbarGlyph"));
  for (A a : {A::Mirror, A::Flip, A::RotateLeft, A::RotateRight}) t.Glyph->addAction(t.Get(a));
  t.Glyph->addSeparator();
  t.Glyph->addAction(t.Get(A::InsertContour));
  // The glyph menu's Make Empty and Make Simple actions join this toolbar only if they were made
  // before this call. This also gives them their icons.
  if (FGlyphActions) {
    t.Glyph->addSeparator();
    FGlyphActions->MakeEmpty->setIcon(ToolIcon(TToolIcon::MakeEmpty));
    FGlyphActions->MakeSimple->setIcon(ToolIcon(TToolIcon::MakeSimple));
    t.Glyph->addAction(FGlyphActions->MakeEmpty);
    t.Glyph->addAction(FGlyphActions->MakeSimple);
  }
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, t.Glyph);

  // View ▸ Mode, and Zoom to Selected beside the other zoom items.
  QMenu* mode = new QMenu(QStringLiteral("&Mode"), View);
  t.ModeContour = mode->addAction(QStringLiteral("&Contour"));
  t.ModePoint = mode->addAction(QStringLiteral("&Point"));
  for (QAction* item : {t.ModeContour, t.ModePoint}) item->setCheckable(true);
  // Both menu items pass true as if the matching button were pressed, whatever the item's own
  // checked state.
  connect(t.ModeContour, &QAction::triggered, this,
          Guarded([this] { DrawingToolTriggered(TDrawingAction::ContourMode, true); }));
  connect(t.ModePoint, &QAction::triggered, this,
          Guarded([this] { DrawingToolTriggered(TDrawingAction::PointMode, true); }));
  // The menu items are checked just before the menu opens. With no initialised editor, m falls
  // back to 0.
  connect(mode, &QMenu::aboutToShow, this, [this] {
    TGlyphEditForm* e = ToolEditor();
    const uint8_t m = e && e->IsInitialised() ? e->EditMode() : 0;
    FTools->ModeContour->setChecked(m == emContour);
    FTools->ModePoint->setChecked(m == emPoint);
  });
  // Inserted in the View menu just above the Toolbars submenu.
  View->insertMenu(Toolbars->menuAction(), mode);
  auto* zoomToSelected = new QAction(QStringLiteral("Zoom to &Selected"), this);
  // The menu item just triggers the toolbar action and copies its enabled state.
  // UpdateDrawingTools therefore governs both.
  connect(zoomToSelected, &QAction::triggered, t.Get(A::ZoomToSelected), &QAction::trigger);
  connect(t.Get(A::ZoomToSelected), &QAction::enabledChanged, zoomToSelected, &QAction::setEnabled);
  View->insertAction(Toolbars->menuAction(), zoomToSelected);
  View->insertSeparator(Toolbars->menuAction());

  // The tool windows float beside the frame.
  t.Transform = new TTransformWindow(this);
  // All three are dock widgets, so addDockWidget accepts them. RestoreToolWindowPlace always
  // declines to place them.
  t.Background = new TBackgroundWindow(this);
  t.Measure = new TMeasureWindow(this);
  // Each window is docked on the right, then made floating, hidden and sized to its contents. Its
  // geometry is recorded so the first show can tell whether anything moved it since.
  for (TToolWindow* w : std::initializer_list<TToolWindow*>{t.Transform, t.Background, t.Measure}) {
    addDockWidget(Qt::RightDockWidgetArea, w);
    w->setFloating(true);
    w->hide();
    w->adjustSize();
    t.Unplaced.insert(w, w->geometry());
  }
  // Closing Transform or Background by hand is remembered like the menu
  // toggle; closing Measure ends measuring.
  connect(t.Transform, &TToolWindow::closedByUser, this, [this] {
    // Writing the setting stops the next UpdateDrawingTools from showing the window again.
    TRegistrySettings::Instance().SetShowToolbarWindowTransformation(false);
    UpdateInterface();
  });
  connect(t.Background, &TToolWindow::closedByUser, this, [this] {
    TRegistrySettings::Instance().SetShowToolbarWindowBackground(false);
    UpdateInterface();
  });
  connect(t.Measure, &TToolWindow::closedByUser, this, [this] {
    // A current editor goes back to selection. The Selection button is pressed with or without an
    // editor.
    if (TGlyphEditForm* e = ToolEditor()) e->SetTool(TGlyphEditForm::TTool::Selection);
    ResetDrawingTools();
  });

  // View ▸ Toolbars.
  QAction* drawing = t.Drawing->toggleViewAction();
  drawing->setText(QStringLiteral("&Drawing"));
  Toolbars->addAction(drawing);
  t.ShowTransform = Toolbars->addAction(QStringLiteral("&Transformation"));
  t.ShowBackground = Toolbars->addAction(QStringLiteral("&Background"));
  for (QAction* item : {t.ShowTransform, t.ShowBackground}) item->setCheckable(true);
  // The toggle only writes the setting. The window then appears or hides in UpdateDrawingTools,
  // which shows Transform only for a simple glyph.
  connect(t.ShowTransform, &QAction::triggered, this, [this](bool On) {
    TRegistrySettings::Instance().SetShowToolbarWindowTransformation(On);
    UpdateInterface();
  });
  connect(t.ShowBackground, &QAction::triggered, this, [this](bool On) {
    TRegistrySettings::Instance().SetShowToolbarWindowBackground(On);
    UpdateInterface();
  });
  // The Glyph toolbar's own action comes last in Toolbars, after the two tool-window toggles.
  QAction* glyph = t.Glyph->toggleViewAction();
  glyph->setText(QStringLiteral("&Glyph"));
  Toolbars->addAction(glyph);
}

// Show and hide for the floating tool windows, placing a window on its first show.
void TMainFormTSY4::ShowToolWindow(QWidget* Window, bool Show) {
  // No change leaves the Unplaced entry untouched, so the placing below happens on the first real
  // show.
  if (Window->isVisible() == Show) return;
  if (Show && FTools->Unplaced.contains(Window)) {
    // First shown: beside the frame's right edge, one below the other, unless
    // the saved layout put it somewhere.
    const QRect made = FTools->Unplaced.take(Window);
    // The window is moved only when its geometry still matches the one recorded when it was made
    // and no saved place can be restored.
    if (Window->geometry() == made && !RestoreToolWindowPlace(Window)) {
      // Its own size (the docks were fitted to their contents when made).
      Window->resize(Window->size().expandedTo(Window->minimumSizeHint()));
      // The stack starts 90 pixels below the frame's top. Each window listed before this one adds
      // its frame height plus 12 pixels, whether or not that window is shown. With the frame top
      // at 100 and Transform 200 high, Transform goes to 190 and Background to 402.
      int top = frameGeometry().top() + 90;
      for (QWidget* w : std::initializer_list<QWidget*>{FTools->Transform, FTools->Background, FTools->Measure}) {
        if (w == Window) break;
        top += w->frameGeometry().height() + 12;
      }
      // Whole within the frame's height where it fits.
      top = std::max(frameGeometry().top() + 90,
                     std::min(top, frameGeometry().bottom() - Window->frameGeometry().height() - 24));
      // The right edge stays 24 pixels inside the frame's right edge.
      Window->move(frameGeometry().right() - Window->frameGeometry().width() - 24, top);
    }
  }
  // This runs whether or not the window was just placed.
  Window->setVisible(Show);
}

namespace {

// The settings name of a floating window's place: "Place" and its object name.
std::string PlaceName(const QWidget* Window) { return "Place " + Window->objectName().toStdString(); }

}  // namespace

// True only when a floating window's saved place was read and applied and its centre lies on an
// existing screen. Any false result leaves the caller to place it beside the frame.
bool TMainFormTSY4::RestoreToolWindowPlace(QWidget* Window) {
  // Docks keep their places in the frame's saved state.
  if (qobject_cast<QDockWidget*>(Window)) return false;
  // Reads the value without creating it. A window never saved has no value and is placed by the
  // caller.
  const auto saved = TRegistrySettings::Instance().PeekString(LayoutKey(), PlaceName(Window));
  if (!saved) return false;
  // The saved value is base64 of saveGeometry's bytes. Bytes that restoreGeometry rejects count as
  // no place.
  if (!Window->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*saved)))) return false;
  // A place on a screen that is gone would hide the window: it goes beside
  // the frame instead.
  if (!QGuiApplication::screenAt(Window->frameGeometry().center())) return false;
  return true;
}

void TMainFormTSY4::MarkToolWindowUnplaced(QWidget* Window) {
  // Re-recording the current geometry makes the next show place the window again if nothing moves
  // it. It also makes SaveToolWindowPlaces skip it until it is shown. This does nothing before the
  // drawing side exists.
  if (FTools) FTools->Unplaced.insert(Window, Window->geometry());
}

// Writes only the preview window's place, as base64 of saveGeometry, under the layout key.
void TMainFormTSY4::SaveToolWindowPlaces() {
  if (!FTools || !FPreview) return;
  // A window not shown in this run keeps the place it had.
  if (FTools->Unplaced.contains(FPreview)) return;
  TRegistrySettings::Instance().TryWriteString(LayoutKey(), PlaceName(FPreview),
                                               FPreview->saveGeometry().toBase64().toStdString());
}

QAction* TMainFormTSY4::DrawingAction(TDrawingAction Action) const {
  // Null before the drawing side exists and for any value at or past Count.
  return FTools && Action < TDrawingAction::Count ? FTools->Get(Action) : nullptr;
}
QToolBar* TMainFormTSY4::DrawingToolbar() const { return FTools ? FTools->Drawing : nullptr; }
QToolBar* TMainFormTSY4::GlyphToolbar() const { return FTools ? FTools->Glyph : nullptr; }
QLineEdit* TMainFormTSY4::ZoomField() const { return FTools ? FTools->Zoom : nullptr; }
TTransformWindow* TMainFormTSY4::TransformWindow() const { return FTools ? FTools->Transform : nullptr; }
TBackgroundWindow* TMainFormTSY4::BackgroundWindow() const { return FTools ? FTools->Background : nullptr; }
TMeasureWindow* TMainFormTSY4::MeasureWindow() const { return FTools ? FTools->Measure : nullptr; }

// Returns null unless the current MDI child is a glyph editor and is initialised.
TGlyphEditForm* TMainFormTSY4::ToolEditor() const {
  // The current child stays current while a floating tool window has the
  // focus, when the MDI area reports no active child.
  QMdiSubWindow* sub = FMdiArea->currentSubWindow();
  auto* editor = sub ? qobject_cast<TGlyphEditForm*>(sub->widget()) : nullptr;
  return editor && editor->IsInitialised() ? editor : nullptr;
}

// This runs on every UpdateDrawingTools. Qt::UniqueConnection keeps each signal connected once per
// editor however often it is called.
void TMainFormTSY4::ConnectToolEditor(TGlyphEditForm* E) {
  connect(E, &TGlyphEditForm::stateChanged, this, &TMainFormTSY4::UpdateInterface, Qt::UniqueConnection);
  connect(E, &TGlyphEditForm::activated, this, &TMainFormTSY4::UpdateInterface, Qt::UniqueConnection);
  connect(E, &TGlyphEditForm::updateMeasureWindow, this, &TMainFormTSY4::UpdateMeasureWindow, Qt::UniqueConnection);
  connect(E, &TGlyphEditForm::resetDrawingTools, this, &TMainFormTSY4::ResetDrawingTools, Qt::UniqueConnection);
  connect(E, &TGlyphEditForm::showZoomFactor, this, &TMainFormTSY4::ShowZoomFactor, Qt::UniqueConnection);
}

void TMainFormTSY4::ShowZoomFactor(double Factor) {
  // The factor is shown as a percentage with two decimals: 1.5 shows "150.00". Nothing is written
  // while no editor is current.
  if (FTools && ToolEditor()) FTools->Zoom->setText(QString::number(Factor * 100, 'f', 2));
}

// Pressing Selection raises any other tool in the exclusive group. The editor's own tool is not
// changed here.
void TMainFormTSY4::ResetDrawingTools() {
  if (!FTools) return;
  FTools->Get(TDrawingAction::Selection)->setChecked(true);
}

void TMainFormTSY4::UpdateMeasureWindow() {
  if (!FTools) return;
  TMeasureWindow* window = FTools->Measure;
  TGlyphEditForm* e = ToolEditor();
  // With no current editor the Measure window hides and the buttons keep their state.
  if (!e) {
    window->hide();
    return;
  }
  const int state = e->EditState();
  // State 36 shows the measured line when ReadLine yields one; without a line the window is left
  // as it was. State 35 also leaves the window alone, and every other state hides it.
  if (state == 36) {
    if (const std::optional<TMeasureLine> line = TMeasureWindow::ReadLine(*e)) {
      window->ShowLine(*line);
      ShowToolWindow(window, true);
    }
  } else if (state != 35) {
    window->hide();
  }
  // The pressed tool follows the editor's state; nothing is raised while a
  // tool's own interaction runs.
  TDrawingTools& t = *FTools;
  // Only states 0, 33, 35 and 2 press a tool. For state 2 the pressed button depends on ZoomingIn,
  // and every other state leaves the buttons as they were.
  if (state == 0)
    t.Get(TDrawingAction::Selection)->setChecked(true);
  else if (state == 33)
    t.Get(TDrawingAction::Freehand)->setChecked(true);
  else if (state == 35)
    t.Get(TDrawingAction::Measure)->setChecked(true);
  else if (state == 2)
    t.Get(t.ZoomingIn ? TDrawingAction::ZoomIn : TDrawingAction::ZoomOut)->setChecked(true);
  // Insert Contour is pressed in state 18 and raised in every other state.
  t.Get(TDrawingAction::InsertContour)->setChecked(state == 18);
}

// Acts on the current editor for one toolbar or menu action. Checked is the action's new checked
// state. Every path ends in UpdateInterface.
void TMainFormTSY4::DrawingToolTriggered(TDrawingAction Action, bool Checked) {
  if (!FTools) return;
  TGlyphEditForm* e = ToolEditor();
  TDrawingTools& t = *FTools;
  using A = TDrawingAction;
  using Tool = TGlyphEditForm::TTool;
  // With no editor the action does nothing, and the refresh resets the buttons.
  if (!e) {
    UpdateInterface();
    return;
  }
  switch (Action) {
    case A::ZoomIn:
    case A::ZoomOut: {
      const bool in = Action == A::ZoomIn;
      // Re-presses the zoom button, which the exclusive group raises when it was already pressed.
      t.Get(Action)->setChecked(true);
      // A second press of the armed zoom tool zooms at once.
      if (e->EditState() == 2 && t.ZoomingIn == in) {
        // Zooming in multiplies by 1.25 and zooming out by 0.8, so one of each cancels out: 1.0
        // becomes 1.25, then 1.0 again.
        e->SetZoomFactor(e->ZoomFactor() * (in ? 1.25 : 0.8));
      } else {
        // Pressing the other zoom direction, or zoom while another tool is armed, only switches
        // tools; no zoom happens yet.
        t.ZoomingIn = in;
        e->SetTool(in ? Tool::ZoomIn : Tool::ZoomOut);
      }
      break;
    }
    case A::Freehand:
      // Raising Freehand by a second click hands the editor back to selection.
      e->SetTool(Checked ? Tool::Freehand : Tool::Selection);
      if (!Checked) t.Get(A::Selection)->setChecked(true);
      break;
    case A::Measure:
      // Raising Measure also returns to selection; the window is not hidden here.
      e->SetTool(Checked ? Tool::Measure : Tool::Selection);
      if (Checked) {
        ShowToolWindow(t.Measure, true);
        // Brings the Measure window above other floating windows even when it was already visible.
        t.Measure->raise();
      } else {
        t.Get(A::Selection)->setChecked(true);
      }
      break;
    case A::Selection:
      // Re-pressed because a click on the pressed Selection button raises it through the exclusive
      // group.
      t.Get(A::Selection)->setChecked(true);
      e->SetTool(Tool::Selection);
      t.Measure->hide();
      break;
    case A::ContourMode: e->SetEditMode(emContour); break;
    case A::PointMode: e->SetEditMode(emPoint); break;
    case A::FitOnScreen: e->FitOnScreen(); break;
    case A::ZoomToSelected: e->ZoomToSelection(); break;
    // Prev and Next move by one index. UpdateDrawingTools disables them at the first and last
    // glyph.
    case A::PreviousGlyph: e->SwitchToGlyph(e->Glyph() - 1); break;
    case A::NextGlyph: e->SwitchToGlyph(e->Glyph() + 1); break;
    // The four transforms act on the edited glyph of the editor's font manager, through the same
    // call with a different transform.
    case A::Mirror: ApplyGlyphToolbarTransform(e->Manager(), e->Glyph(), TGlyphToolbarTransform::Mirror); break;
    case A::Flip: ApplyGlyphToolbarTransform(e->Manager(), e->Glyph(), TGlyphToolbarTransform::Flip); break;
    case A::RotateLeft:
      ApplyGlyphToolbarTransform(e->Manager(), e->Glyph(), TGlyphToolbarTransform::RotateLeft);
      break;
    case A::RotateRight:
      ApplyGlyphToolbarTransform(e->Manager(), e->Glyph(), TGlyphToolbarTransform::RotateRight);
      break;
    case A::InsertContour:
      // The checkable button starts a new contour when pressed and cancels it when raised.
      if (Checked)
        e->StartNewContour();
      else
        e->CancelNewContour();
      break;
    case A::Count: break;
  }
  UpdateInterface();
}

// Brings every drawing action, the zoom field and the tool windows in line with the current editor
// and its glyph. Everything is disabled or cleared when no glyph is being edited.
void TMainFormTSY4::UpdateDrawingTools() {
  if (!FTools) return;
  TDrawingTools& t = *FTools;
  using A = TDrawingAction;
  TGlyphEditForm* e = ToolEditor();
  if (e) {
    // Connecting on each update reaches an editor the first time it becomes current.
    ConnectToolEditor(e);
    // Nothing changes under a rubber band or a point drag.
    if (e->EditState() == 1 || e->EditState() == 10) return;
  }
  const TOutlineBase* outline = nullptr;
  size_t glyphCount = 0;
  if (e) {
    const TTrueTypeFont& font = e->Manager().Font();
    glyphCount = font.GlyphCount();
    // An index below zero or at or past the glyph count leaves no outline, so nothing counts as
    // edited.
    if (e->Glyph() >= 0 && size_t(e->Glyph()) < glyphCount) outline = font.Outlines.Items(size_t(e->Glyph()));
  }
  const bool editing = e && outline;
  // The kind is -1 without an edited glyph, so neither simple nor composite holds.
  const int kind = editing ? outline->GetKind() : -1;
  const bool simple = kind == okSimple, composite = kind == okComposite;
  const uint8_t mode = editing ? e->EditMode() : 0;

  for (A a : {A::ZoomIn, A::ZoomOut, A::Freehand, A::Measure, A::Selection, A::FitOnScreen})
    t.Get(a)->setEnabled(editing);
  t.Zoom->setEnabled(editing);
  // Typing in the field is not overwritten: the factor is written only while the field lacks the
  // focus.
  if (!editing)
    t.Zoom->clear();
  else if (!t.Zoom->hasFocus())
    t.Zoom->setText(QString::number(e->ZoomFactor() * 100, 'f', 2));

  // The mode buttons show the mode; both are raised for a composite glyph.
  const bool modes = editing && !composite;
  // The mode buttons and the View ▸ Mode items are enabled together.
  t.Get(A::ContourMode)->setEnabled(modes);
  t.Get(A::PointMode)->setEnabled(modes);
  t.ModeContour->setEnabled(modes);
  t.ModePoint->setEnabled(modes);
  // Contour is pressed in any mode but point mode.
  t.Get(A::ContourMode)->setChecked(modes && mode != emPoint);
  t.Get(A::PointMode)->setChecked(modes && mode == emPoint);

  // What counts as a selection follows the glyph: members of a composite glyph, points in point
  // mode, contours otherwise. Zoom to Selected needs at least one.
  bool selection = false;
  if (editing) {
    const TSelectedGlyphEditWindowList& list = e->Manager().EditWindows();
    if (composite) {
      TGlyphSelection members;
      list.GetMembers(e, e->Glyph(), members);
      selection = members.Count() > 0;
    } else if (mode == emPoint) {
      TPointSelection points;
      list.GetPoints(e, e->Glyph(), points);
      selection = points.Count() > 0;
    } else {
      TContourSelection contours;
      list.GetContours(e, e->Glyph(), contours);
      selection = contours.Count() > 0;
    }
  }
  t.Get(A::ZoomToSelected)->setEnabled(selection);
  // Previous is enabled above index 0. Next needs a following glyph: with 5 glyphs, index 4 gives
  // 5 < 5 and stays disabled.
  t.Get(A::PreviousGlyph)->setEnabled(editing && e->Glyph() > 0);
  t.Get(A::NextGlyph)->setEnabled(editing && size_t(e->Glyph()) + 1 < glyphCount);
  // The four transforms share one test of whether the glyph's contours can be transformed in the
  // current mode.
  const bool transforms = editing && CanTransformContours(e->Manager(), e->Glyph(), mode);
  for (A a : {A::Mirror, A::Flip, A::RotateLeft, A::RotateRight}) t.Get(a)->setEnabled(transforms);
  t.Get(A::InsertContour)->setEnabled(editing && !composite);
  t.Get(A::InsertContour)->setChecked(editing && e->EditState() == 18);
  // The menu's Insert Contour is disabled while a contour is being inserted, which is state 18,
  // and the toolbar button stays pressed instead.
  if (FInsertContour) FInsertContour->setEnabled(editing && !composite && e->EditState() != 18);
  if (editing && e->EditState() == 0) t.Get(A::Selection)->setChecked(true);

  TRegistrySettings& settings = TRegistrySettings::Instance();
  // Transform appears only for a simple glyph with its setting on. Background appears for any
  // edited glyph with its setting on.
  const bool transformShown = simple && settings.ShowToolbarWindowTransformation();
  const bool backgroundShown = editing && settings.ShowToolbarWindowBackground();
  ShowToolWindow(t.Transform, transformShown);
  ShowToolWindow(t.Background, backgroundShown);
  // The toggles are checked from what is shown, so a toggle reads raised when its window cannot
  // appear for this glyph.
  t.ShowTransform->setEnabled(simple);
  t.ShowBackground->setEnabled(editing);
  t.ShowTransform->setChecked(transformShown);
  t.ShowBackground->setChecked(backgroundShown);
  // Passing nullptr gives each window no editor when it does not apply.
  t.Transform->Refresh(simple ? e : nullptr);
  t.Background->Refresh(editing ? e : nullptr);
  // The Measure window is otherwise left to UpdateMeasureWindow and the Measure button.
  if (!editing) t.Measure->hide();
}

}  // namespace tsy
