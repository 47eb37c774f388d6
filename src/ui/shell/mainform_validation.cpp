// The frame's validation commands: Font > Validate (the wizard over the
// whole font), the Validation toolbar on the glyph of the active editor, and
// the two hidden Edit items whose buttons sit on that toolbar.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "glyphview/layers.h"
#include "glyphview/validationbuttons.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "shell/toolicons.h"
#include "tools/glyphproblemreportform.h"
#include "tools/problemreportmodel.h"
#include "tools/validationwizardform.h"

namespace tsy {

// A child object of the frame, so it goes with it.
struct TMainFormTSY4::TValidationActions : QObject {
  using QObject::QObject;
  // Font > Validate item; UpdateValidationCommands enables it only while ActiveOverview finds an
  // overview.
  QAction* Validate = nullptr;
  QToolBar* Toolbar = nullptr;
  // Indexed by int(TValidationButton) and filled from the buttons table in
  // CreateValidationCommands. UpdateValidationCommands calls through every slot it names without a
  // null check, so each button it uses needs a row in that table.
  QAction* Buttons[int(TValidationButton::Count)] = {};
  // The Edit items that are never shown; their buttons follow them.
  QAction* HiddenAddExtremes = nullptr;
  // Both stay null when no "&Edit" menu is found, which is why UpdateValidationCommands checks
  // them before use.
  QAction* HiddenCorrectDirections = nullptr;
};

namespace {

// Returns the first submenu whose title matches exactly, ampersand included, or nullptr; plain
// actions without a menu are skipped.
QMenu* MenuNamed(const QList<QAction*>& Actions, const QString& Title) {
  for (QAction* a : Actions)
    if (a->menu() && a->menu()->title() == Title) return a->menu();
  return nullptr;
}

}  // namespace

// Looks up the Edit menu, View > Toolbars and FontMenu(), so it must run after they exist.
// FValidation must also be set before any UpdateInterface reaches UpdateValidationCommands, which
// dereferences it unconditionally.
void TMainFormTSY4::CreateValidationCommands() {
  FValidation = new TValidationActions(this);
  TValidationActions& v = *FValidation;
  v.Validate = new QAction(QStringLiteral("&Validate..."), this);
  // The wizard returns the index of a glyph to open, negative for none. ShowGlyphEditor brings an
  // existing editor on that glyph forward rather than opening a second. UpdateInterface runs in
  // every case once an overview is active.
  connect(v.Validate, &QAction::triggered, this, Guarded([this] {
            TFontOverviewForm* form = ActiveOverview();
            if (!form) return;
            const int glyph = RunValidationWizard(form->Manager(), this);
            if (glyph >= 0) ShowGlyphEditor(form, glyph);
            UpdateInterface();
          }));
  FontMenu()->addAction(v.Validate);

  using B = TValidationButton;
  using I = TToolIcon;
  struct TButton {
    B Which;
    const char* Hint;
    I Icon;
    bool Checkable;
  };
  // Rows are added in this order, so this is the toolbar order. Checkable marks the three setting
  // toggles, whose checked state UpdateValidationCommands copies from the settings.
  const TButton buttons[] = {
      {B::ShowReport, "Show glyph validation report", I::ValidationReport, false},
      {B::RealTime, "Enable real-time glyph validation", I::RealTimeValidation, true},
      {B::ShowIntersections, "Show intersecting components and contours", I::ShowIntersections, true},
      {B::ShowWarningPoints, "Show warning points", I::ShowWarningPoints, true},
      {B::CorrectDirections, "Correct contour directions", I::CorrectDirections, false},
      {B::RemoveDuplicates, "Remove duplicate components and contours", I::RemoveDuplicates, false},
      {B::RemoveEmptyAndSmall, "Remove empty components and contours with one and two points",
       I::RemoveEmptyAndSmall, false},
      {B::RemoveRedundantPoints, "Remove redundant points", I::RemoveRedundantPoints, false},
      {B::AddOnCurveExtremes, "Add on-curve extremes", I::AddOnCurveExtremes, false},
  };
  v.Toolbar = new QToolBar(QStringLiteral("Validation"), this);
  // QMainWindow::saveState and restoreState identify toolbars by object name, so renaming this
  // loses the saved toolbar layout.
  v.Toolbar->setObjectName(QStringLiteral("ToolbarValidation"));
  for (const TButton& b : buttons) {
    auto* action = new QAction(ToolIcon(b.Icon), QString::fromLatin1(b.Hint), this);
    action->setToolTip(action->text());
    action->setStatusTip(action->text());
    action->setCheckable(b.Checkable);
    const B which = b.Which;
    // The button kind is captured by value so each action keeps its own. The Guarded wrapper is
    // built anew and called on each trigger.
    connect(action, &QAction::triggered, this, [this, which] { Guarded([=, this] { ValidationCommand(which); })(); });
    v.Buttons[int(b.Which)] = action;
    v.Toolbar->addAction(action);
    // Splits the report and three view toggles from the repair commands that follow.
    if (b.Which == B::ShowWarningPoints) v.Toolbar->addSeparator();
  }
  addToolBar(Qt::TopToolBarArea, v.Toolbar);

  // The menu is matched by its exact title; if the title differs, the hidden items are simply not
  // created.
  if (QMenu* edit = MenuNamed(menuBar()->actions(), QStringLiteral("&Edit"))) {
    v.HiddenAddExtremes = edit->addAction(QStringLiteral("Add &On-curve Extremes"));
    v.HiddenAddExtremes->setStatusTip(QStringLiteral("Add on-curve extremes"));
    v.HiddenCorrectDirections = edit->addAction(QStringLiteral("Correct Co&ntour Directions"));
    v.HiddenCorrectDirections->setStatusTip(QStringLiteral("Correct contour directions"));
    // Invisible, but still Edit items. UpdateValidationCommands gives them the same enabled state
    // as the matching toolbar buttons.
    for (QAction* item : {v.HiddenAddExtremes, v.HiddenCorrectDirections}) item->setVisible(false);
    connect(v.HiddenAddExtremes, &QAction::triggered, this,
            Guarded([this] { ValidationCommand(TValidationButton::AddOnCurveExtremes); }));
    connect(v.HiddenCorrectDirections, &QAction::triggered, this,
            Guarded([this] { ValidationCommand(TValidationButton::CorrectDirections); }));
  }
  // View > Toolbars > Validation, after the other bars and before the status bar.
  if (QMenu* view = MenuNamed(menuBar()->actions(), QStringLiteral("&View")))
    if (QMenu* bars = MenuNamed(view->actions(), QStringLiteral("&Toolbars"))) {
      // The toggle action's checked state follows the toolbar's visibility and hides or shows it.
      QAction* item = v.Toolbar->toggleViewAction();
      item->setText(QStringLiteral("&Validation"));
      // The last item titled "Stat&usbar" wins; if none exists, before stays nullptr and
      // insertAction appends at the end.
      QAction* before = nullptr;
      for (QAction* a : bars->actions())
        if (a->text() == QStringLiteral("Stat&usbar")) before = a;
      bars->insertAction(before, item);
    }
}

// Count itself is rejected as an index. Before CreateValidationCommands has run, the result is
// nullptr.
QAction* TMainFormTSY4::ValidationAction(TValidationButton Button) const {
  return FValidation && Button < TValidationButton::Count ? FValidation->Buttons[int(Button)] : nullptr;
}
QToolBar* TMainFormTSY4::ValidationToolbar() const { return FValidation ? FValidation->Toolbar : nullptr; }
QAction* TMainFormTSY4::ActionValidate() const { return FValidation ? FValidation->Validate : nullptr; }

// Editors count as the same when they share the very same manager object (compared by address) and
// glyph index.
void TMainFormTSY4::ShowGlyphEditor(TFontOverviewForm* Form, int Glyph) {
  // An editor already open on the glyph comes to the front instead of a second one.
  for (QMdiSubWindow* sub : MdiArea()->subWindowList()) {
    auto* editor = qobject_cast<TGlyphEditForm*>(sub->widget());
    if (editor && &editor->Manager() == &Form->Manager() && editor->Glyph() == Glyph) {
      MdiArea()->setActiveSubWindow(sub);
      return;
    }
  }
  OpenGlyphEditor(Form, Glyph);
}

// The three toggles flip a setting and repaint every editor without needing one. The other
// commands need a tool editor that is initialised and ready; otherwise they return without calling
// UpdateInterface.
void TMainFormTSY4::ValidationCommand(TValidationButton Button) {
  TRegistrySettings& settings = TRegistrySettings::Instance();
  using B = TValidationButton;
  switch (Button) {
    case B::RealTime:
      settings.SetEnableGlyphProblemDetection(!settings.EnableGlyphProblemDetection());
      TGlyphEditForm::RepaintAllGlyphEditors();
      UpdateInterface();
      return;
    case B::ShowIntersections:
      settings.SetShowIntersections(!settings.ShowIntersections());
      TGlyphEditForm::RepaintAllGlyphEditors();
      UpdateInterface();
      return;
    case B::ShowWarningPoints:
      settings.SetShowWarningPoints(!settings.ShowWarningPoints());
      TGlyphEditForm::RepaintAllGlyphEditors();
      UpdateInterface();
      return;
    default: break;
  }
  TGlyphEditForm* editor = ToolEditor();
  if (!editor || !editor->IsInitialised() || !editor->IsReadyState()) return;
  TTrueTypeFontManager& m = editor->Manager();
  const int g = editor->Glyph();
  // Chooses the clean-up kind below. For example, RemoveDuplicates on a composite glyph removes
  // duplicate components, and on an outline glyph duplicate contours.
  const bool composite = m.Font().Outlines.Items(size_t(g))->GetKind() == okComposite;
  using C = TTrueTypeFontManager;
  switch (Button) {
    case B::ShowReport: {
      TFontOverviewForm* form = OverviewOfEditor(editor);
      // The report returns a glyph to open, or a negative number. The editor opens only when an
      // overview for this editor is found.
      const int open = ShowGlyphValidationReport(m, g, this);
      if (open >= 0 && form) ShowGlyphEditor(form, open);
      break;
    }
    case B::CorrectDirections: m.CorrectContourDirections(g); break;
    case B::RemoveDuplicates:
      m.CleanUpGlyph(g, composite ? C::cuRemoveDuplicateComponents : C::cuRemoveDuplicateContours);
      break;
    case B::RemoveEmptyAndSmall:
      m.CleanUpGlyph(g, composite ? C::cuRemoveEmptyComponents : C::cuRemoveSmallContours);
      break;
    case B::RemoveRedundantPoints: m.CleanUpGlyph(g, C::cuRemoveRedundantPoints); break;
    case B::AddOnCurveExtremes: m.CleanUpGlyph(g, C::cuAddOnCurveExtremes); break;
    default: break;
  }
  UpdateInterface();
}

// Requires FValidation, which CreateValidationCommands sets.
void TMainFormTSY4::UpdateValidationCommands() {
  TValidationActions& v = *FValidation;
  v.Validate->setEnabled(ActiveOverview() != nullptr);
  TRegistrySettings& settings = TRegistrySettings::Instance();
  using B = TValidationButton;
  auto button = [&](B Which) { return v.Buttons[int(Which)]; };
  // Checked states are re-read from the settings each time, so changes made elsewhere show up
  // here.
  button(B::RealTime)->setChecked(settings.EnableGlyphProblemDetection());
  button(B::ShowIntersections)->setChecked(settings.ShowIntersections());
  button(B::ShowWarningPoints)->setChecked(settings.ShowWarningPoints());

  TValidationButtons states;
  TGlyphEditForm* editor = ToolEditor();
  // While a worker holds the font nothing of it is read.
  const bool active = editor && editor->IsInitialised() && !editor->Manager().FontOwnedByWorker();
  // Without an active editor, states keeps its default values for every button.
  if (active) {
    const TOutlineBase* outline = editor->Manager().Font().Outlines.Items(size_t(editor->Glyph()));
    states = ValidationButtonStates(*outline, ReadGlyphViewOptions(settings));
  }
  // Real-time validation is a program-wide setting, yet its button is enabled only while an editor
  // qualifies.
  button(B::RealTime)->setEnabled(active);
  button(B::ShowReport)->setEnabled(states.ShowReport);
  button(B::ShowIntersections)->setEnabled(states.ShowIntersections);
  button(B::ShowWarningPoints)->setEnabled(states.ShowWarningPoints);
  button(B::RemoveDuplicates)->setEnabled(states.RemoveDuplicates);
  button(B::RemoveEmptyAndSmall)->setEnabled(states.RemoveEmptyAndSmall);
  button(B::RemoveRedundantPoints)->setEnabled(states.RemoveRedundantPoints);
  // Mirror the toolbar buttons below so menu shortcuts and buttons agree.
  if (v.HiddenAddExtremes) v.HiddenAddExtremes->setEnabled(states.AddOnCurveExtremes);
  if (v.HiddenCorrectDirections) v.HiddenCorrectDirections->setEnabled(states.CorrectDirections);
  button(B::AddOnCurveExtremes)->setEnabled(states.AddOnCurveExtremes);
  button(B::CorrectDirections)->setEnabled(states.CorrectDirections);
}

}  // namespace tsy
