// The frame's glyph side: the Edit menu's glyph and clipboard commands and
// the glyph edit windows that overviews ask for. Each edit window lives in the MDI area beside its font's overview and
// closes before the overview that owns its font.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "clipboard/systemclipboard.h"
#include "dialogs/optionsform.h"
#include "dialogs/selectrangeform.h"
#include "document/clipboardcommands.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "glyphview/contextmenus.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "shell/appearance.h"
#include "shell/fontoverviewform.h"
#include "glyphgrid/glyphgrid.h"
#include "shell/mainformtsy4.h"
#include "tools/metricsform.h"
#include "shell/overviewcommands.h"
#include "application/tsyapplication.h"

namespace tsy {

// Builds the Edit menu's glyph commands into a new TGlyphActions held by FGlyphActions.
// UpdateGlyphActions returns at once until this has run, and CreateZoomActions dereferences the
// same object, so this must run first. Cut, Copy, Paste, Delete, Make Empty and Make Simple are
// wired to the overview first, then rewired so that an active glyph editor takes them instead.
void TMainFormTSY4::CreateGlyphActions(QMenu* Edit) {
  FGlyphActions = std::make_unique<TGlyphActions>();
  TGlyphActions& a = *FGlyphActions;
  // Commands on the active overview's glyph selection.
  auto make = [this](const QString& Text, const QString& Hint, void (*Command)(TFontOverviewForm&)) {
    // The handler looks up the active overview only when it fires, so with no overview active it
    // does nothing but still refreshes the interface.
    auto* action = new QAction(Text, this);
    // The comma keeps both setters under the one test, so an empty hint leaves the tooltip and
    // status tip unset.
    if (!Hint.isEmpty()) action->setStatusTip(Hint), action->setToolTip(Hint);
    connect(action, &QAction::triggered, this, Guarded([this, Command] {
              if (TFontOverviewForm* form = ActiveOverviewWindow()) Command(*form);
              UpdateInterface();
            }));
    return action;
  };
  a.Cut = make(QStringLiteral("Cu&t"), QStringLiteral("Cut to clipboard"), &overview::Cut);
  // In a glyph editor the same three items work on contours and members.
  auto editorFirst = [this](QAction* Action, std::function<void(TGlyphEditForm&)> Command) {
    // Drops every connection from this action to the frame, which removes the overview-only
    // handler that make added. The replacement reaches the overview command through
    // FOverviewCommands, so each action passed here needs an entry there before it is triggered.
    Action->disconnect(this);
    connect(Action, &QAction::triggered, this, Guarded([this, Action, Command] {
              // An active editor wins. When the active subwindow is an editor,
              // ActiveOverviewWindow would return null anyway, because the cast to an overview
              // fails.
              if (TGlyphEditForm* editor = ActiveGlyphEditor())
                Command(*editor);
              else if (TFontOverviewForm* form = ActiveOverviewWindow())
                FOverviewCommands.value(Action)(*form);
              UpdateInterface();
            }));
  };
  a.Cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  a.Copy = make(QStringLiteral("&Copy"), QStringLiteral("Copy to clipboard"), &overview::Copy);
  a.Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  a.Paste = make(QStringLiteral("&Paste"), QStringLiteral("Paste from clipboard"), &overview::Paste);
  a.Paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  a.PasteSpecial = make(QStringLiteral("Paste &Special..."), QString(), &overview::PasteSpecial);
  a.PasteSpecial->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  a.Delete = make(QStringLiteral("&Delete"), QString(), &overview::Delete);
  a.Insert = make(QStringLiteral("&Glyphs..."), QString(), &overview::InsertGlyphs);
  // A captureless lambda converts to the function pointer that make expects, and Changed follows
  // the new selection, as in Select Range.
  a.SelectIncomplete = make(QStringLiteral("Select &Incomplete"), QString(), [](TFontOverviewForm& Form) {
    Form.Manager().SelectIncomplete();
    Form.Manager().Changed();
  });
  a.MakeEmpty = make(QStringLiteral("Make &Empty"), QStringLiteral("Make empty"), &overview::MakeEmpty);
  a.MakeSimple = make(QStringLiteral("&Make Simple"), QStringLiteral("Make simple"), &overview::MakeSimple);
  // Assigning replaces the whole map, so this must come before the inserts below.
  FOverviewCommands = {{a.Cut, &overview::Cut}, {a.Copy, &overview::Copy}, {a.Paste, &overview::Paste}};
  // The editor's own versions act only when it is not in the middle of a drag.
  editorFirst(a.Cut, [](TGlyphEditForm& E) { E.CutSelection(); });
  editorFirst(a.Copy, [](TGlyphEditForm& E) { E.CopySelection(); });
  editorFirst(a.Paste, [](TGlyphEditForm& E) { E.PasteIntoGlyph(); });
  editorFirst(a.Delete, [](TGlyphEditForm& E) { E.DeleteSelection(); });
  // Delete gets its overview fallback by insert rather than assignment, as Make Empty and Make
  // Simple do, so the Cut, Copy and Paste entries stay.
  FOverviewCommands.insert(a.Delete, &overview::Delete);
  // In an editor, Make Empty and Make Simple act on its glyph alone: it
  // becomes the font's only selected glyph first.
  auto editorGlyph = [](void (TTrueTypeFontManager::*Command)()) {
    return [Command](TGlyphEditForm& E) {
      TTrueTypeFontManager& m = E.Manager();
      m.SelectedGlyphs().Clear();
      m.SelectedGlyphs().SetSelected(E.Glyph(), true);
      (m.*Command)();
    };
  };
  FOverviewCommands.insert(a.MakeEmpty, &overview::MakeEmpty);
  FOverviewCommands.insert(a.MakeSimple, &overview::MakeSimple);
  editorFirst(a.MakeEmpty, editorGlyph(&TTrueTypeFontManager::MakeEmpty));
  editorFirst(a.MakeSimple, editorGlyph(&TTrueTypeFontManager::MakeSimple));
  // Selection commands: the glyph selection of an overview, the contours,
  // points or members of a glyph editor.
  auto selection = [this](const QString& Text, const QKeySequence& Key, const char* Name,
                          void (TGlyphEditForm::*EditorCommand)(), void (*OverviewCommand)(TTrueTypeFontManager&)) {
    // The object name is how UpdateGlyphActions finds these three actions with findChild, since
    // TGlyphActions does not keep them.
    auto* action = new QAction(Text, this);
    action->setObjectName(QString::fromLatin1(Name));
    action->setShortcut(Key);
    // In an editor, its own member acts on contours, points or members. Otherwise the overview's
    // manager changes the glyph selection and the grid is told through SelectionChanged; unlike
    // Select Incomplete, no Changed call follows.
    connect(action, &QAction::triggered, this, Guarded([this, EditorCommand, OverviewCommand] {
              if (TGlyphEditForm* editor = ActiveGlyphEditor()) {
                (editor->*EditorCommand)();
              } else if (TFontOverviewForm* form = ActiveOverviewWindow()) {
                OverviewCommand(form->Manager());
                form->Grid()->SelectionChanged();
              }
              UpdateInterface();
            }));
    return action;
  };
  QAction* selectAll = selection(QStringLiteral("Select A&ll"), QKeySequence(Qt::CTRL | Qt::Key_A), "actSelectAll",
                                 &TGlyphEditForm::SelectAll, [](TTrueTypeFontManager& M) { M.SelectAllGlyphs(true); });
  QAction* selectNone =
      selection(QStringLiteral("Clear Selecti&on"), QKeySequence(Qt::CTRL | Qt::Key_U), "actSelectNone",
                &TGlyphEditForm::SelectNone, [](TTrueTypeFontManager& M) { M.SelectAllGlyphs(false); });
  QAction* invert = selection(QStringLiteral("I&nvert Selection"), QKeySequence(Qt::CTRL | Qt::Key_T),
                              "actInvertSelection", &TGlyphEditForm::InvertSelection,
                              [](TTrueTypeFontManager& M) { M.InvertSelection(); });
  // Glyphs by index and range, for selections too large to click or scroll.
  auto* selectRange = new QAction(QStringLiteral("Select Ran&ge..."), this);
  selectRange->setObjectName(QStringLiteral("actSelectRange"));
  connect(selectRange, &QAction::triggered, this, Guarded([this] {
            // Reads only ActiveOverviewWindow, so with an editor active the command does nothing.
            TFontOverviewForm* form = ActiveOverviewWindow();
            if (!form) return;
            TTrueTypeFontManager& m = form->Manager();
            // The dialog starts from the glyph count, the hexadecimal display setting and the
            // current selection.
            TSelectRangeForm dialog(int(m.Font().GlyphCount()), TRegistrySettings::Instance().ValueHexadecimal(),
                                    m.SelectedGlyphs().Glyphs(), this);
            // If the dialog is cancelled, or accepted without edits, the selection stays untouched
            // and nothing is notified.
            if (dialog.exec() != QDialog::Accepted || !dialog.Edited()) return;
            // One replacement and one notification, however many glyphs.
            m.SelectedGlyphs().Replace(dialog.Glyphs());
            m.Changed();
            form->Grid()->SelectionChanged();
            UpdateInterface();
          }));
  // The clipboard group comes first, then the selection group, then the two glyph conversions,
  // each split off by a separator.
  for (QAction* action : {a.Cut, a.Copy, a.Paste, a.PasteSpecial, a.Delete}) Edit->addAction(action);
  Edit->addSeparator();
  Edit->addAction(selectAll);
  Edit->addAction(a.SelectIncomplete);
  Edit->addAction(selectNone);
  Edit->addAction(invert);
  Edit->addAction(selectRange);
  Edit->addSeparator();
  Edit->addAction(a.MakeEmpty);
  Edit->addAction(a.MakeSimple);


  // Paste follows what the clipboard holds, whoever put it there.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateInterface(); });
}

// Adds the zoom items to View and stores them in FGlyphActions. Each acts only when the active
// subwindow holds a glyph editor. Zoom In doubles the factor and Zoom Out halves it, so 4 becomes
// 8 or 2.
void TMainFormTSY4::CreateZoomActions(QMenu* View) {
  TGlyphActions& a = *FGlyphActions;
  auto make = [this, View](const QString& Text, void (*Command)(TGlyphEditForm&)) {
    QAction* action = View->addAction(Text, this, Guarded([this, Command] {
                                        if (QMdiSubWindow* sub = FMdiArea->activeSubWindow())
                                          if (auto* editor = qobject_cast<TGlyphEditForm*>(sub->widget())) Command(*editor);
                                      }));
    return action;
  };
  a.ZoomIn = make(QStringLiteral("Zoom &In"), [](TGlyphEditForm& E) { E.SetZoomFactor(E.ZoomFactor() * 2); });
  a.ZoomOut = make(QStringLiteral("Zoom &Out"), [](TGlyphEditForm& E) { E.SetZoomFactor(E.ZoomFactor() / 2); });
  a.Fit = make(QStringLiteral("&Fit to Window"), [](TGlyphEditForm& E) { E.FitOnScreen(); });
  View->addSeparator();
}

// Only an accepted dialog has any effect. The stored appearance is applied, then the overviews,
// editors and samples are refreshed before the menus are updated.
void TMainFormTSY4::OptionsCommand() {
  TOptionsForm dialog(TRegistrySettings::Instance(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  ApplyAppearance(StoredAppearance(TRegistrySettings::Instance()));
  // Every open window shows the settings as they are now.
  for (TFontOverviewForm* form : Overviews()) form->ApplySettings();
  RepaintAllGlyphEditors();
  ReloadSamples();
  UpdateInterface();
}

// The overview rules run first. With an editor active, ActiveOverviewWindow is null, so those
// rules disable everything, and the editor block then re-enables Cut, Copy, Paste, Delete, Make
// Empty and Make Simple by its own tests. Paste Special, Glyphs and Select Incomplete stay off in
// an editor.
void TMainFormTSY4::UpdateGlyphActions() {
  if (!FGlyphActions) return;
  TGlyphActions& a = *FGlyphActions;
  TFontOverviewForm* form = ActiveOverviewWindow();
  const bool selected = form && form->Manager().SelectedGlyphs().Count() > 0;
  for (QAction* action : {a.Cut, a.Copy, a.Delete, a.MakeEmpty, a.MakeSimple}) action->setEnabled(selected);
  a.Paste->setEnabled(form && overview::CanPaste(*form));
  if (TGlyphEditForm* editor = ActiveGlyphEditor()) {
    // One clipboard object serves the three paste and state queries below.
    const TSystemClipboard clipboard;
    const bool contours = CanCopyContours(editor->Manager(), editor, editor->Glyph());
    a.Cut->setEnabled(contours);
    a.Copy->setEnabled(contours);
    a.Paste->setEnabled(CanPasteContours(editor->Manager(), editor->Glyph(), clipboard) ||
                        CanPasteGlyphsAsMembers(editor->Manager(), editor->Glyph(), clipboard));
    const TEditMenuState state = EditMenuStateOf(editor->Manager(), editor, editor->Glyph(), clipboard);
    a.MakeEmpty->setEnabled(state.GlyphKind == okSimple || state.GlyphKind == okComposite);
    a.MakeSimple->setEnabled(state.GlyphKind == okComposite);
    // Delete needs something to delete in the current mode. A simple glyph in contour mode with
    // points but no contours selected leaves it disabled.
    a.Delete->setEnabled((state.GlyphKind == okSimple && state.EditMode == emPoint && state.SelectedPoints > 0) ||
                         (state.GlyphKind == okSimple && state.EditMode == emContour && state.SelectedContours > 0) ||
                         (state.GlyphKind == okComposite && state.SelectedMembers > 0));
  }
  // A font window of either kind is active.
  for (const char* name : {"actSelectAll", "actSelectNone", "actInvertSelection"})
    if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
      action->setEnabled(form != nullptr || ActiveGlyphEditor() != nullptr);
  a.PasteSpecial->setEnabled(form && overview::CanPasteSpecial(*form));
  a.Insert->setEnabled(form != nullptr);
  a.SelectIncomplete->setEnabled(form != nullptr);
  if (auto* selectRange = findChild<QAction*>(QStringLiteral("actSelectRange")))
    selectRange->setEnabled(form != nullptr);
  // The zoom actions follow only the active subwindow, and they are skipped while still null,
  // before CreateZoomActions has run.
  QMdiSubWindow* sub = FMdiArea->activeSubWindow();
  const bool editor = sub && qobject_cast<TGlyphEditForm*>(sub->widget());
  for (QAction* action : {a.ZoomIn, a.ZoomOut, a.Fit})
    if (action) action->setEnabled(editor);
}

TGlyphEditForm* TMainFormTSY4::ActiveGlyphEditor() const {
  QMdiSubWindow* active = FMdiArea->activeSubWindow();
  return active ? qobject_cast<TGlyphEditForm*>(active->widget()) : nullptr;
}

// With no active subwindow, this falls back to ActiveOverview. An active subwindow that holds an
// editor or a Metrics window gives null, with no fallback.
TFontOverviewForm* TMainFormTSY4::ActiveOverviewWindow() const {
  QMdiSubWindow* active = FMdiArea->activeSubWindow();
  if (!active) return ActiveOverview();
  return qobject_cast<TFontOverviewForm*>(active->widget());
}

// Finds the overview whose manager has the same address as that of the glyph editor or Metrics
// window. Any other widget, or no match among Overviews, gives null.
TFontOverviewForm* TMainFormTSY4::OverviewOfEditor(QWidget* Widget) const {
  const TTrueTypeFontManager* manager = nullptr;
  if (auto* editor = qobject_cast<TGlyphEditForm*>(Widget)) manager = &editor->Manager();
  else if (auto* metrics = qobject_cast<TMetricsForm*>(Widget)) manager = &metrics->Manager();
  if (!manager) return nullptr;
  for (TFontOverviewForm* form : Overviews())
    if (&form->Manager() == manager) return form;
  return nullptr;
}

// The new editor works on Form's manager, which is why CloseGlyphEditors must remove it before
// that overview goes.
void TMainFormTSY4::OpenGlyphEditor(TFontOverviewForm* Form, int Glyph) {
  auto* editor = new TGlyphEditForm(Form->Manager(), Glyph);
  QMdiSubWindow* sub = FMdiArea->addSubWindow(editor);
  // Closing the subwindow deletes it along with the editor inside, which fires the destroyed
  // handler below.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Closing the active editor brings its own font's overview to the front;
  // the area alone would pick whichever window was active before.
  QPointer<TFontOverviewForm> owner(Form);
  connect(editor, &TGlyphEditForm::closing, this, [this, sub, owner] {
    // Only the active editor's closing moves focus; an editor closed in the background leaves the
    // active window alone.
    if (FMdiArea->activeSubWindow() != sub || !owner) return;
    // A zero timer runs this after the close has finished and the area has made its own choice,
    // which this then overrides.
    QTimer::singleShot(0, this, [this, owner] {
      if (!owner) return;
      if (QMdiSubWindow* own = SubWindowOf(owner); own && own->isVisible()) FMdiArea->setActiveSubWindow(own);
    });
  });
  // Deferred, so that the interface is recomputed once the editor is gone rather than during its
  // destruction.
  connect(editor, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { UpdateInterface(); }); });
  // The editor's messages and selection text go to status panels 0 and 1.
  connect(editor, &TGlyphEditForm::showEditStatus, this, [this](const QString& Text0, const QString& Text1) {
    FPanels[0]->setText(Text0);
    FPanels[1]->setText(Text1);
  });
  // The subwindow takes 60 percent of the viewport: 1000 by 800 gives 600 by 480.
  sub->resize(FMdiArea->viewport()->size() * 0.6);
  sub->show();
  FMdiArea->setActiveSubWindow(sub);
  UpdateInterface();
}

// Deletes every glyph editor and Metrics window on Form's manager directly, so that none outlives
// it. subWindowList returns a copy, so deleting inside the loop does not disturb the iteration.
void TMainFormTSY4::CloseGlyphEditors(TFontOverviewForm* Form) {
  // The editors use the overview's font: they go first, at once.
  for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
    auto* editor = qobject_cast<TGlyphEditForm*>(sub->widget());
    auto* metrics = qobject_cast<TMetricsForm*>(sub->widget());
    if ((editor && &editor->Manager() == &Form->Manager()) || (metrics && &metrics->Manager() == &Form->Manager()))
      delete sub;
  }
}

}  // namespace tsy
