#include "shell/mainformtsy4.h"

#include "glyphedit/glypheditform.h"
#include "glyphedit/guidelinesfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QToolBar>

#include "application/tsyapplication.h"
#include "controls/manualpage.h"
#include "dialogs/tipofthedayform.h"
#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/windowposition.h"
#include "shell/fontoverviewform.h"
#include "shell/framemdiarea.h"

namespace tsy {

namespace {

const char* const kToolbarsKey = "Software/Varnel/Tessary/5.0/Toolbars";

TMainFormTSY4::TQuestion& Question() {
  static TMainFormTSY4::TQuestion question;
  return question;
}

}  // namespace

TMainFormTSY4::TQuestion TMainFormTSY4::SetQuestion(TQuestion NewQuestion) {
  TQuestion previous = std::move(Question());
  Question() = std::move(NewQuestion);
  return previous;
}

QString TMainFormTSY4::ProductTitle() { return QStringLiteral("Tessary 5.0"); }

TMainFormTSY4::TMainFormTSY4(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("TMainFormTSY4"));
  setWindowTitle(ProductTitle());
  setAcceptDrops(true);
  FMdiArea = new TFrameMdiArea(this);
  FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(FMdiArea);
  connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* Sub) {
    // Another child taking over ends what the previous editor was doing (a
    // new contour, an armed tool); no child at all only means the frame
    // itself lost the activation, which the editor sees by itself.
    if (Sub) {
      auto* editor = qobject_cast<TGlyphEditForm*>(Sub->widget());
      if (FLastEditor && FLastEditor != editor) FLastEditor->LoseActivation();
      FLastEditor = editor;
    }
    UpdateInterface();
  });
  CreateActions();
  CreateMenus();

  // Panel 0 takes hints and messages, panel 1 the edit status, panel 2 the
  // glyph count; the progress bar covers them while a font loads.
  const int widths[3] = {305, 200, 94};
  for (int i = 0; i < 3; ++i) {
    FPanels[i] = new QLabel(this);
    FPanels[i]->setMinimumWidth(i == 1 ? 0 : widths[i]);
    statusBar()->addWidget(FPanels[i], i == 1 ? 1 : 0);
  }
  FProgress = new QProgressBar(this);
  FProgress->setRange(0, 100);
  FProgress->hide();
  statusBar()->addWidget(FProgress, 1);

  LoadRecentFiles();
  resize(1000, 700);
  RestoreLayout();
  UpdateInterface();
}

void TMainFormTSY4::RestoreLayout() {
  // Each piece is optional: a missing or damaged value leaves the default.
  TRegistrySettings& settings = TRegistrySettings::Instance();
  TWindowPlacement placement;
  if (RestoreWindowPosition(settings, placement, "Main Window", true)) {
    if (placement.Width > 0 && placement.Height > 0)
      setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    if (placement.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  }
  if (auto state = settings.PeekString(kToolbarsKey, "State"))
    restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*state)));
}

void TMainFormTSY4::SaveLayout() {
  TRegistrySettings& settings = TRegistrySettings::Instance();
  TWindowPlacement placement;
  placement.Visible = true;
  placement.Maximized = isMaximized();
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  placement.Left = normal.left(), placement.Top = normal.top();
  placement.Width = normal.width(), placement.Height = normal.height();
  SaveWindowPosition(settings, placement, "Main Window", true);
  settings.TryWriteString(kToolbarsKey, "State", saveState().toBase64().toStdString());
}

const char* TMainFormTSY4::LayoutKey() { return kToolbarsKey; }

TMainFormTSY4::~TMainFormTSY4() {
  // The children go after this part of the frame: their activation changes
  // must no longer reach it.
  FMdiArea->disconnect(this);
  // The floating windows' places are known only while the tools are.
  SaveToolWindowPlaces();
  // The drawing tools go with the children, in no particular order.
  FTools = nullptr;
  // Glyph editors use their overview's font: they go before the overviews.
  for (TFontOverviewForm* form : Overviews()) CloseGlyphEditors(form);
  for (TFontOverviewForm* form : Overviews()) {
    form->disconnect(this);
    form->removeEventFilter(this);
  }
  // Nothing here may fail the shutdown: each store reports by its result.
  if (FGuidelinesLoaded) SaveProgramGuidelines();
  SaveRecentFiles();
  SaveLayout();
}

void TMainFormTSY4::CreateActions() {
  auto make = [this](const QString& Text, const QString& Hint, auto Body) {
    auto* action = new QAction(Text, this);
    if (!Hint.isEmpty()) action->setStatusTip(Hint), action->setToolTip(Hint);
    connect(action, &QAction::triggered, this, Guarded(Body));
    return action;
  };
  FNew = make(QStringLiteral("&New..."), QStringLiteral("Create a new file..."), [this] { NewFontCommand(); });
  FNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  FInstalledFont = make(QStringLiteral("&Installed Font..."), QStringLiteral("Open an installed font..."),
                        [this] { InstalledFontCommand(); });
  FInstalledFont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  FOpen = make(QStringLiteral("&Font File..."), QStringLiteral("Open an existing font file..."), [this] { OpenCommand(); });
  FOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FSave = make(QStringLiteral("&Save"), QStringLiteral("Save current font file"), [this] { SaveActive(); });
  FSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  FSaveAs = make(QStringLiteral("Save &As..."), QString(), [this] {
    if (auto* form = ActiveOverview())
      if (form->SaveFontAs()) FUntitled.remove(form);
    UpdateInterface();
  });
  FSaveAll = make(QStringLiteral("Sa&ve All"), QString(), [this] { SaveAll(); });
  FSaveAllButton = make(QStringLiteral("Save All"), QStringLiteral("Save all font files"), [this] { SaveAll(); });
  FClose = make(QStringLiteral("&Close"), QStringLiteral("Close current font file"), [this] { CloseActive(); });
  FCloseAll = make(QStringLiteral("C&lose All"), QString(), [this] { CloseAllFonts(); });
  FExit = make(QStringLiteral("E&xit"), QString(), [this] { close(); });
  FUndo = make(QStringLiteral("&Undo"), QString(), [this] {
    if (auto* form = ActiveOverview(); form && form->Manager().History().CanUndo()) form->Manager().Undo();
    UpdateInterface();
  });
  FUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  FRedo = make(QStringLiteral("&Redo"), QString(), [this] {
    if (auto* form = ActiveOverview(); form && form->Manager().History().CanRedo()) form->Manager().Redo();
    UpdateInterface();
  });
  FRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  FExtract = make(QStringLiteral("&Extract from TTC..."), QString(), [this] { ExtractCommand(QString()); });

  // The standard icons of the desktop theme stand for the buttons' pictures.
  FNew->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  FOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  FSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  FSaveAllButton->setIcon(style()->standardIcon(QStyle::SP_DriveFDIcon));
  FClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  FUndo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  FRedo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  FInstalledFont->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
}

void TMainFormTSY4::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(FNew);
  QMenu* open = file->addMenu(QStringLiteral("&Open"));
  open->addAction(FInstalledFont);
  open->addAction(FOpen);
  FReopen = file->addMenu(QStringLiteral("&Reopen"));
  file->addSeparator();
  file->addAction(FSave);
  file->addAction(FSaveAs);
  file->addAction(FSaveAll);
  file->addSeparator();
  file->addAction(FClose);
  file->addAction(FCloseAll);
  QAction* exitSeparator = file->addSeparator();
  file->addAction(FExit);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(FUndo);
  edit->addAction(FRedo);
  edit->addSeparator();
  CreateGlyphActions(edit);

  FToolbar = new QToolBar(QStringLiteral("Standard"), this);
  FToolbar->setObjectName(QStringLiteral("ToolbarMenu"));
  for (QAction* action : {FNew, FOpen, FInstalledFont, FSave, FSaveAllButton, FClose}) FToolbar->addAction(action);
  FToolbar->addSeparator();
  FToolbar->addAction(FUndo);
  FToolbar->addAction(FRedo);
  addToolBar(Qt::TopToolBarArea, FToolbar);
  CreateEditCommands(edit);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  CreateZoomActions(view);
  QMenu* bars = FToolbarsMenu = view->addMenu(QStringLiteral("&Toolbars"));
  QAction* standard = FToolbar->toggleViewAction();
  standard->setText(QStringLiteral("&Standard"));
  bars->addAction(standard);
  CreateDrawingTools(view, bars);
  CreateGridCommands(view, bars);
  QAction* status = bars->addAction(QStringLiteral("Stat&usbar"));
  status->setCheckable(true);
  status->setChecked(true);
  connect(status, &QAction::toggled, this, [this](bool On) { statusBar()->setVisible(On); });
  CreateMetricsCommands(view);

  FInsertMenu = menuBar()->addMenu(QStringLiteral("&Insert"));
  FInsertMenu->addAction(FGlyphActions->Insert);
  CreateInsertCommands(FInsertMenu);

  FFormatMenu = menuBar()->addMenu(QStringLiteral("F&ormat"));
  CreateTableCommands(file, exitSeparator, edit, FFormatMenu);

  FFontMenu = menuBar()->addMenu(QStringLiteral("Fo&nt"));
  CreateFontCommands(FFontMenu);
  CreatePrintCommands(file, exitSeparator);
  CompleteStandardToolbar();
  CreateGlyphPropsCommands();
  CreateSortCommands(FFontMenu);
  CreateValidationCommands();

  FToolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
  FToolsMenu->addAction(FExtract);
  CreateTransformCommands(FToolsMenu);
  CreateKerningCommands(FToolsMenu);
  CreateAutohintCommands(FToolsMenu);
  FToolsMenu->addSeparator();
  FToolsMenu->addAction(QStringLiteral("&Options..."), this, Guarded([this] { OptionsCommand(); }));
  CreateExternalCommands(FToolsMenu);
  CreateNamingCommands();
  CreateTracingCommands();
  CreatePreviewCommands();
  CreateSamplesCommands();

  CreateWindowCommands(menuBar()->addMenu(QStringLiteral("&Window")));
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  FTipOfTheDay = help->addAction(QStringLiteral("&Tip of the Day..."), this, Guarded([this] {
    TTipOfTheDayForm tip(TRegistrySettings::Instance(), this);
    tip.exec();
  }));
  QAction* contents = help->addAction(QStringLiteral("&Contents and Index"), this, Guarded([] {
    if (!OpenManualPage(QStringLiteral("index")))
      TTsyApplication::ShowError(QStringLiteral("The manual is not installed."));
  }));
  contents->setShortcut(QKeySequence(Qt::Key_F1));
  help->addSeparator();
  help->addAction(QStringLiteral("&About..."), this, [this] {
    QMessageBox::about(this, QStringLiteral("About"),
                       ProductTitle() + QStringLiteral("\nAn editor for TrueType fonts."));
  });
  UpdateRecentMenu();
}

TFontOverviewForm* TMainFormTSY4::ActiveOverview() const {
  QMdiSubWindow* active = FMdiArea->activeSubWindow();
  if (!active) {
    // Without an active window (the frame not yet shown), the top one counts;
    // a closed window waiting for its deletion does not.
    const QList<QMdiSubWindow*> list = FMdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = list.rbegin(); it != list.rend() && !active; ++it)
      if (!(*it)->isHidden()) active = *it;
    if (!active) return nullptr;
  }
  if (auto* form = qobject_cast<TFontOverviewForm*>(active->widget())) return form;
  return OverviewOfEditor(active->widget());
}

QList<TFontOverviewForm*> TMainFormTSY4::Overviews() const {
  QList<TFontOverviewForm*> result;
  const QList<QMdiSubWindow*> list = FMdiArea->subWindowList(QMdiArea::CreationOrder);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (auto* form = qobject_cast<TFontOverviewForm*>((*it)->widget())) result.append(form);
  return result;
}

QMdiSubWindow* TMainFormTSY4::SubWindowOf(TFontOverviewForm* Form) const {
  for (QMdiSubWindow* sub : FMdiArea->subWindowList())
    if (sub->widget() == Form) return sub;
  return nullptr;
}

QMessageBox::StandardButton TMainFormTSY4::AskYesNo(const QString& Text) {
  return Question() ? Question()(this, Text)
                    : QMessageBox::question(this, QStringLiteral("Confirm"), Text, QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::Yes);
}

void TMainFormTSY4::ShowProgress(int Percent) {
  // The bar fills the status bar while it shows; the panels come back after.
  const bool show = Percent > 0;
  for (QLabel* panel : FPanels) panel->setVisible(!show);
  FProgress->setVisible(show);
  if (show) FProgress->setValue(std::min(Percent, 100));
}

bool TMainFormTSY4::CloseUntitled(TFontOverviewForm* Form) {
  if (!Form->Manager().IsModified()) return true;
  const QString text = QStringLiteral("Do you want to save changes you made to font %1?")
                           .arg(QString::fromStdString(Form->Manager().FileName()));
  const QMessageBox::StandardButton answer =
      Question() ? Question()(this, text)
                 : QMessageBox::question(this, QStringLiteral("Confirm"), text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::Yes) return SaveForm(Form);
  return answer == QMessageBox::No;
}

void TMainFormTSY4::changeEvent(QEvent* Event) {
  // Children of the MDI area are no windows of their own: the active glyph
  // editor learns from the frame that another window (a dialog, another
  // program) took over.
  if (Event->type() == QEvent::ActivationChange && FLastEditor) FLastEditor->WindowActivationChanged();
  QMainWindow::changeEvent(Event);
}

bool TMainFormTSY4::eventFilter(QObject* Watched, QEvent* Event) {
  // An untitled font must never be written under its made-up name: its close
  // question is answered here, with a name asked for on Yes.
  if (Event->type() == QEvent::Close) {
    auto* form = qobject_cast<TFontOverviewForm*>(Watched);
    if (form && FUntitled.contains(form)) {
      if (!CloseUntitled(form)) {
        Event->ignore();
        return true;
      }
      if (FUntitled.contains(form)) {
        // Still untitled: the user declined to save. The window closes
        // without the overview's own question and stays off the recent list.
        Event->accept();
        return true;
      }
      // Saved under a real name: the overview closes as any other.
    }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

void TMainFormTSY4::closeEvent(QCloseEvent* Event) {
  if (CloseAllFonts())
    Event->accept();
  else
    Event->ignore();
}

void TMainFormTSY4::dragEnterEvent(QDragEnterEvent* Event) {
  if (Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void TMainFormTSY4::dropEvent(QDropEvent* Event) {
  const QList<QUrl> urls = Event->mimeData()->urls();
  Event->acceptProposedAction();
  OpenDroppedFiles(urls);
}

void TMainFormTSY4::StartUp(const QStringList& CommandLineFiles) {
  // Names are kept whole and absolute, as the recent-files list shows them.
  FCommandLine.clear();
  for (const QString& name : CommandLineFiles) FCommandLine.append(QFileInfo(name).absoluteFilePath());
  FStarted = true;
  // The program-wide guidelines; an unreadable file is left alone at exit.
  LoadProgramGuidelines();
  FGuidelinesLoaded = true;
  ScheduleIdle();
}

void TMainFormTSY4::ReceiveFile(const QString& FileName) {
  if (!FileName.isEmpty()) FPendingFiles.append(FileName);
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  ScheduleIdle();
}

void TMainFormTSY4::ScheduleIdle(int DelayMs) {
  if (FIdleScheduled) return;
  FIdleScheduled = true;
  QTimer::singleShot(DelayMs, this, [this] {
    FIdleScheduled = false;
    IdleTurn();
  });
}

void TMainFormTSY4::IdleTurn() {
  if (FFirstIdle && FStarted) {
    FFirstIdle = false;
    for (const QString& name : std::as_const(FCommandLine)) OpenFontFile(name);
    FCommandLine.clear();
    if (TRegistrySettings::Instance().ShowTipOnStartup()) {
      TTipOfTheDayForm tip(TRegistrySettings::Instance(), this);
      tip.exec();
    }
  }
  if (!FOpeningFile && !FPendingFiles.isEmpty()) {
    OpenFontFile(FPendingFiles.takeFirst());
    UpdateInterface();
  }
  // While an open is in progress (a wizard or dialog of it may be up), look
  // again a little later instead of spinning.
  if (!FPendingFiles.isEmpty()) ScheduleIdle(FOpeningFile ? 100 : 0);
}

QMenu* TMainFormTSY4::createPopupMenu() {
  // The items of View > Toolbars themselves, so both stay checked alike.
  auto* menu = new QMenu(this);
  menu->addActions(FToolbarsMenu->actions());
  return menu;
}

void TMainFormTSY4::UpdateInterface() {
  try {
    TFontOverviewForm* form = ActiveOverview();
    const bool open = form != nullptr;
    for (QAction* action : {FSave, FSaveAs, FSaveAll, FClose, FCloseAll}) action->setEnabled(open);
    bool anyModified = false;
    for (TFontOverviewForm* each : Overviews()) {
      anyModified = anyModified || each->Manager().IsModified();
      each->UpdateTitle();
    }
    // An editor behind others is not painted, and its caption (which the
    // Window menu lists) would wait for that: a command that renamed or
    // renumbered glyphs (Sort Glyphs) refreshes it here.
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
      if (auto* editor = qobject_cast<TGlyphEditForm*>(sub->widget())) editor->UpdateCaption();
    FSaveAllButton->setEnabled(anyModified);
    for (QAction* action : std::as_const(FWindowActions)) action->setEnabled(!FMdiArea->subWindowList().isEmpty());
    UpdateHistoryCommands();
    UpdateGlyphActions();
    UpdateTableCommands();
    UpdateFontCommands();
    UpdatePrintCommands();
    UpdateKerningCommands();
    UpdateAutohintCommands();
    UpdateGlyphPropsCommands();
    UpdateGridCommands();
    UpdateNamingCommands();
    UpdateTracingCommands();
    UpdatePreviewCommands();
    UpdateMetricsCommands();
    UpdateSortCommands();
    UpdateTransformCommands();
    UpdateValidationCommands();
    UpdateDrawingTools();
    // The glyph count while an overview is active, "Editing glyph" while an
    // editor is; the editor's own texts stand in panels 0 and 1.
    if (ActiveGlyphEditor()) {
      FPanels[2]->setText(QStringLiteral("Editing glyph"));
    } else if (open) {
      // The editor's coordinates and selection go with it.
      FPanels[0]->clear();
      FPanels[1]->clear();
      FPanels[2]->setText(QStringLiteral("%1 glyphs").arg(form->Manager().Font().GlyphCount()));
    } else {
      FPanels[0]->clear();
      FPanels[1]->clear();
      FPanels[2]->clear();
    }
  } catch (const std::exception& e) {
    // Never a dialog from here: the text goes to the status bar.
    FPanels[0]->setText(QString::fromUtf8(e.what()));
    QApplication::beep();
  }
}

}  // namespace tsy
