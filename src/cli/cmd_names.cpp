// tsytool names: the PostScript names dialog's Generate Names without a
// window, through the same command (and undo level) as the dialog, then the
// editor's save.
#include <cstdio>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "document/postscriptnames.h"
#include "document/tableeditor.h"
#include "fontfile/tables/glyphnames.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"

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
  return LoadEditSave(positional[0], positional[1], [&](tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings&) {
    if (Manager.Font().GlyphCount() > 0xFFFF) throw std::length_error("more glyphs than a post table can name");
    TGenerateNames editor;
    Manager.EditPostscriptNames(editor);
    if (editor.CustomNames > tsy::kMaxCustomGlyphNames)
      std::fprintf(stderr, "tsytool: %s: %zu different glyph names; a font stores %zu, the rest are saved as .notdef\n",
                   positional[0].c_str(), editor.CustomNames, tsy::kMaxCustomGlyphNames);
  });
}

}  // namespace tsytool
