/*
 * Carries out the overview's glyph commands on the form's font manager: the Can functions test the
 * glyph selection or the clipboard, and most commands test the same condition again and return
 * early when it fails. Clipboard work goes through a TSystemClipboard made for each call and
 * handed to the copy and paste functions. Cut, Delete and the two insertions run under a TBusy
 * object, which shows the wait cursor until the command returns.
 */
#include "shell/overviewcommands.h"

#include <QApplication>
#include <QMessageBox>

#include "clipboard/systemclipboard.h"
#include "dialogs/fontinstallwizardform.h"
#include "dialogs/glyphpropertiesform.h"
#include "dialogs/insertglyphform.h"
#include "dialogs/pastepartsform.h"
#include "dialogs/usedbyform.h"
#include "document/clipboardcommands.h"
#include "document/fontmanager.h"
#include "document/testfont.h"
#include "locale/systemlanguage.h"
#include "shell/fontoverviewform.h"
#include "shell/fonttest.h"
#include "settings/registrysettings.h"

namespace tsy::overview {

namespace {

// At least one glyph selected: the test behind CanCopy, Cut, Delete, MakeEmpty and MakeSimple, and
// AddGlyph's choice of insert position.
bool HasSelection(TFontOverviewForm& Form) { return Form.Manager().SelectedGlyphs().Count() > 0; }

// A change of the glyph order renumbers every table of the font: with tens of
// thousands of glyphs the user sees that the program works.
struct TBusy {
  // The constructor sets the override cursor and the destructor restores it, so the cursor comes
  // back on every way out of the enclosing scope.
  TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusy() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the override cursor a second time for a single set.
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;
};

}  // namespace

bool CanCopy(TFontOverviewForm& Form) { return HasSelection(Form); }

// Exactly one glyph: with none, or with two or more, the dialog has no single glyph to show.
bool CanShowGlyphProperties(TFontOverviewForm& Form) { return Form.Manager().SelectedGlyphs().Count() == 1; }

void ShowGlyphProperties(TFontOverviewForm& Form) {
  if (!CanShowGlyphProperties(Form)) return;
  // front() is the one selected glyph, because the check above allows a count of exactly one.
  EditGlyphProperties(Form.Manager(), Form.Manager().SelectedGlyphs().Glyphs().front(), TRegistrySettings::Instance(),
                      &Form);
}

bool CanShowUsedBy(TFontOverviewForm& Form) {
  const TTrueTypeFontManager& m = Form.Manager();
  // The && stops early, so Glyphs().front() is read only when exactly one glyph is selected; that
  // glyph also needs at least one direct user in the member index.
  return m.SelectedGlyphs().Count() == 1 && !m.MemberIndex().DirectUsers(m.SelectedGlyphs().Glyphs().front()).empty();
}

void ShowUsedBy(TFontOverviewForm& Form) {
  if (!CanShowUsedBy(Form)) return;
  // The qualified name calls the dialog in namespace tsy, not this function. A negative result
  // means no glyph was picked, and the focus stays where it was.
  const int target = tsy::ShowUsedBy(Form.Manager(), Form.Manager().SelectedGlyphs().Glyphs().front(), &Form);
  if (target >= 0) Form.FocusGlyph(target);
}

bool CanPaste(TFontOverviewForm& Form) { return CanPasteGlyphData(Form.Manager(), TSystemClipboard()); }

bool CanPasteSpecial(TFontOverviewForm& Form) {
  return CanPasteSpecialGlyphData(Form.Manager(), TSystemClipboard());
}

void Copy(TFontOverviewForm& Form) {
  TSystemClipboard clipboard;
  CopyGlyphs(Form.Manager(), clipboard);
}

void Cut(TFontOverviewForm& Form) {
  if (!HasSelection(Form)) return;
  TBusy busy;
  // The lambda copies the glyphs with the same CopyGlyphs that Copy uses; it ignores the selection
  // list it is given.
  Form.Manager().CutGlyphs([](TTrueTypeFontManager& Manager, const TSelectedGlyphList&) {
    TSystemClipboard clipboard;
    CopyGlyphs(Manager, clipboard);
  });
}

void Paste(TFontOverviewForm& Form) {
  if (!CanPaste(Form)) return;
  PasteGlyphData(Form.Manager(), TSystemClipboard());
}

void PasteSpecial(TFontOverviewForm& Form) {
  if (!CanPasteSpecial(Form)) return;
  TPasteSpecialForm dialog(&Form);
  // A cancelled dialog leaves the font as it was; the options are read only after OK.
  if (dialog.exec() != QDialog::Accepted) return;
  PasteSpecialGlyphData(Form.Manager(), TSystemClipboard(), dialog.Options());
}

void AddGlyph(TFontOverviewForm& Form) {
  TBusy busy;
  // With a selection, one new glyph after each selected glyph; without one, a single glyph after
  // the last.
  Form.Manager().InsertGlyphs(1, HasSelection(Form) ? TTrueTypeFontManager::ipAfterEachSelected
                                                    : TTrueTypeFontManager::ipAfterLast);
}

void InsertGlyphs(TFontOverviewForm& Form) {
  TTrueTypeFontManager& m = Form.Manager();
  // The dialog starts from the font's current glyph count and the number of selected glyphs; its
  // Count and Position are used below.
  TInsertGlyphForm dialog(int(m.Font().GlyphCount()), m.SelectedGlyphs().Count(), &Form);
  if (dialog.exec() != QDialog::Accepted) return;
  TBusy busy;
  m.InsertGlyphs(dialog.Count(), dialog.Position());
}

void Delete(TFontOverviewForm& Form) {
  if (!HasSelection(Form)) return;
  TBusy busy;
  Form.Manager().DeleteGlyphs();
}

void MakeEmpty(TFontOverviewForm& Form) {
  if (HasSelection(Form)) Form.Manager().MakeEmpty();
}

void MakeSimple(TFontOverviewForm& Form) {
  if (HasSelection(Form)) Form.Manager().MakeSimple();
}

void TestFont(TFontOverviewForm& Form, TRegistrySettings& Settings) {
  tsy::TestFont(Form.Manager(), SystemLanguageID(), FontTestWindow(Settings, &Form));
}

void InstallFont(TFontOverviewForm& Form, TRegistrySettings& Settings) {
  TTrueTypeFontManager& m = Form.Manager();
  std::optional<QString> name;
  // The name stays empty when FontInstallName finds none; otherwise its UTF-16 text becomes a
  // QString.
  if (auto n = FontInstallName(m.Font(), SystemLanguageID())) name = QString::fromStdU16String(*n);
  // The wizard gets the manager's file name, so it installs the file as saved on disk, not the
  // unsaved state in memory.
  TFontInstallWizardForm wizard(Settings, QString::fromStdString(m.FileName()), name, &Form);
  // The success message appears only when the wizard ends with Accepted.
  if (wizard.exec() == QDialog::Accepted)
    QMessageBox::information(&Form, wizard.windowTitle(), "Font successfully installed.");
}

}  // namespace tsy::overview
