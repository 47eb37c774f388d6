/*
 * Runs a font's overview window: a glyph grid over the font manager, with the context menu, keys,
 * bookmarks, cell settings and saving. The manager's callbacks are pointed at this window in the
 * constructor and cleared in the destructor; edits reach the grid through FontChanged and the
 * stateChanged signal. Saving goes through SaveFont or SaveFontAs, then WriteFont, which writes
 * through a progress form on a worker and marks the history saved only on success. Questions, the
 * save-name dialog and the font folders can each be replaced through static hooks, so they can be
 * answered without real dialogs.
 */
#include "shell/fontoverviewform.h"
#include "shell/overviewcommands.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "application/bookmarkstore.h"
#include "application/tsyapplication.h"
#include "common/numeric.h"
#include "document/backupfile.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/fontexception.h"
#include "glyphgrid/glyphgrid.h"
#include "preview/previewlayout.h"
#include "settings/registrysettings.h"
#include "shell/loadrepairsbar.h"
#include "tools/importimage.h"
#include "tools/savefontprogressform.h"

namespace tsy {

namespace {
// Static hooks shared by every overview window; an empty function means the real dialog is used.
TFontOverviewForm::TQuestion& Question() {
  static TFontOverviewForm::TQuestion question;
  return question;
}
TFontOverviewForm::TSaveName& SaveNameDialog() {
  static TFontOverviewForm::TSaveName dialog;
  return dialog;
}
// An empty list means the built-in folders of FontFolders are used.
QStringList& FontFolderOverride() {
  static QStringList folders;
  return folders;
}
QString Native(const std::string& Name) { return QString::fromStdString(Name); }

// The digit of Ctrl+0..9, also when Shift turned it into the symbol above it
// on the keyboard; -1 for any other key.
int DigitOfKey(int Key) {
  // Plain digit keys map directly: Key_7 gives 7.
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return Key - Qt::Key_0;
  // Index is the digit: Shift+0 arrives as ')', Shift+1 as '!', and so on along the row.
  static const int kShifted[] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,        Qt::Key_NumberSign,
                                 Qt::Key_Dollar,     Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                 Qt::Key_Asterisk,   Qt::Key_ParenLeft};
  for (int d = 0; d < 10; ++d)
    if (Key == kShifted[d]) return d;
  return -1;
}

// Sets the busy cursor for its lifetime and restores it on every exit, exceptions included.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// Moves the current hook out and returns it, so a caller can put it back afterwards.
TFontOverviewForm::TQuestion TFontOverviewForm::SetQuestion(TQuestion NewQuestion) {
  TQuestion previous = std::move(Question());
  Question() = std::move(NewQuestion);
  return previous;
}

TFontOverviewForm::TSaveName TFontOverviewForm::SetSaveNameDialog(TSaveName Dialog) {
  TSaveName previous = std::move(SaveNameDialog());
  SaveNameDialog() = std::move(Dialog);
  return previous;
}

// The overridden list, when set, replaces the defaults entirely.
QStringList TFontOverviewForm::FontFolders() {
  if (!FontFolderOverride().isEmpty()) return FontFolderOverride();
  return {QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("fonts")),
          QDir::home().filePath(QStringLiteral(".fonts")), QStringLiteral("/usr/share/fonts"),
          QStringLiteral("/usr/local/share/fonts")};
}

void TFontOverviewForm::SetFontFolders(const QStringList& Folders) { FontFolderOverride() = Folders; }

TFontOverviewForm::TFontOverviewForm(std::unique_ptr<TTrueTypeFontManager> Manager, QWidget* Parent)
    : TFontWindow(Parent), FManager(std::move(Manager)) {
  // The window is deleted when closed, taking its manager with it.
  setAttribute(Qt::WA_DeleteOnClose);
  FGrid = new TGlyphGrid(*FManager, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FGrid);
  connect(FGrid, &TGlyphGrid::selectionChanged, this, &TFontOverviewForm::stateChanged);
  // A double click opens an editor whatever the number already open.
  connect(FGrid, &TGlyphGrid::glyphActivated, this, &TFontOverviewForm::openGlyphRequested);
  connect(FGrid, &TGlyphGrid::contextMenuWanted, this, [this](const QPoint& Global) {
    // A fresh menu per request, deleted when it closes, so its enabled states match the selection
    // at that moment.
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Global);
  });
  // The window sees the grid's keys first.
  FGrid->installEventFilter(this);
  // Asked on demand, so the grid always sees the store's current bookmarks for this font.
  FGrid->SetBookmarkGlyphs([this] { return TBookmarkStore::Bookmarks().BookmarkGlyphs(FManager->Font()); });
  // The manager's events call back into this window, which outlives none of
  // them: the manager is destroyed with it.
  FManager->OnChange = [this](TTrueTypeFontManager&) { FontChanged(); };
  FManager->OnAfterUndo = [this](TTrueTypeFontManager&) { HistoryFinished(); };
  FManager->OnFileNameChange = [this](TTrueTypeFontManager&, const std::string&) { UpdateTitle(); };
  // A change of the glyph order that would remove tables asks first and
  // names what it removed; the busy cursor of the command is lifted while
  // the question waits.
  FManager->OnConfirmTableLoss = [this](TTrueTypeFontManager&, const std::string& Question) {
    // The busy cursor is lifted only if one was set, and set again after the answer so the running
    // command keeps it.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::restoreOverrideCursor();
    const bool yes = Ask(QString::fromStdString(Question), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    return yes;
  };
  FManager->OnTablesRemoved = [this](TTrueTypeFontManager&, const std::string& Message) {
    // Shown once the command has finished and its busy cursor is gone.
    QTimer::singleShot(0, this, [this, text = QString::fromStdString(Message)] { Inform(text); });
  };
  UpdateTitle();
  // Settings are read once the grid and callbacks exist, because ApplySettings configures both the
  // grid and the history.
  try {
    ApplySettings();
  } catch (...) {
    // A damaged setting has been reset to its default; the window goes on
    // with the cells it has.
    TTsyApplication::ShowException(std::current_exception());
  }
  // Marks the window and grid ready only after settings are applied; closeEvent clears both again.
  FInitialised = true;
  FGrid->SetInitialised(true);
  resize(640, 480);
}

TFontOverviewForm::~TFontOverviewForm() {
  // Clears every callback set in the constructor, so the manager, destroyed after this body, can
  // no longer reach the window.
  FManager->OnChange = nullptr;
  FManager->OnAfterUndo = nullptr;
  FManager->OnFileNameChange = nullptr;
  FManager->OnConfirmTableLoss = nullptr;
  FManager->OnTablesRemoved = nullptr;
}

void TFontOverviewForm::ShowLoadRepairs(const QStringList& Repairs) {
  // Any earlier bar is removed first; an empty list leaves the window without one.
  delete FRepairsBar;
  FRepairsBar = nullptr;
  if (Repairs.isEmpty()) return;
  FRepairsBar = new TLoadRepairsBar(QString::fromStdString(FManager->FileName()), Repairs, this);
  // Inserted at index 0 of the window's layout, above the grid.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, FRepairsBar);
  // A child added to a window already on screen stays hidden unless told.
  FRepairsBar->show();
}

void TFontOverviewForm::ApplySettings() {
  TRegistrySettings& s = TRegistrySettings::Instance();
  TGlyphCellOptions options;
  // Every cell option is read afresh from the settings on each call, so any changed setting takes
  // effect.
  options.Width = s.OverviewSingleWidth();
  options.Height = s.OverviewSingleHeight();
  options.ShowCaption = s.OverviewShowCaption();
  options.UseColor = s.OverviewUseColor();
  options.ShowSample = s.OverviewShowSample();
  options.SampleFont = Native(s.OverviewSampleFont());
  options.Smooth = s.OverviewSmoothGlyphs();
  options.CaptionType = s.GlyphCaptionType();
  options.Hexadecimal = s.ValueHexadecimal();
  FGrid->SetOptions(options);
  FManager->History().SetMaxCount(s.OverviewUndoLimitMaxCount());
  // The stored size is multiplied by 1024: a stored 512 becomes 524288.
  FManager->History().SetMaxSize(s.OverviewUndoLimitMaxSize() * 1024);
  // Bookmarks or captions may have changed without a font change.
  FGrid->FontChanged();
}

void TFontOverviewForm::UpdateTitle() {
  // Qt replaces the [*] marker with the modified mark while setWindowModified is true.
  setWindowTitle(QFileInfo(Native(FManager->FileName())).fileName() + QStringLiteral("[*]"));
  setWindowModified(FManager->IsModified());
}

void TFontOverviewForm::FontChanged() {
  FGrid->FontChanged();
  UpdateTitle();
  emit stateChanged();
}

void TFontOverviewForm::HistoryFinished() {
  // The grid hears of the finished undo before the general refresh.
  FGrid->HistoryFinished();
  FontChanged();
}

// ---- Selection, editors, bookmarks

void TFontOverviewForm::FocusGlyph(int Glyph) { FGrid->FocusGlyph(Glyph); }

int TFontOverviewForm::OpenGlyphEditors() {
  const std::vector<int32_t> selected = FManager->SelectedGlyphs().Glyphs();
  // Opens no more editors than the free editor slots: with 5 selected and 2 slots left, only the
  // first 2 selected glyphs open; when no slot is left n is zero or less and none opens.
  const int n = std::min(int(selected.size()), kMaxGlyphEditors - FManager->EditWindows().WindowCount());
  for (int i = 0; i < n; ++i) emit openGlyphRequested(selected[size_t(i)]);
  // Clamped so the count is never negative.
  return std::max(n, 0);
}

int TFontOverviewForm::BookmarkGlyph(int N) const { return TBookmarkStore::Bookmarks().BookmarkGlyph(FManager->Font(), N); }

void TFontOverviewForm::ToggleBookmark(int N) {
  // An empty font has no glyph to mark.
  if (FManager->Font().GlyphCount() == 0) return;
  // The focused index is clamped to the last glyph, so a focus beyond the end marks the final
  // glyph.
  const int focused = std::min(FGrid->FocusedGlyph(), int(FManager->Font().GlyphCount()) - 1);
  TBookmarkStore::Bookmarks().ToggleBookmark(FManager->Font(), N, focused);
  // Saved at once, and this grid refreshed through ApplySettings.
  TBookmarkStore::Save();
  ApplySettings();
  // The bookmarks belong to every open font: the other grids show the new
  // marks as well.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* grid = qobject_cast<TGlyphGrid*>(widget); grid && grid != FGrid) grid->viewport()->update();
}

void TFontOverviewForm::GotoBookmark(int N) {
  const int glyph = BookmarkGlyph(N);
  // An empty bookmark gives a negative glyph and nothing happens.
  if (glyph >= 0) FocusGlyph(glyph);
}

// ---- Settings changed from the window

void TFontOverviewForm::ScaleCells(double Factor) {
  TRegistrySettings& s = TRegistrySettings::Instance();
  // Kept inside the sizes the options dialog offers: a larger value would be
  // refused by the next read of the setting.
  s.SetOverviewSingleWidth(std::clamp(RoundHalfUp(s.OverviewSingleWidth() * Factor), 32, 200));
  // Example: a width of 180 scaled by 1.25 gives 225 and is stored as 200; a height of 26 scaled
  // by 0.8 rounds to 21 and is raised to 24.
  s.SetOverviewSingleHeight(std::clamp(RoundHalfUp(s.OverviewSingleHeight() * Factor), 24, 200));
  ApplySettings();
}

void TFontOverviewForm::SetCaptionType(int Type) {
  TRegistrySettings& s = TRegistrySettings::Instance();
  // Choosing a caption type also makes captions visible.
  s.SetOverviewShowCaption(true);
  s.SetGlyphCaptionType(Type);
  ApplySettings();
}

void TFontOverviewForm::ToggleCaptions() {
  TRegistrySettings& s = TRegistrySettings::Instance();
  // Flips only visibility; the caption type is kept for when captions return.
  s.SetOverviewShowCaption(!s.OverviewShowCaption());
  ApplySettings();
}

// ---- Context menu and keys

QMenu* TFontOverviewForm::CreateContextMenu() {
  auto* menu = new QMenu(this);
  // Actions that act on glyphs are enabled only when at least one glyph is selected.
  const int selected = FManager->SelectedGlyphs().Count();
  QAction* edit = menu->addAction(QStringLiteral("&Edit"), this, Guarded([this] { OpenGlyphEditors(); }));
  edit->setEnabled(selected > 0);
  menu->addAction(QStringLiteral("&Metrics"), this, [this] { emit metricsRequested(); })->setEnabled(selected > 0);
  // Wraps an overview command so the window's state is announced after it runs.
  auto command = [this](void (*Command)(TFontOverviewForm&)) {
    return Guarded([this, Command] {
      Command(*this);
      emit stateChanged();
    });
  };
  QAction* cut = menu->addAction(QStringLiteral("Cu&t"), this, command(&overview::Cut));
  cut->setShortcut(QKeySequence::Cut);
  cut->setEnabled(selected > 0);
  QAction* copy = menu->addAction(QStringLiteral("&Copy"), this, command(&overview::Copy));
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(selected > 0);
  QAction* paste = menu->addAction(QStringLiteral("&Paste"), this, command(&overview::Paste));
  paste->setShortcut(QKeySequence::Paste);
  paste->setEnabled(overview::CanPaste(*this));
  menu->addAction(QStringLiteral("&Add"), this, command(&overview::AddGlyph));
  menu->addAction(QStringLiteral("&Delete"), this, command(&overview::Delete))->setEnabled(selected > 0);
  menu->addAction(QStringLiteral("&Used By..."), this, command(&overview::ShowUsedBy))
      ->setEnabled(overview::CanShowUsedBy(*this));
  menu->addSeparator();

  TRegistrySettings& s = TRegistrySettings::Instance();
  QMenu* caption = menu->addMenu(QStringLiteral("Ca&ption"));
  auto* group = new QActionGroup(caption);
  const bool shown = s.OverviewShowCaption();
  const int type = s.GlyphCaptionType();
  const char* const kCaptionNames[] = {"&Postscript Name",  "&Unicode Mappings",   "Ma&cintosh Mappings",
                                       "&ISO Mappings",     "&Microsoft Mappings", "&Glyph Index"};
  // The six types are exclusive within the group; none is checked while captions are hidden.
  for (int t = 0; t < 6; ++t) {
    QAction* a = caption->addAction(QLatin1String(kCaptionNames[t]), this, Guarded([this, t] { SetCaptionType(t); }));
    a->setCheckable(true);
    a->setChecked(shown && type == t);
    group->addAction(a);
  }
  caption->addSeparator();
  QAction* visible = caption->addAction(QStringLiteral("&Visible"), this, Guarded([this] { ToggleCaptions(); }));
  visible->setCheckable(true);
  visible->setChecked(shown);

  QMenu* toggle = menu->addMenu(QStringLiteral("&Toggle Bookmarks"));
  QMenu* go = menu->addMenu(QStringLiteral("&Goto Bookmarks"));
  for (int n = 0; n < TBookmarks::kCount; ++n) {
    const QString name = QStringLiteral("Bookmark &%1").arg(n);
    // A bookmark in use is shown checked under Toggle and is the only kind enabled under Goto.
    const bool leads = BookmarkGlyph(n) >= 0;
    QAction* t = toggle->addAction(name, this, Guarded([this, n] { ToggleBookmark(n); }));
    t->setCheckable(true);
    t->setChecked(leads);
    QAction* g = go->addAction(name, this, Guarded([this, n] { GotoBookmark(n); }));
    g->setEnabled(leads);
  }
  menu->addSeparator();
  // The shortcut is shown here; the key itself is handled with the others.
  QAction* all = menu->addAction(QStringLiteral("Select &All"), this, Guarded([this] {
                                   FManager->SelectAllGlyphs(true);
                                   FGrid->SelectionChanged();
                                 }));
  // WidgetShortcut limits this shortcut to the menu itself, so it does not compete with
  // HandleKey's Ctrl+A.
  all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  all->setShortcutContext(Qt::WidgetShortcut);
  menu->addAction(QStringLiteral("Clear &Selection"), this, Guarded([this] {
                    FManager->SelectedGlyphs().Clear();
                    FManager->Changed();
                  }));
  menu->addAction(QStringLiteral("&Properties..."), this, command(&overview::ShowGlyphProperties))
      ->setEnabled(overview::CanShowGlyphProperties(*this));
  menu->addAction(QStringLiteral("&Import Image..."), this, Guarded([this] {
                    TImageImport::IntoSelectedGlyph(*FManager, this, TRegistrySettings::Instance());
                  }))->setEnabled(TImageImport::SelectedImportGlyph(*FManager) >= 0);
  return menu;
}

bool TFontOverviewForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Only key presses on the grid are looked at; a key HandleKey takes is consumed.
  if (Watched == FGrid && Event->type() == QEvent::KeyPress) {
    try {
      if (HandleKey(static_cast<QKeyEvent*>(Event))) return true;
    } catch (...) {
      TTsyApplication::ShowException(std::current_exception());
      // A failing key command is reported and the key still counts as handled.
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

bool TFontOverviewForm::HandleKey(QKeyEvent* Event) {
  // The keypad flag is removed from the modifiers, so keypad Enter and digits match the plain
  // cases; it is kept apart to tell the keypad's plus and minus from the main keys.
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  const bool keypad = Event->modifiers() & Qt::KeypadModifier;
  const int key = Event->key();
  const int digit = DigitOfKey(key);
  if (mods == Qt::NoModifier) {
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
      if (key == Qt::Key_Delete)
        overview::Delete(*this);
      else
        overview::MakeEmpty(*this);
      emit stateChanged();
      return true;
    }
    if (keypad && key == Qt::Key_Plus) return ScaleCells(1.25), true;
    // 0.8 is the inverse of 1.25, so one step up and one down return to the start except for
    // rounding and the size limits.
    if (keypad && key == Qt::Key_Minus) return ScaleCells(0.8), true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return OpenGlyphEditors(), true;
    if (key == Qt::Key_M) return emit metricsRequested(), true;
    if (key == Qt::Key_P) {
      emit previewTextRequested(QString::fromStdU16String(
          PreviewTextOfGlyphs(FManager->Font(), FManager->SelectedGlyphs().Glyphs())));
      return true;
    }
  }
  // Ctrl+Shift with a digit toggles that bookmark; DigitOfKey accepts the shifted symbol the key
  // produces.
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && digit >= 0) return ToggleBookmark(digit), true;
  if (mods == Qt::ControlModifier && digit >= 0) return GotoBookmark(digit), true;
  if (mods == Qt::ControlModifier && key == Qt::Key_Home) return FocusGlyph(0), true;
  if (mods == Qt::ControlModifier && key == Qt::Key_End) return FocusGlyph(int(FManager->Font().GlyphCount()) - 1), true;
  if (mods == Qt::ControlModifier && key == Qt::Key_A) {
    FManager->SelectAllGlyphs(true);
    FGrid->SelectionChanged();
    return true;
  }
  if (mods == Qt::AltModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    overview::ShowGlyphProperties(*this);
    emit stateChanged();
    return true;
  }
  // Unhandled keys go on to the grid.
  return false;
}

// ---- Saving

QMessageBox::StandardButton TFontOverviewForm::Ask(const QString& Text, QMessageBox::StandardButtons Buttons) {
  if (Question()) return Question()(this, Text);
  // The default button is Yes when offered, otherwise OK.
  const QMessageBox::StandardButton first = (Buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
  return QMessageBox::question(this, QStringLiteral("Confirm"), Text, Buttons, first);
}

void TFontOverviewForm::Inform(const QString& Text) {
  if (Question()) {
    // The same hook answers informational messages; its answer is ignored.
    Question()(this, Text);
    return;
  }
  QMessageBox::information(this, QStringLiteral("Information"), Text);
}

bool TFontOverviewForm::NeedsNewName() const {
  // A collection, an OpenType or a backup file is never written over: only
  // the formats Save writes keep their name.
  const QString suffix = QFileInfo(Native(FManager->FileName())).suffix().toLower();
  // Compared in lower case: Font.TTF keeps its name, while Font.otf or Font.ttc must be saved
  // under a new one.
  return suffix != QLatin1String("ttf") && suffix != QLatin1String("woff") && suffix != QLatin1String("woff2");
}

namespace {
// Same order as SaveFilters, so a filter's index picks the format.
const TFontFileFormat kSaveFormats[] = {TFontFileFormat::TrueType, TFontFileFormat::WOFF, TFontFileFormat::WOFF2};
QString SuffixOf(TFontFileFormat Format) {
  switch (Format) {
    case TFontFileFormat::WOFF: return QStringLiteral(".woff");
    case TFontFileFormat::WOFF2: return QStringLiteral(".woff2");
    case TFontFileFormat::TrueType: break;
  }
  return QStringLiteral(".ttf");
}
}  // namespace

QStringList TFontOverviewForm::SaveFilters() {
  return {QStringLiteral("TrueType font files (*.ttf)"), QStringLiteral("WOFF web font files (*.woff)"),
          QStringLiteral("WOFF2 web font files (*.woff2)")};
}

bool TFontOverviewForm::SaveFont() {
  // An untitled font, or one whose suffix Save does not keep, goes to Save As.
  if (FUntitled || NeedsNewName()) return SaveFontAs();
  const QString file = Native(FManager->FileName());
  if (!MayOverwrite(file)) return false;
  // The backup is made before writing, only when the setting asks for it.
  if (TRegistrySettings::Instance().AlwaysCreateBackupCopy()) CreateBackup(file.toStdString());
  return WriteFont(file);
}

bool TFontOverviewForm::SaveFontAs() {
  const QFileInfo current(Native(FManager->FileName()));
  const TFontFileFormat opened = FManager->Font().FileFormat;
  // The proposal keeps folder and base name with the suffix of the format the font was opened in:
  // a.woff stays a.woff.
  QString proposed = current.dir().filePath(current.completeBaseName() + SuffixOf(opened));
  const QStringList filters = SaveFilters();
  QString filter = filters[int(std::find(std::begin(kSaveFormats), std::end(kSaveFormats), opened) - kSaveFormats)];
  QString name;
  TFontFileFormat format = opened;
  // Each refused answer below loops back to the name dialog, proposing the last name given.
  for (;;) {
    if (SaveNameDialog())
      name = SaveNameDialog()(this, proposed, filter);
    else
      name = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), proposed, filters.join(QStringLiteral(";;")),
                                          &filter, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return false;
    // The chosen filter names the format; without one the extension does.
    const qsizetype picked = filters.indexOf(filter);
    format = picked >= 0 ? kSaveFormats[picked] : SaveFormatFor(name.toStdString(), opened);
    // The suffix comes first, so that the question below is about the file
    // that will really be written.
    if (QFileInfo(name).suffix().isEmpty()) name += SuffixOf(format);
    proposed = name;
    const QFileInfo chosen(name);
    const bool sameFile = chosen.absoluteFilePath() == current.absoluteFilePath();
    const QString folder = chosen.absolutePath() + QLatin1Char('/');
    const QStringList fontFolders = FontFolders();
    const bool inFontFolder = std::any_of(fontFolders.begin(), fontFolders.end(), [&](const QString& F) {
      // The trailing slash makes the test match whole folder names: /usr/share/fonts/x/ matches
      // /usr/share/fonts/, but /usr/share/fontsx/ does not.
      return folder.startsWith(QDir(F).absolutePath() + QLatin1Char('/'), Qt::CaseInsensitive);
    });
    if (inFontFolder && !sameFile) {
      const QMessageBox::StandardButton answer =
          Ask(QStringLiteral("Saving fonts in Windows fonts folder could confuse your system. Continue anyway?"),
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      if (answer == QMessageBox::Cancel) return false;
      // No asks for another name; Cancel ends Save As.
      if (answer != QMessageBox::Yes) continue;
    }
    if (chosen.exists() && !sameFile &&
        Ask(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      continue;
    // Saving over the opened file asks no replace question, only whether a file changed on disk
    // may be overwritten.
    if (sameFile && !MayOverwrite(name)) return false;
    break;
  }
  // Name and format change only once a name has been accepted.
  FManager->SetFileName(name.toStdString());
  FManager->Font().FileFormat = format;
  return WriteFont(name);
}

bool TFontOverviewForm::MayOverwrite(const QString& FileName) {
  // Asks only when the font reports the file replaced on disk since it was read.
  if (!FManager->Font().FileReplacedOnDisk(FileName.toStdString())) return true;
  return Ask(QStringLiteral("The file was changed by another program since it was opened. Overwrite it?"),
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TFontOverviewForm::WriteFont(const QString& FileName) {
  std::vector<std::string> notes;
  if (!WriteFontFile(FileName, notes)) {
    // On failure the title and state are refreshed but the history keeps its unsaved mark.
    UpdateTitle();
    emit stateChanged();
    return false;
  }
  FManager->History().MarkSaved();
  FUntitled = false;
  UpdateTitle();
  emit stateChanged();
  // What the file holds differs from the font in the window: say so, as the
  // command line does.
  if (!notes.empty()) {
    QStringList lines;
    for (const std::string& n : notes) lines << QString::fromStdString(n);
    Inform(QStringLiteral("%1 was saved with these changes:\n%2").arg(QFileInfo(FileName).fileName(), lines.join('\n')));
  }
  return true;
}

bool TFontOverviewForm::WriteFontFile(const QString& FileName, std::vector<std::string>& Notes) {
  TWaitCursor wait;
  try {
    TRegistrySettings& settings = TRegistrySettings::Instance();
    // PrepareSave runs before the writer is built, on this thread.
    FManager->PrepareSave(settings);
    // The write runs on a worker: a large font or a WOFF2 file keeps the
    // windows painting, with the progress window when it takes a while.
    TSaveFontProgressForm writer(*FManager, FileName.toStdString(), this);
    writer.Write();
    // Notes list how the written file differs from the window's font; WriteFont reports them.
    Notes = writer.Notes();
    return true;
  } catch (const EStreamError& e) {
    // The stream error names the system's cause (a full disk, a missing
    // folder, no permission); the file on disk is untouched.
    TTsyApplication::ShowError(
        QStringLiteral("Cannot save font file %1.\n%2").arg(FileName, QString::fromLocal8Bit(e.what())));
  } catch (...) {
    TTsyApplication::ShowException(std::current_exception());
  }
  return false;
}

bool TFontOverviewForm::CanClose() {
  if (!FManager->IsModified()) return true;
  const QString text = QStringLiteral("Do you want to save changes you made to font %1?").arg(Native(FManager->FileName()));
  const QMessageBox::StandardButton answer = Ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Yes closes only if the save succeeds; No closes without saving; Cancel or any other answer
  // keeps the window open.
  if (answer == QMessageBox::Yes) return SaveFont();
  return answer == QMessageBox::No;
}

void TFontOverviewForm::closeEvent(QCloseEvent* Event) {
  if (!CanClose()) {
    Event->ignore();
    return;
  }
  // closing is emitted only once the close is certain.
  emit closing(Native(FManager->FileName()));
  // The next font window opens the way this one was left.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) try {
      // Stored as 2 for maximized, 1 for minimized and 0 otherwise; a failure to store is ignored
      // so the close goes ahead.
      TRegistrySettings::Instance().SetChildWindowState(frame->isMaximized() ? 2 : frame->isMinimized() ? 1 : 0);
    } catch (const std::exception&) {
    }
  // Undoes the constructor's initialised marks before the window is deleted.
  FInitialised = false;
  FGrid->SetInitialised(false);
  Event->accept();
}

}  // namespace tsy
