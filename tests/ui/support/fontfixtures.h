// What the dialog tests share: Debian's fonts they run on, a font loaded as
// the editor loads it, the bytes it would save, and the table dialogs
// answered without being shown.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogtableeditor.h"

class QTemporaryDir;

namespace tsy {

class TTrueTypeFont;
class TTrueTypeFontManager;

namespace test {

inline constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline constexpr const char* kFreeSerif = "/usr/share/fonts/truetype/freefont/FreeSerif.ttf";
inline constexpr const char* kFreeSans = "/usr/share/fonts/truetype/freefont/FreeSans.ttf";
inline constexpr const char* kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// File loaded with the editor's default settings, named after File.
std::unique_ptr<TTrueTypeFontManager> LoadManager(const std::string& File);
// The whole font as it would be saved.
std::vector<uint8_t> SavedBytes(TTrueTypeFont& Font);
// A copy of Source named Name in Folder that the test may write, so that
// saving never touches the system's file.
QString WritableCopy(const QTemporaryDir& Folder, const QString& Source, const QString& Name);
// Every *.ttf below /usr/share/fonts, sorted.
std::vector<std::string> InstalledTrueTypeFonts();

// One font of a sweep over many files: loaded on a worker thread with the
// bytes the test compares against, or the error that stopped its loading.
struct TLoadedFont {
  std::string File;
  std::unique_ptr<TTrueTypeFontManager> Manager;
  std::vector<uint8_t> Reference;
  std::string Error;
};
// Loading (and saving) is the slow part of a sweep: loads Files on worker
// threads, two to four at a time (sanitizer builds of large fonts take much
// memory), runs Reference (may be empty) there after each load, and hands
// each font to Each on the calling thread, in the order of Files. Each font
// is handed over when no worker touches it any more.
using TReferenceBytes = std::function<std::vector<uint8_t>(const std::string& File, TTrueTypeFontManager& Loaded)>;
void ForEachLoadedFont(const std::vector<std::string>& Files, const TReferenceBytes& Reference,
                       const std::function<void(TLoadedFont&)>& Each);

// Presses a dialog's OK button (or, with Cancel, its Cancel button) instead
// of running it, and gives the result the dialog ended with.
class TPressing {
public:
  explicit TPressing(std::function<void(QDialog&)> Before = {}, bool Cancel = false);
  ~TPressing();
  TPressing(const TPressing&) = delete;
  TPressing& operator=(const TPressing&) = delete;

private:
  TDialogTableEditor::TRunner FPrevious;
};

}  // namespace test
}  // namespace tsy
