// The frame's display toggles: the Grid toolbar, the View menu's grid and
// guideline items, the Tools menu's grid and guideline options and the
// Launch Externals submenu. Each toggle is a setting every glyph editor
// reads when it paints, so a toggle writes the setting and repaints them.
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>

#include "application/tsyapplication.h"
#include "glyphedit/glypheditform.h"
#include "glyphedit/guidelinedialogs.h"
#include "settings/registrysettings.h"
#include "shell/mainformtsy4.h"
#include "shell/toolicons.h"

namespace tsy {

namespace {

struct TGridToggle {
  const char* Hint;
  const char* MenuText;  // null: a toolbar button only
  TToolIcon Icon;
  bool (TRegistrySettings::*Get)();
  void (TRegistrySettings::*Set)(bool);
};

// The Grid toolbar in its order.
constexpr TGridToggle kGridToggles[] = {
    {"Show bearings", nullptr, TToolIcon::ShowBearings, &TRegistrySettings::ShowBearings,
     &TRegistrySettings::SetShowBearings},
    {"Show grid", "&Grid", TToolIcon::ShowGrid, &TRegistrySettings::ShowGrid, &TRegistrySettings::SetShowGrid},
    {"Snap to grid", "Sn&ap to Grid", TToolIcon::SnapToGrid, &TRegistrySettings::SnapToGrid,
     &TRegistrySettings::SetSnapToGrid},
    {"Snap to guidelines", "S&nap to Guidelines", TToolIcon::SnapToGuidelines,
     &TRegistrySettings::SnapToUserDefinedGuidelines, &TRegistrySettings::SetSnapToUserDefinedGuidelines},
    {"Show guidelines", "G&uidelines", TToolIcon::ShowGuidelines, &TRegistrySettings::ShowUserDefinedGuidelines,
     &TRegistrySettings::SetShowUserDefinedGuidelines},
    {"Lock guidelines", "&Lock Guidelines", TToolIcon::LockGuidelines,
     &TRegistrySettings::LockUserDefinedGuidelines, &TRegistrySettings::SetLockUserDefinedGuidelines},
    {"Show connection lines between points", nullptr, TToolIcon::ShowConnections,
     &TRegistrySettings::ShowConnectionsBetweenPoints, &TRegistrySettings::SetShowConnectionsBetweenPoints},
    {"Fill outlines", nullptr, TToolIcon::FillOutlines, &TRegistrySettings::FilledOutline,
     &TRegistrySettings::SetFilledOutline},
    {"Show first and last point indicators", nullptr, TToolIcon::FirstAndLastPoint,
     &TRegistrySettings::ShowFirstAndLastPointIndicators, &TRegistrySettings::SetShowFirstAndLastPointIndicators},
};

// The View menu lists its grid items in this order, unlike the toolbar.
constexpr int kViewOrder[] = {1, 4, 2, 3, 5};

// The character map programs tried in this order.
constexpr const char* kCharacterMaps[] = {"gucharmap", "kcharselect", "gnome-characters"};

}  // namespace

QString TMainFormTSY4::CharacterMapProgram() {
  // Looked up once: the search walks PATH, and the menu is updated often.
  static const QString program = [] {
    for (const char* name : kCharacterMaps) {
      const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
      if (!path.isEmpty()) return path;
    }
    return QString();
  }();
  return program;
}

QString TMainFormTSY4::UserFontsFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("fonts"));
}

void TMainFormTSY4::CreateGridCommands(QMenu* View, QMenu* Toolbars) {
  FGridToolbar = new QToolBar(QStringLiteral("Grid"), this);
  FGridToolbar->setObjectName(QStringLiteral("ToolbarGrid"));
  for (const TGridToggle& toggle : kGridToggles) {
    auto* action = new QAction(ToolIcon(toggle.Icon),
                               QString::fromLatin1(toggle.MenuText ? toggle.MenuText : toggle.Hint), this);
    action->setToolTip(QString::fromLatin1(toggle.Hint));
    action->setStatusTip(action->toolTip());
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, toggle](bool On) {
      Guarded([=, this] {
        (TRegistrySettings::Instance().*toggle.Set)(On);
        RepaintAllGlyphEditors();
        UpdateInterface();
      })();
    });
    FGridToolbar->addAction(action);
    FGridToggles.append(action);
  }
  // The second row: Grid, then Glyph (a saved layout overrides this).
  if (auto* glyph = findChild<QToolBar*>(QStringLiteral("ToolbarGlyph")))
    insertToolBar(glyph, FGridToolbar);
  else
    addToolBar(Qt::TopToolBarArea, FGridToolbar);
  QAction* bar = FGridToolbar->toggleViewAction();
  bar->setText(QStringLiteral("G&rid"));
  // After "Drawing", before the tool windows' items.
  QAction* before = nullptr;
  for (QAction* item : Toolbars->actions())
    if (item->text() == QLatin1String("&Transformation")) before = item;
  Toolbars->insertAction(before, bar);

  View->addSeparator();
  for (int index : kViewOrder) View->addAction(FGridToggles[index]);
}

void TMainFormTSY4::CreateExternalCommands(QMenu* Tools) {
  // Tools: the options dialogs before the program's Options, and Launch
  // Externals after Extract from TTC.
  QAction* options = Tools->actions().isEmpty() ? nullptr : Tools->actions().constLast();
  auto* externals = new QMenu(QStringLiteral("&Launch Externals"), Tools);
  QAction* fonts = externals->addAction(QStringLiteral("&Fonts Folder"), this, Guarded([this] {
    // The folder fontconfig reads the user's own fonts from; opening it in
    // the desktop's file manager needs it to exist.
    const QString folder = UserFontsFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
      TTsyApplication::ShowError(QStringLiteral("The fonts folder cannot be created."));
      return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  }));
  fonts->setShortcut(QKeySequence(Qt::Key_F6));
  FCharacterMap = externals->addAction(QStringLiteral("&Character Map"), this, Guarded([] {
    const QString program = CharacterMapProgram();
    // Started directly with no arguments: nothing goes through a shell.
    if (!program.isEmpty()) QProcess::startDetached(program, {});
  }));
  FCharacterMap->setShortcut(QKeySequence(Qt::Key_F7));
  Tools->insertMenu(options, externals);
  Tools->insertSeparator(options);
  auto* grid = new QAction(QStringLiteral("&Grid Options..."), this);
  connect(grid, &QAction::triggered, this, Guarded([this] {
            if (ShowGridOptions(this)) {
              UpdateInterface();
              RepaintAllGlyphEditors();
            }
          }));
  Tools->insertAction(options, grid);
  auto* guidelines = new QAction(QStringLiteral("G&uidelines Options..."), this);
  connect(guidelines, &QAction::triggered, this, Guarded([this] {
            ShowGuidelinesOptions(this);
            UpdateInterface();
            RepaintAllGlyphEditors();
          }));
  Tools->insertAction(options, guidelines);
}

void TMainFormTSY4::UpdateGridCommands() {
  if (!FCharacterMap) return;  // while the frame is being built
  const bool editor = ActiveGlyphEditor() != nullptr;
  TRegistrySettings& settings = TRegistrySettings::Instance();
  for (int i = 0; i < FGridToggles.size(); ++i) {
    FGridToggles[i]->setEnabled(editor);
    // Through a reference to the row: GCC 12 with the sanitizers miscompiles
    // a call through `(object.*table[i].Member)()`.
    const auto& row = kGridToggles[i];
    FGridToggles[i]->setChecked((settings.*row.Get)());
  }
  FCharacterMap->setEnabled(!CharacterMapProgram().isEmpty());
}

void TMainFormTSY4::RepaintAllGlyphEditors() {
  for (QMdiSubWindow* sub : FMdiArea->subWindowList())
    if (auto* editor = qobject_cast<TGlyphEditForm*>(sub->widget())) editor->Repaint();
}

}  // namespace tsy
