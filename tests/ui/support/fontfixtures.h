// What the dialog tests share: Debian's fonts they run on, a font loaded as
// the editor loads it, the bytes it would save, and the table dialogs
// answered without being shown.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogtableeditor.h"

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
// Every *.ttf below /usr/share/fonts, sorted.
std::vector<std::string> InstalledTrueTypeFonts();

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
