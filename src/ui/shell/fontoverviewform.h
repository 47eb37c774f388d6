#pragma once
// The window of one open font: it owns the font's document manager, shows
// every glyph in a grid, keeps the glyph selection, opens glyph editors,
// manages the program-wide bookmarks, saves the font (with a backup copy
// when asked) and asks about unsaved changes when it closes.
#include <QMessageBox>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application/fontwindow.h"

class QMenu;

namespace tsy {

class TTrueTypeFontManager;
class TGlyphGrid;
class TLoadRepairsBar;

class TFontOverviewForm : public TFontWindow {
  Q_OBJECT
public:
  // The file's name with the modified mark ("*") of the font's state; the
  // frame calls it after every command, since table edits change no glyph
  // and send no font notification.
  void UpdateTitle();

  // Takes the manager of an already loaded font whose file name is set;
  // the window is initialised at once.
  TFontOverviewForm(std::unique_ptr<TTrueTypeFontManager> Manager, QWidget* Parent = nullptr);
  ~TFontOverviewForm() override;

  TTrueTypeFontManager& Manager() override { return *FManager; }
  TGlyphGrid* Grid() const override { return FGrid; }
  bool Initialised() const { return FInitialised; }

  // What loading the font found and repaired: a bar over the grid says how
  // much and shows the list on request. Nothing is shown for an empty list.
  void ShowLoadRepairs(const QStringList& Repairs);
  // The bar, or null when the font loaded cleanly.
  TLoadRepairsBar* RepairsBar() const { return FRepairsBar; }

  // Cell size, captions, colours and the history's undo limits from the
  // settings, again (after the options dialog, a caption or size change).
  void ApplySettings();

  // A new font has no file yet: Save asks for a name. Cleared by a
  // successful write.
  bool Untitled() const { return FUntitled; }
  void SetUntitled(bool On) { FUntitled = On; }

  // Save writes to the font's own file (a backup of the old file first when
  // the settings ask for one), unless the font is untitled or its file is
  // not a TrueType file (an OpenType/CFF font, a backup): then it asks for a
  // name as Save As does, proposing the .ttf name beside it.
  bool SaveFont();
  bool SaveFontAs();
  // Whether Save needs a name first.
  bool NeedsNewName() const;

  // Asks about unsaved changes: true when the window may close.
  bool CanClose();

  // Scrolls to the glyph and makes it the only selected, focused glyph.
  void FocusGlyph(int Glyph) override;
  // Asks for an editor of each selected glyph, in selection order, as long
  // as the font has fewer than ten editors open. Returns how many it asked.
  int OpenGlyphEditors();
  static constexpr int kMaxGlyphEditors = 10;

  // Bookmark N (0..9) for the focused glyph; the glyph bookmark N leads to
  // in this font (-1: none); going there.
  void ToggleBookmark(int N);
  int BookmarkGlyph(int N) const;
  void GotoBookmark(int N);

  // The grid's context menu as it would open now (caller owns it).
  QMenu* CreateContextMenu();

  // Replaceable for tests: the questions with Yes/No(/Cancel) and the file
  // name dialog (an empty result cancels; Filter comes in as the filter of
  // the font's format and goes out as the one chosen, empty for none).
  using TQuestion = std::function<QMessageBox::StandardButton(QWidget* Parent, const QString& Text)>;
  using TSaveName = std::function<QString(QWidget* Parent, const QString& Proposed, QString& Filter)>;
  // The Save As filters: TrueType, WOFF, WOFF2.
  static QStringList SaveFilters();
  static TQuestion SetQuestion(TQuestion Question);
  static TSaveName SetSaveNameDialog(TSaveName Dialog);
  // Folders where saving a font is warned about (the font folders of the
  // system and the user); replaceable for tests.
  static QStringList FontFolders();
  static void SetFontFolders(const QStringList& Folders);

signals:
  // The window has agreed to close; Name is the font's file.
  void closing(const QString& Name);
  // A glyph editor is wanted for Glyph (double click, Enter, "Edit").
  void openGlyphRequested(int Glyph);
  // Key M or "Metrics": a Metrics window on the selected glyphs.
  void metricsRequested();
  // Key P: the characters of the selected glyphs for the Preview window.
  void previewTextRequested(const QString& Text);

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FontChanged();
  void HistoryFinished();
  bool WriteFont(const QString& FileName);
  // The save-time commands, then the write on a worker; false after a
  // failure, which it has shown.
  bool WriteFontFile(const QString& FileName, std::vector<std::string>& Notes);
  // Asks before a save overwrites a file another program put in place of
  // the one this font came from; true when the save may go on.
  bool MayOverwrite(const QString& FileName);
  bool HandleKey(QKeyEvent* Event);
  void ScaleCells(double Factor);
  void SetCaptionType(int Type);
  void ToggleCaptions();
  QMessageBox::StandardButton Ask(const QString& Text, QMessageBox::StandardButtons Buttons);
  void Inform(const QString& Text);

  std::unique_ptr<TTrueTypeFontManager> FManager;
  TGlyphGrid* FGrid = nullptr;
  TLoadRepairsBar* FRepairsBar = nullptr;
  bool FInitialised = false;
  bool FUntitled = false;
};

}  // namespace tsy
