// The frame's File commands on fonts: opening a file (from the Open dialog,
// the installed fonts, a drop or the command line), a new font from a
// template, Extract from TTC, and saving and closing the fonts' windows.
// Each opened font gets its overview window in the window area.
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QUrl>
#include <new>

#include "application/tsyapplication.h"
#include "dialogs/installedfontsform.h"
#include "dialogs/newtruetypefontform.h"
#include "document/fontmanager.h"
#include "document/newfont.h"
#include "document/openfont.h"
#include "fontfile/collection.h"
#include "fontfile/fontexception.h"
#include "fontfile/primitives.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"
#include "fonts/installedfonts.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "tools/extractfromttcform.h"
#include "tools/extractionprogressform.h"

namespace tsy {

namespace {

// Clears a flag on every way out of a scope.
struct TFlagGuard {
  // The guard holds a reference, so the flag must outlive it. The constructor sets the flag and
  // the destructor clears it, even when an exception leaves the scope.
  bool& Flag;
  explicit TFlagGuard(bool& F) : Flag(F) { Flag = true; }
  ~TFlagGuard() { Flag = false; }
};

int64_t NowLongDateTime() {
  // Seconds since 1904-01-01 00:00, in whole seconds.
  const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0));
  // For example, a current time of 1904-01-02 00:00 would give 86400.
  return epoch.secsTo(QDateTime::currentDateTime());
}

}  // namespace

// Returns true both for a loaded font and for a collection file. For a collection it sets
// Collection and leaves Manager unloaded, so the caller must check the flag first. Backup names
// skip the collection check entirely.
bool TMainFormTSY4::LoadInto(TTrueTypeFontManager& Manager, const QString& FileName, bool Backup, bool& Collection) {
  QString text;
  try {
    const std::string name = FileName.toStdString();
    if (Backup) {
      LoadBackupFont(Manager.Font(), name);
    } else if (TTrueTypeCollection::IsCollectionFile(name)) {
      Collection = true;
      return true;
    } else {
      LoadFontWithSettings(Manager.Font(), name, TRegistrySettings::Instance());
    }
    return true;
  } catch (const FontException& e) {
    text = QString::fromUtf8(e.what());
  } catch (const ERangeError& e) {
    text = QString::fromUtf8(e.what());
  } catch (const std::bad_alloc&) {
    text = QStringLiteral("The system is out of memory. Close some applications and try again.");
  } catch (const EStreamError&) {
    text = QStringLiteral("Could not read font data.");
  } catch (const std::exception&) {
  }
  TTsyApplication::ShowError(text.isEmpty()
                                 ? QStringLiteral("%1 cannot be identified as a TrueType font file.").arg(FileName)
                                 : QStringLiteral("Error opening %1. %2").arg(FileName, text));
  return false;
}

TFontOverviewForm* TMainFormTSY4::OverviewOfFile(const QString& FileName) const {
  // Through links and relative names: the same file on disk is the same font.
  const QString file = QFileInfo(FileName).canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist, so such a name never matches an
  // open font.
  if (file.isEmpty()) return nullptr;
  for (TFontOverviewForm* form : Overviews()) {
    // Untitled windows and hidden windows never count as the open copy of a file.
    if (IsUntitled(form) || form->Untitled()) continue;
    QMdiSubWindow* sub = SubWindowOf(form);
    if (!sub || sub->isHidden()) continue;
    if (QFileInfo(QString::fromStdString(form->Manager().FileName())).canonicalFilePath() == file) return form;
  }
  return nullptr;
}

bool TMainFormTSY4::OpenFontFile(const QString& FileName, bool AsUntitled) {
  // A call made while another load is running only beeps and fails; the guard below sets
  // FOpeningFile for the length of the load.
  if (FOpeningFile) {
    QApplication::beep();
    return false;
  }
  // A second, independent copy of an open font would let one window's save
  // throw away the other's edits: the open one comes to the front instead.
  if (!AsUntitled) {
    if (TFontOverviewForm* open = OverviewOfFile(FileName)) {
      QMdiSubWindow* sub = SubWindowOf(open);
      if (sub->isMinimized()) sub->showNormal();
      FMdiArea->setActiveSubWindow(sub);
      UpdateInterface();
      return true;
    }
  }
  // From here the flag stays set until the function returns or throws, including during the
  // progress callbacks.
  TFlagGuard opening(FOpeningFile);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto manager = std::make_unique<TTrueTypeFontManager>();
  manager->Font().SetProgressHandler([this](TTrueTypeFont&, const std::string&, int Percent) {
    ShowProgress(Percent);
  });
  bool collection = false;
  // A name that looks like a backup is loaded as a backup, so it is never tested as a collection.
  const bool loaded = LoadInto(*manager, FileName, IsBackupFileName(FileName.toStdString()), collection);
  // What the load found and repaired, taken before anything else can load.
  QStringList repairs;
  for (const std::string& warning : TWarningCollector::Warnings()) repairs.append(QString::fromStdString(warning));
  // The progress handler is removed and the progress reset before any return, so a failed load
  // leaves no progress showing.
  manager->Font().SetProgressHandler(nullptr);
  ShowProgress(0);
  QApplication::restoreOverrideCursor();
  if (!loaded) return false;
  if (collection) {
    // A collection is never a document: its manager goes at once and the
    // wizard takes over.
    manager.reset();
    ExtractCommand(FileName);
    return true;
  }
  // An untitled copy gets the next FontN.ttf name: with FUntitledCount at 2, the copy is
  // Font3.ttf. A titled open removes the file from the recent list, and the closing handler adds
  // it back.
  QString title = FileName;
  if (AsUntitled)
    title = QStringLiteral("Font%1.ttf").arg(++FUntitledCount);
  else
    RemoveRecentFile(FileName);
  CreateOverviewWindow(std::move(manager), title, AsUntitled)->ShowLoadRepairs(repairs);
  return true;
}

TFontOverviewForm* TMainFormTSY4::CreateOverviewWindow(std::unique_ptr<TTrueTypeFontManager> Manager,
                                                       const QString& Title, bool Untitled) {
  // The manager's file name becomes the window title, so an untitled font carries its FontN.ttf
  // name rather than the opened path.
  Manager->SetFileName(Title.toStdString());
  auto* form = new TFontOverviewForm(std::move(Manager));
  if (Untitled) {
    FUntitled.insert(form);
    // Only untitled windows get the frame as an event filter.
    form->installEventFilter(this);
  }
  connect(form, &TFontOverviewForm::stateChanged, this, [this] { UpdateInterface(); });
  connect(form, &TFontOverviewForm::previewTextRequested, this, &TMainFormTSY4::SetPreviewText);
  connect(form, &TFontOverviewForm::metricsRequested, this,
          [this, form] { Guarded([this, form] { OpenMetricsWindow(form); })(); });
  connect(form, &TFontOverviewForm::openGlyphRequested, this,
          [this, form](int Glyph) { Guarded([this, form, Glyph] { OpenGlyphEditor(form, Glyph); })(); });
  // On closing, the font's glyph editors close first. Only titled fonts go back to the recent
  // list, under the name the signal carries.
  connect(form, &TFontOverviewForm::closing, this, [this, form](const QString& Name) {
    CloseGlyphEditors(form);
    if (!FUntitled.contains(form)) AddRecentFile(Name);
  });
  connect(form, &QObject::destroyed, this, [this, form] {
    FUntitled.remove(form);
    // The interface update is queued on a zero timer, so it runs after the deletion has finished
    // rather than while the form is being destroyed.
    QTimer::singleShot(0, this, [this] { UpdateInterface(); });
  });
  QMdiSubWindow* sub = FMdiArea->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The count is taken before show: the first window in the area opens maximized, and later ones
  // are only shown.
  const bool only = FMdiArea->subWindowList().size() == 1;
  sub->show();
  if (only) sub->showMaximized();
  FMdiArea->setActiveSubWindow(sub);
  UpdateInterface();
  return form;
}

bool TMainFormTSY4::CreateNewFont(const QString& FamilyName, const QString& StyleName, bool Symbol) {
  const QString file =
      QString::fromStdString(TemplateFontFileName(Symbol ? TTemplateKind::Symbol : TTemplateKind::Unicode));
  auto manager = std::make_unique<TTrueTypeFontManager>();
  try {
    LoadFontWithSettings(manager->Font(), file.toStdString(), TRegistrySettings::Instance());
    ApplyNewFontValues(manager->Font(), FamilyName.toStdString(), StyleName.toStdString(), NowLongDateTime());
  } catch (const std::exception&) {
    TTsyApplication::ShowError(QStringLiteral("The specified file cannot be identified as a TrueType font file."));
    return false;
  }
  CreateOverviewWindow(std::move(manager), QStringLiteral("Font%1.ttf").arg(++FUntitledCount), true);
  return true;
}

void TMainFormTSY4::NewFontCommand() {
  TNewTrueTypeFontForm dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  CreateNewFont(dialog.FamilyName(), dialog.StyleName(), dialog.IsSymbol());
  UpdateInterface();
}

void TMainFormTSY4::OpenCommand() {
  TRegistrySettings& settings = TRegistrySettings::Instance();
  const QStringList names = QFileDialog::getOpenFileNames(
      this, QStringLiteral("Open"), QString::fromStdString(settings.OpenDialogInitialDir()),
      QStringLiteral("Font Files (*.ttf *.otf *.ttc *.woff *.woff2);;Backup Font Files (*.bak)"));
  if (names.isEmpty()) return;
  settings.SetOpenDialogInitialDir(QFileInfo(names.first()).absolutePath().toStdString());
  // Each name opens on its own, so a load failure reported by LoadInto does not stop the remaining
  // files.
  for (const QString& name : names) OpenFontFile(name);
  UpdateInterface();
}

void TMainFormTSY4::InstalledFontCommand() {
  // FBusy blocks reentry. The guard's scope ends before the chosen files open, so the flag is
  // already cleared while they load.
  if (FBusy) return;
  QStringList files;
  {
    TFlagGuard busy(FBusy);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<TInstalledFontsForm> dialog;
    try {
      TInstalledFonts fonts;
      fonts.Fonts.Sort();
      dialog = std::make_unique<TInstalledFontsForm>(fonts.Fonts, this);
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
    if (dialog->exec() != QDialog::Accepted) return;
    files = dialog->SelectedFiles();
  }
  for (const QString& name : files) OpenFontFile(name);
  UpdateInterface();
}

void TMainFormTSY4::ExtractCommand(const QString& Preselected) {
  TExtractFromTTCForm wizard(this);
  wizard.Preselect(Preselected);
  if (wizard.exec() != QDialog::Accepted) return;
  TExtractionJob job{wizard.SourceFile().toStdString(), wizard.DestinationFolder().toStdString(),
                     wizard.Prefix().toStdString(), wizard.Selected(), wizard.Names()};
  TExtractionProgressForm progress(std::move(job), this);
  progress.exec();
  // An error is reported only when the progress dialog returns a non-empty error text, after that
  // dialog has closed.
  if (!progress.ErrorText().isEmpty())
    TTsyApplication::ShowError(TExtractionProgressForm::FailureText() + QLatin1Char('\n') + progress.ErrorText());
}

bool TMainFormTSY4::SaveForm(TFontOverviewForm* Form) {
  // An untitled font has no file yet: it is always saved under a new name.
  if (FUntitled.contains(Form)) {
    if (!Form->SaveFontAs()) return false;
    // Only a successful Save As removes the form from the untitled set; a cancelled one leaves it
    // untitled.
    FUntitled.remove(Form);
    return true;
  }
  return Form->SaveFont();
}

void TMainFormTSY4::SaveActive() {
  if (FBusy) return;
  {
    TFlagGuard busy(FBusy);
    if (auto* form = ActiveOverview()) SaveForm(form);
  }
  UpdateInterface();
}

void TMainFormTSY4::SaveAll() {
  if (FBusy) return;
  {
    TFlagGuard busy(FBusy);
    // The result of each save is ignored and every font is tried, so one cancelled Save As does
    // not stop the rest.
    for (TFontOverviewForm* form : Overviews()) SaveForm(form);
  }
  UpdateInterface();
}

void TMainFormTSY4::CloseActive() {
  TFontOverviewForm* form = ActiveOverview();
  if (!form) return;
  // The overview asks about unsaved changes itself when it is closed.
  if (QMdiSubWindow* sub = SubWindowOf(form)) sub->close();
  UpdateInterface();
}

bool TMainFormTSY4::CloseAllFonts() {
  for (TFontOverviewForm* form : Overviews()) {
    QMdiSubWindow* sub = SubWindowOf(form);
    // The loop stops at the first window that refuses to close and leaves the remaining windows
    // open. Forms without a sub-window are skipped.
    if (sub && !sub->close()) {
      UpdateInterface();
      return false;
    }
  }
  UpdateInterface();
  return true;
}

void TMainFormTSY4::OpenDroppedFiles(const QList<QUrl>& Urls) {
  for (const QUrl& url : Urls) {
    // Non-local URLs and folders are skipped. An exception from one file is shown, and the
    // remaining files are still opened.
    if (!url.isLocalFile()) continue;
    const QString name = url.toLocalFile();
    if (QFileInfo(name).isDir()) continue;
    try {
      OpenFontFile(name);
    } catch (...) {
      TTsyApplication::ShowException(std::current_exception());
    }
  }
  UpdateInterface();
}

}  // namespace tsy
