// The frame's history and outline-editing commands: Undo, Redo and Repeat
// with their captions and the drop-down lists of the Undo and Redo buttons,
// the Edit menu's contour and point items and Insert > Points, which act on
// the active glyph editor, and the Standard toolbar's "Insert glyph".
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "application/tsyapplication.h"
#include "clipboard/systemclipboard.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "glyphview/contextmenus.h"
#include "outline/outline.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "shell/overviewcommands.h"
#include "shell/toolicons.h"

namespace tsy {

namespace {

// The history the frame's Undo, Redo and Repeat act on: the active window's font.
TTrueTypeFontManager* HistoryOwner(TFontOverviewForm* Form) { return Form ? &Form->Manager() : nullptr; }

}  // namespace

void TMainFormTSY4::CreateEditCommands(QMenu* Edit) {
  FRepeat = new QAction(QStringLiteral("Repe&at"), this);
  FRepeat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(FRepeat, &QAction::triggered, this, Guarded([this] {
            // Repeat runs only when the active font's history allows it. UpdateInterface runs even
            // when nothing happened, so the captions stay current.
            if (TTrueTypeFontManager* m = HistoryOwner(ActiveOverview()); m && m->History().CanRepeat()) m->Repeat();
            UpdateInterface();
          }));
  // Repeat goes right after Redo. If Redo is absent, indexOf gives -1, so afterRedo is 0 and
  // Repeat goes first. If Redo is the last item, afterRedo equals the size and the null target
  // appends Repeat.
  const int afterRedo = int(Edit->actions().indexOf(FRedo)) + 1;
  Edit->insertAction(afterRedo < Edit->actions().size() ? Edit->actions()[afterRedo] : nullptr, FRepeat);

  // The buttons' lists: choosing entry n undoes (redoes) n levels at once.
  auto history = [this](QAction* Action, bool Undo) {
    auto* menu = new QMenu(this);
    // The list is rebuilt each time it opens, from whichever font is active at that moment; with
    // no active overview it stays empty.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, Undo] {
      menu->clear();
      TTrueTypeFontManager* m = HistoryOwner(ActiveOverview());
      if (!m) return;
      const std::vector<std::string>& captions = Undo ? m->History().UndoCaptions() : m->History().RedoCaptions();
      for (size_t i = 0; i < captions.size(); ++i) {
        QAction* item = menu->addAction(QString::fromStdString(captions[i]));
        // Entry i stands for i + 1 levels, so the first caption steps once and the third steps
        // three times.
        const int count = int(i) + 1;
        connect(item, &QAction::triggered, this, Guarded([this, Undo, count] {
                  if (TTrueTypeFontManager* owner = HistoryOwner(ActiveOverview())) {
                    if (Undo)
                      owner->Undo(count);
                    else
                      owner->Redo(count);
                  }
                  UpdateInterface();
                }));
      }
    });
    // The drop-down is attached only when the action has a QToolButton on FToolbar; otherwise the
    // menu is still created and returned but is shown nowhere.
    if (auto* button = qobject_cast<QToolButton*>(FToolbar->widgetForAction(Action))) {
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return menu;
  };
  FUndoList = history(FUndo, true);
  FRedoList = history(FRedo, false);

  // Commands of the active glyph editor.
  auto editor = [this](const QString& Text, const QString& Hint, TEditMenuCommand Command) {
    auto* action = new QAction(Text, this);
    if (!Hint.isEmpty()) action->setToolTip(Hint), action->setStatusTip(Hint);
    connect(action, &QAction::triggered, this, Guarded([this, Command] {
              // The command runs only on an initialised editor; without one, the click only
              // refreshes the interface.
              if (TGlyphEditForm* e = ActiveGlyphEditor(); e && e->IsInitialised()) e->RunEditCommand(Command);
              UpdateInterface();
            }));
    return action;
  };
  FChangeDirection =
      editor(QStringLiteral("C&hange Direction"), QStringLiteral("Change direction"), TEditMenuCommand::ChangeDirection);
  FCurveOn = editor(QStringLiteral("&On"), QString(), TEditMenuCommand::OnCurve);
  FCurveOff = editor(QStringLiteral("O&ff"), QString(), TEditMenuCommand::OffCurve);
  FJoinContours = editor(QStringLiteral("&Join Contours"), QString(), TEditMenuCommand::JoinContours);
  FSplitContours = editor(QStringLiteral("Split Contours"), QString(), TEditMenuCommand::SplitContour);
  FInsertPoints = editor(QStringLiteral("&Points"), QString(), TEditMenuCommand::AddPoints);
  Edit->addSeparator();
  Edit->addAction(FChangeDirection);
  FCurveMenu = Edit->addMenu(QStringLiteral("Cur&ve"));
  FCurveMenu->addAction(FCurveOn);
  FCurveMenu->addAction(FCurveOff);
  Edit->addAction(FJoinContours);
  Edit->addAction(FSplitContours);

  // "Insert glyph": one glyph after the only selected glyph, or after the
  // last glyph; the new glyph is selected either way.
  FInsertGlyph = new QAction(QStringLiteral("Insert glyph"), this);
  FInsertGlyph->setToolTip(FInsertGlyph->text());
  FInsertGlyph->setStatusTip(FInsertGlyph->text());
  FInsertGlyph->setIcon(ToolIcon(TToolIcon::InsertGlyph));
  connect(FInsertGlyph, &QAction::triggered, this, Guarded([this] {
            TFontOverviewForm* form = ActiveOverviewWindow();
            if (!form) return;
            TTrueTypeFontManager& m = form->Manager();
            // With exactly one glyph selected, the new glyph goes after it. With none or several
            // selected it goes after the last glyph, so three selected glyphs still add one glyph
            // at the end.
            const bool one = m.SelectedGlyphs().Count() == 1;
            m.InsertGlyphs(1, one ? TTrueTypeFontManager::ipAfterEachSelected : TTrueTypeFontManager::ipAfterLast);
            UpdateInterface();
          }));
}

void TMainFormTSY4::CreateInsertCommands(QMenu* Insert) {
  FInsertContour = new QAction(QStringLiteral("&Contour..."), this);
  // The action starts disabled. The click triggers the drawing tool's InsertContour action only
  // when that action is enabled and not yet checked, so a second click does not toggle the tool
  // back off.
  FInsertContour->setEnabled(false);
  connect(FInsertContour, &QAction::triggered, this, Guarded([this] {
            QAction* button = DrawingAction(TDrawingAction::InsertContour);
            if (button && button->isEnabled() && !button->isChecked()) button->trigger();
          }));
  Insert->addAction(FInsertContour);
  Insert->addAction(FInsertPoints);
}

void TMainFormTSY4::CompleteStandardToolbar() {
  // The Standard toolbar: clipboard, test and install beside the file and
  // undo buttons.
  TGlyphActions& a = *FGlyphActions;
  // FGlyphActions must already be set when this runs, because it is dereferenced without a check.
  FToolbar->addSeparator();
  a.Cut->setIcon(ToolIcon(TToolIcon::Cut));
  a.Copy->setIcon(ToolIcon(TToolIcon::Copy));
  a.Paste->setIcon(ToolIcon(TToolIcon::Paste));
  for (QAction* action : {a.Cut, a.Copy, a.Paste}) FToolbar->addAction(action);
  FToolbar->addSeparator();
  FToolbar->addAction(FInsertGlyph);
  FToolbar->addSeparator();
  FTest->setIcon(ToolIcon(TToolIcon::TestFont));
  FInstall->setIcon(ToolIcon(TToolIcon::InstallFont));
  FToolbar->addAction(FTest);
  FToolbar->addAction(FInstall);
}

void TMainFormTSY4::UpdateHistoryCommands() {
  if (!FRepeat) return;  // while the frame is being built
  TTrueTypeFontManager* m = HistoryOwner(ActiveOverview());
  // Each row holds the menu text with its mnemonic, the tooltip prefix, the text for when the step
  // is available with no caption, and the tooltip for when the step is unavailable.
  struct TCaption {
    QAction* Action;
    const char *Prefix, *Hint, *Bare, *Cannot;
    bool Can;
    std::string Name;
  };
  const TCaption captions[] = {
      {FUndo, "&Undo ", "Undo ", "&Undo", "Can't Undo", m && m->History().CanUndo(),
       m ? m->History().UndoCaption() : std::string()},
      {FRedo, "&Redo ", "Redo ", "&Redo", "Can't Redo", m && m->History().CanRedo(),
       m ? m->History().RedoCaption() : std::string()},
      {FRepeat, "Repe&at ", "Repeat ", "Repe&at", "Can't Repeat", m && m->History().CanRepeat(),
       m ? m->History().RepeatCaption() : std::string()},
  };
  for (const TCaption& c : captions) {
    const QString name = QString::fromStdString(c.Name);
    // If the caption is "Move Points", Undo reads "&Undo Move Points" with the tooltip "Undo Move
    // Points". When nothing can be undone it reads "&Undo" with the tooltip "Can't Undo".
    c.Action->setText(c.Can ? QString::fromLatin1(c.Prefix) + name : QString::fromLatin1(c.Bare));
    c.Action->setToolTip(c.Can ? QString::fromLatin1(c.Hint) + name : QString::fromLatin1(c.Cannot));
    c.Action->setStatusTip(c.Action->toolTip());
    c.Action->setEnabled(c.Can);
  }

  // The editor's commands, enabled as its context menus enable them.
  TGlyphEditForm* e = ActiveGlyphEditor();
  TEditMenuState s;
  const bool ready = e && e->IsInitialised();
  // s stays default-constructed when no initialised editor is active. Every flag below also
  // requires ready, so those defaults are never read.
  if (ready) s = EditMenuStateOf(e->Manager(), e, e->Glyph(), TSystemClipboard());
  const bool simple = ready && s.GlyphKind == okSimple;
  const bool points = simple && s.EditMode == emPoint && s.SelectedPoints > 0;
  FChangeDirection->setEnabled(simple && s.EditMode == emContour && s.SelectedContours > 0);
  FCurveMenu->setEnabled(points);
  FCurveOn->setEnabled(points);
  FCurveOff->setEnabled(points);
  // Join needs exactly two selected points on different contours and Split needs two on the same
  // contour, so at most one of the two is enabled.
  const bool two = simple && s.EditMode == emPoint && s.SelectedPoints == 2;
  FJoinContours->setEnabled(two && !s.PointsOnOneContour);
  FSplitContours->setEnabled(two && s.PointsOnOneContour);
  FInsertPoints->setEnabled(points);
  // Insert glyph is enabled by ActiveOverviewWindow rather than by the glyph editor, the same test
  // its handler uses.
  FInsertGlyph->setEnabled(ActiveOverviewWindow() != nullptr);
}

}  // namespace tsy
