#pragma once
// The program's frame window: the menus, the Standard toolbar, the status
// bar and the MDI area that holds one overview window per open font.
// Commands act on the active overview; UpdateInterface brings every action
// into line with it.
#include <QMainWindow>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class QUrl;

namespace tsy {

class TBackgroundWindow;
class TDrawingTools;
class TFindForm;
class TFontOverviewForm;
class TGlyphEditForm;
class TMeasureWindow;
class TMetricsForm;
class TPreviewWindow;
class TSamplesWindow;
class TTransformWindow;
class TRegistrySettings;
class TTrueTypeFontManager;

class TMainFormTSY4 : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainFormTSY4(QWidget* Parent = nullptr);
  ~TMainFormTSY4() override;

  // "Tessary 5.0": the application and frame caption.
  static QString ProductTitle();

  // Opens a font file of any kind the program reads: a font (the load
  // options of the settings apply), a backup (.bak: the font at the offset
  // stored at byte 4, loaded as saved), or a collection (the extraction
  // wizard, preselected with it; no window is opened). AsUntitled names the
  // font "Font<n>.ttf". A failure is shown and gives false.
  bool OpenFontFile(const QString& FileName, bool AsUntitled = false);
  // Asks every overview in turn; stops at the first that refuses.
  bool CloseAllFonts();
  // New Font with the dialog's values; false when a template cannot be read.
  bool CreateNewFont(const QString& FamilyName, const QString& StyleName, bool Symbol);

  // Start-up: the command-line files are opened at the first idle turn, then
  // the tip of the day when the settings ask for it.
  void StartUp(const QStringList& CommandLineFiles);
  // A file handed over by another instance: opened at a later idle turn;
  // the frame comes to the front.
  void ReceiveFile(const QString& FileName);
  // Dropped items: every file in order (folders are skipped); an error in
  // one is shown and the next is handled.
  void OpenDroppedFiles(const QList<QUrl>& Urls);
  const QStringList& PendingFiles() const { return FPendingFiles; }
  // One idle turn: the command line on the first, then one pending file.
  void IdleTurn();

  // The overview of the active window's font (also when a glyph editor of
  // that font is active).
  TFontOverviewForm* ActiveOverview() const;
  // The active window when it is an overview: the glyph commands work there.
  TFontOverviewForm* ActiveOverviewWindow() const;
  // The active window when it is a glyph editor.
  TGlyphEditForm* ActiveGlyphEditor() const;
  // Opens a glyph edit window on Glyph of Form's font.
  void OpenGlyphEditor(TFontOverviewForm* Form, int Glyph);
  // Opens a Metrics window on Form's font with the characters of Glyph, or
  // of the selected glyphs for -1 (mainform_metrics.cpp); returns it.
  TMetricsForm* OpenMetricsWindow(TFontOverviewForm* Form, int Glyph = -1);
  QAction* ActionMetrics() const { return FMetrics; }
  QList<TFontOverviewForm*> Overviews() const;
  // The overview of the font opened from FileName (the same file on disk,
  // whatever the path), or null.
  TFontOverviewForm* OverviewOfFile(const QString& FileName) const;
  QMdiArea* MdiArea() const { return FMdiArea; }
  bool IsUntitled(TFontOverviewForm* Form) const { return FUntitled.contains(Form); }

  // Most recently closed files first, at most ten; kept in the settings.
  const QStringList& RecentFiles() const { return FRecentFiles; }
  void AddRecentFile(const QString& FileName);
  void RemoveRecentFile(const QString& FileName);
  void LoadRecentFiles();
  void SaveRecentFiles();
  // The frame's placement ("Main Window") and the toolbar layout.
  void RestoreLayout();
  void SaveLayout();
  static const char* RecentFilesKey();

  QAction* ActionNew() const { return FNew; }
  QAction* ActionInstalledFont() const { return FInstalledFont; }
  QAction* ActionOpen() const { return FOpen; }
  QAction* ActionSave() const { return FSave; }
  QAction* ActionSaveAs() const { return FSaveAs; }
  QAction* ActionSaveAll() const { return FSaveAll; }
  QAction* ActionClose() const { return FClose; }
  QAction* ActionCloseAll() const { return FCloseAll; }
  QAction* ActionUndo() const { return FUndo; }
  QAction* ActionRedo() const { return FRedo; }
  QAction* ActionExtract() const { return FExtract; }
  QAction* ActionTipOfTheDay() const { return FTipOfTheDay; }
  QMenu* ReopenMenu() const { return FReopen; }
  // The Format menu's table commands, File > Properties and Edit > Find
  // (mainform_format.cpp).
  QMenu* InsertMenu() const { return FInsertMenu; }
  QMenu* FormatMenu() const { return FFormatMenu; }
  QMenu* FontMenu() const { return FFontMenu; }
  QMenu* ToolsMenu() const { return FToolsMenu; }
  // View > Toolbars; a right click on the toolbars shows the same items.
  QMenu* ToolbarsMenu() const { return FToolbarsMenu; }
  QMenu* createPopupMenu() override;
  // The Preview tool window and the overviews' key P (mainform_preview.cpp).
  TPreviewWindow* PreviewWindow() const { return FPreview; }
  static const char* LayoutKeyForTests() { return LayoutKey(); }
  void SetPreviewText(const QString& Text);
  QAction* ActionTest() const { return FTest; }
  QAction* ActionRepeat() const { return FRepeat; }
  QAction* ActionInsertGlyph() const { return FInsertGlyph; }
  QMenu* UndoList() const { return FUndoList; }
  QMenu* RedoList() const { return FRedoList; }
  QToolBar* GridToolbar() const { return FGridToolbar; }
  const QList<QAction*>& GridToggles() const { return FGridToggles; }
  // Every glyph edit window repaints (after a display setting changed).
  void RepaintAllGlyphEditors();
  // The first installed character map program, empty when there is none.
  static QString CharacterMapProgram();
  // Where the user's own fonts live ($XDG_DATA_HOME/fonts).
  static QString UserFontsFolder();
  QAction* ActionInstall() const { return FInstall; }
  QAction* ActionProperties() const { return FProperties; }
  QAction* ActionFind() const { return FFind; }
  TFindForm* FindWindow() const { return FFindForm; }
  QToolBar* StandardToolbar() const { return FToolbar; }
  QLabel* StatusPanel(int Index) const { return FPanels[Index]; }

  // Brings every menu item, button and status panel into line with the
  // active window.
  void UpdateInterface();

  // The Drawing and Glyph toolbars and the tool windows that act on the
  // active glyph editor (mainform_tools.cpp).
  enum class TDrawingAction {
    ZoomIn, ZoomOut, Freehand, Measure, Selection,  // one group, at most one pressed
    ContourMode, PointMode,
    FitOnScreen, ZoomToSelected, PreviousGlyph, NextGlyph,
    Mirror, Flip, RotateLeft, RotateRight, InsertContour,
    Count
  };
  QAction* DrawingAction(TDrawingAction Action) const;
  QToolBar* DrawingToolbar() const;
  QToolBar* GlyphToolbar() const;
  QLineEdit* ZoomField() const;
  TTransformWindow* TransformWindow() const;
  TBackgroundWindow* BackgroundWindow() const;
  TMeasureWindow* MeasureWindow() const;
  // The glyph editor the tools act on: the current MDI child when it is one,
  // also while a tool window has the focus.
  TGlyphEditForm* ToolEditor() const;
  // Raises Zoom in, Freehand and Measure and presses Selection.
  void ResetDrawingTools();
  // Shows, refreshes or hides the Measure window after the editor's
  // interaction state changed.
  void UpdateMeasureWindow();

  // The validation commands: Font > Validate, the Validation toolbar and
  // the hidden Edit items of its two repairs (mainform_validation.cpp).
  enum class TValidationButton {
    ShowReport, RealTime, ShowIntersections, ShowWarningPoints, CorrectDirections, RemoveDuplicates,
    RemoveEmptyAndSmall, RemoveRedundantPoints, AddOnCurveExtremes, Count
  };
  QAction* ValidationAction(TValidationButton Button) const;
  QToolBar* ValidationToolbar() const;
  QAction* ActionValidate() const;
  void ValidationCommand(TValidationButton Button);
  // Brings Glyph's edit window of Form's font to the front, or opens one.
  void ShowGlyphEditor(TFontOverviewForm* Form, int Glyph);
  void CreateValidationCommands();
  void UpdateValidationCommands();
  struct TValidationActions;
  TValidationActions* FValidation = nullptr;  // a child object

  // The question asked before an untitled font with changes closes;
  // replaceable for tests.
  using TQuestion = std::function<QMessageBox::StandardButton(QWidget* Parent, const QString& Text)>;
  static TQuestion SetQuestion(TQuestion Question);

protected:
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  // The glyph and clipboard commands (mainform_glyphs.cpp).
  struct TGlyphActions {
    QAction *Cut = nullptr, *Copy = nullptr, *Paste = nullptr, *PasteSpecial = nullptr, *Delete = nullptr;
    QAction *Insert = nullptr, *SelectIncomplete = nullptr, *MakeEmpty = nullptr, *MakeSimple = nullptr;
    QAction *ZoomIn = nullptr, *ZoomOut = nullptr, *Fit = nullptr;
  };
  void CreateDrawingTools(QMenu* View, QMenu* Toolbars);
  void UpdateDrawingTools();
  void ConnectToolEditor(TGlyphEditForm* Editor);
  void DrawingToolTriggered(TDrawingAction Action, bool Checked);
  void ShowZoomFactor(double Factor);
  void ShowToolWindow(QWidget* Window, bool Show);
  // The settings key of the frame's layout: docks, toolbars and the places
  // of the floating tool windows that are not docks (the Preview).
  static const char* LayoutKey();
  // A tool window that is not a dock takes its place and size from the last
  // run; false when none was kept.
  bool RestoreToolWindowPlace(QWidget* Window);
  // Window is placed (from the last run, or beside the frame) when it is
  // first shown.
  void MarkToolWindowUnplaced(QWidget* Window);
  void SaveToolWindowPlaces();
  void CreateGlyphActions(QMenu* Edit);
  // Undo, Redo and Repeat, the editor's Edit items, Insert > Points and the
  // Standard toolbar's buttons (mainform_edit.cpp).
  void CreateEditCommands(QMenu* Edit);
  void CreateInsertCommands(QMenu* Insert);
  void CompleteStandardToolbar();
  void UpdateHistoryCommands();
  // The Grid toolbar, the View menu's grid items, grid and guideline
  // options and Launch Externals (mainform_grid.cpp).
  void CreateGridCommands(QMenu* View, QMenu* Toolbars);
  void CreateExternalCommands(QMenu* Tools);
  void UpdateGridCommands();
  // The Window menu (mainform_window.cpp).
  void CreateWindowCommands(QMenu* Window);
  // The Font menu (mainform_font.cpp).
  void CreateFontCommands(QMenu* Font);
  void UpdateFontCommands();
  void InstallCommand();
  // Tools > AutoNaming (mainform_naming.cpp).
  void CreateNamingCommands();
  void UpdateNamingCommands();
  QAction* FAutoNaming = nullptr;
  // File > Print (mainform_print.cpp).
  void CreatePrintCommands(QMenu* File, QAction* Before);
  void UpdatePrintCommands();
  QAction* FPrint = nullptr;
  // Insert > Glyph... and its toolbar button (mainform_glyphprops.cpp).
  void CreateGlyphPropsCommands();
  void UpdateGlyphPropsCommands();
  QAction* FAddMember = nullptr;
  // Sort Glyphs in the Font menu (mainform_sort.cpp).
  void CreateSortCommands(QMenu* Font);
  void UpdateSortCommands();
  QAction* FSortGlyphs = nullptr;
  // The Preview tool window and View > Toolbars > Preview (mainform_preview.cpp).
  void CreatePreviewCommands();
  void UpdatePreviewCommands();
  TPreviewWindow* FPreview = nullptr;
  QAction* FShowPreview = nullptr;
  // View > Metrics (mainform_metrics.cpp).
  void CreateMetricsCommands(QMenu* View);
  void UpdateMetricsCommands();
  QAction* FMetrics = nullptr;
  // The Samples tool window, View > Toolbars > Samples, and its reload after
  // the options (mainform_samples.cpp).
public:
  TSamplesWindow* SamplesWindow() const { return FSamples; }
  void ReloadSamples();

private:
  void CreateSamplesCommands();
  TSamplesWindow* FSamples = nullptr;
  // Import Image in the Tools menu and on the Glyph toolbar (mainform_tracing.cpp).
  void CreateTracingCommands();
  void UpdateTracingCommands();
  QAction* FImportImage = nullptr;
  // AutoMetrics and AutoKern in the Tools menu (mainform_kerning.cpp).
  void CreateKerningCommands(QMenu* Tools);
  void UpdateKerningCommands();
  QAction* FAutoMetrics = nullptr;
  QAction* FAutoKern = nullptr;
  // Autohint in the Tools menu (mainform_autohint.cpp).
  void CreateAutohintCommands(QMenu* Tools);
  void UpdateAutohintCommands();
  QAction* FAutohint = nullptr;
  // Glyph Transformer in the Tools menu (mainform_transform.cpp).
  void CreateTransformCommands(QMenu* Tools);
  void UpdateTransformCommands();
  QAction* FGlyphTransformer = nullptr;
  void UpdateGlyphActions();
  void CreateZoomActions(QMenu* View);
  void CreateTableCommands(QMenu* File, QAction* FileBefore, QMenu* Edit, QMenu* Format);
  void UpdateTableCommands();
  void OptionsCommand();
  TFontOverviewForm* OverviewOfEditor(QWidget* Widget) const;
  void CloseGlyphEditors(TFontOverviewForm* Form);
  void CreateActions();
  void CreateMenus();
  void OpenCommand();
  void InstalledFontCommand();
  void NewFontCommand();
  void ExtractCommand(const QString& Preselected);
  void SaveActive();
  void SaveAll();
  bool SaveForm(TFontOverviewForm* Form);
  // A percentage above 0 shows the progress bar over the status panels; 0
  // hides it.
  void ShowProgress(int Percent);
  // A Yes/No question through the replaceable question hook.
  QMessageBox::StandardButton AskYesNo(const QString& Text);
  void CloseActive();
  void UpdateRecentMenu();
  void ReopenFile(const QString& FileName);
  bool LoadInto(TTrueTypeFontManager& Manager, const QString& FileName, bool Backup, bool& Collection);
  TFontOverviewForm* CreateOverviewWindow(std::unique_ptr<TTrueTypeFontManager> Manager, const QString& Title,
                                          bool Untitled);
  bool CloseUntitled(TFontOverviewForm* Form);
  void ScheduleIdle(int DelayMs = 0);
  QMdiSubWindow* SubWindowOf(TFontOverviewForm* Form) const;

  std::unique_ptr<TGlyphActions> FGlyphActions;
  TDrawingTools* FTools = nullptr;  // a child object
  QHash<QAction*, void (*)(TFontOverviewForm&)> FOverviewCommands;
  QMdiArea* FMdiArea = nullptr;
  // The glyph editor that was the active child last (it loses the
  // activation when another child takes it).
  QPointer<TGlyphEditForm> FLastEditor;
  QToolBar* FToolbar = nullptr;
  QLabel* FPanels[3] = {};
  QProgressBar* FProgress = nullptr;
  QAction* FNew = nullptr;
  QAction* FInstalledFont = nullptr;
  QAction* FOpen = nullptr;
  QAction* FSave = nullptr;
  QAction* FSaveAs = nullptr;
  QAction* FSaveAll = nullptr;
  QAction* FSaveAllButton = nullptr;
  QAction* FClose = nullptr;
  QAction* FCloseAll = nullptr;
  QAction* FExit = nullptr;
  QAction* FUndo = nullptr;
  QAction* FRedo = nullptr;
  QAction* FExtract = nullptr;
  QAction* FTipOfTheDay = nullptr;
  QList<QAction*> FWindowActions;
  QMenu* FReopen = nullptr;
  QMenu* FInsertMenu = nullptr;
  QMenu* FFormatMenu = nullptr;
  QMenu* FFontMenu = nullptr;
  QMenu* FToolsMenu = nullptr;
  QMenu* FToolbarsMenu = nullptr;
  QAction* FTest = nullptr;
  QAction *FRepeat = nullptr, *FChangeDirection = nullptr, *FCurveOn = nullptr, *FCurveOff = nullptr;
  QAction *FJoinContours = nullptr, *FSplitContours = nullptr, *FInsertPoints = nullptr, *FInsertGlyph = nullptr;
  // Insert > Contour...: starts what the Glyph toolbar's Insert Contour button starts.
  QAction* FInsertContour = nullptr;
  QMenu *FCurveMenu = nullptr, *FUndoList = nullptr, *FRedoList = nullptr;
  QToolBar* FGridToolbar = nullptr;
  QList<QAction*> FGridToggles;
  QAction* FCharacterMap = nullptr;
  QAction* FInstall = nullptr;
  QList<QAction*> FFormatActions;
  QAction* FProperties = nullptr;
  QAction* FFind = nullptr;
  TFindForm* FFindForm = nullptr;  // a child window, created with the frame
  QStringList FRecentFiles;
  QStringList FCommandLine;
  QStringList FPendingFiles;
  QSet<TFontOverviewForm*> FUntitled;
  int FUntitledCount = 0;
  bool FFirstIdle = true;
  bool FStarted = false;
  bool FIdleScheduled = false;
  bool FOpeningFile = false;
  bool FBusy = false;
  bool FGuidelinesLoaded = false;
};

}  // namespace tsy
