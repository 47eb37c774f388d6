// tsytool transform: a transform script run over all glyphs (or a list of
// them) without a window, then the editor's save.
#include <cstdio>
#include <exception>
#include <memory>

#include "cli/commands.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/transformglyphs.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "transform/transformprogram.h"

namespace tsytool {

int RunTransform(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  std::string glyphs;
  bool haveGlyphs = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    if (Args[i] == "--glyphs") {
      if (i + 1 >= Args.size()) throw UsageError("transform: --glyphs needs a value");
      glyphs = Args[++i];
      haveGlyphs = true;
    } else if (Args[i].rfind("--", 0) == 0) {
      throw UsageError("transform: unknown option " + Args[i]);
    } else {
      positional.push_back(Args[i]);
    }
  }
  if (positional.size() != 3) throw UsageError("transform needs IN, PROGRAM.xml and OUT");
  const std::vector<bool> flags = haveGlyphs ? ParseIndexList(glyphs, "transform: --glyphs", "glyph")
                                             : std::vector<bool>();
  tsy::TTransformProgram program;
  try {
    program.LoadFromFile(positional[1]);
  } catch (const std::exception& e) {
    return Fail(positional[1], e.what());
  }
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFontManager manager;
  AttachProgress(manager.Font());
  try {
    tsy::LoadFontWithSettings(manager.Font(), positional[0], settings);
  } catch (const std::exception& e) {
    return Fail(positional[0], e.what());
  }
  std::vector<int32_t> range;
  if (haveGlyphs) {
    for (size_t g = 0; g < flags.size(); ++g)
      if (flags[g]) {
        if (g >= manager.Font().GlyphCount())
          return Fail(positional[0], "glyph " + std::to_string(g) + " is beyond the font's " +
                                         std::to_string(manager.Font().GlyphCount()) + " glyphs");
        range.push_back(int32_t(g));
      }
  } else {
    range = tsy::TransformRange(manager, false);
  }
  try {
    tsy::RunTransformation(manager, program, range);
    tsy::FinishTransformation(manager);
  } catch (const std::exception& e) {
    // Nothing is written: the file named OUT stays as it was.
    return Fail(positional[0], e.what());
  }
  try {
    manager.SaveFontFile(positional[2], settings);
  } catch (const std::exception& e) {
    return Fail(positional[2], e.what());
  }
  return 0;
}

}  // namespace tsytool
