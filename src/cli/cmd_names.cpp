// tsytool names: the PostScript names dialog's Generate Names without a
// window, through the same command (and undo level) as the dialog, then the
// editor's save.
#include <cstdio>
#include <exception>
#include <memory>

#include "cli/commands.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/postscriptnames.h"
#include "document/tableeditor.h"
#include "fontfile/tables/glyphnames.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {

namespace {

// Ticks "Include Postscript Names" and presses Generate Names and OK.
class TGenerateNames : public tsy::TFontTableEditor {
 public:
  bool EditPostscriptNames(const tsy::TTrueTypeFontManager& Manager, tsy::TTablePost& Post) override {
    if (!Post.HasGlyphNames()) {
      Post.numberOfGlyphs = uint16_t(Manager.Font().GlyphCount());
      Post.SetHasGlyphNames(true);
    }
    tsy::GenerateNames(Manager.Font().Cmap(), Post, tsy::TAdobeGlyphNames::Instance());
    CustomNames = tsy::CountCustomGlyphNames(Post);
    return true;
  }
  size_t CustomNames = 0;
};

}  // namespace

int RunNames(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  bool generate = false;
  for (const std::string& a : Args) {
    if (a == "--generate")
      generate = true;
    else if (a.rfind("--", 0) == 0)
      throw UsageError("names: unknown option " + a);
    else
      positional.push_back(a);
  }
  if (positional.size() != 2) throw UsageError("names needs IN and OUT");
  if (!generate) throw UsageError("names: say what to do (--generate)");
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFontManager manager;
  AttachProgress(manager.Font());
  try {
    tsy::LoadFontWithSettings(manager.Font(), positional[0], settings);
  } catch (const std::exception& e) {
    return Fail(positional[0], e.what());
  }
  if (manager.Font().GlyphCount() > 0xFFFF) return Fail(positional[0], "more glyphs than a post table can name");
  TGenerateNames editor;
  try {
    manager.EditPostscriptNames(editor);
  } catch (const std::exception& e) {
    return Fail(positional[0], e.what());
  }
  if (editor.CustomNames > tsy::kMaxCustomGlyphNames)
    std::fprintf(stderr, "tsytool: %s: %zu different glyph names; a font stores %zu, the rest are saved as .notdef\n",
                 positional[0].c_str(), editor.CustomNames, tsy::kMaxCustomGlyphNames);
  try {
    manager.SaveFontFile(positional[1], settings);
  } catch (const std::exception& e) {
    return Fail(positional[1], e.what());
  }
  return 0;
}

}  // namespace tsytool
