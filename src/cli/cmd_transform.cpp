// tsytool transform: a transform script run over all glyphs (or a list of
// them) without a window, then the editor's save.
#include <exception>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "document/transformglyphs.h"
#include "transform/transformprogram.h"

namespace tsytool {

// Reads IN, PROGRAM.xml and OUT plus an optional --glyphs list. The program is loaded before the
// font, so a broken program fails against its own file without IN being opened. The program is
// then run over the chosen glyphs inside LoadEditSave.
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
  const std::vector<bool> flags =
      haveGlyphs ? ParseIndexList(glyphs, "transform: --glyphs", "glyph") : std::vector<bool>();
  tsy::TTransformProgram program;
  try {
    program.LoadFromFile(positional[1]);
  } catch (const std::exception& e) {
    return Fail(positional[1], e.what());
  }
  return LoadEditSave(positional[0], positional[2], [&](tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings&) {
    std::vector<int32_t> range;
    if (haveGlyphs) {
      // flags has one entry per index up to the highest listed, so "0,2,5-7" gives glyphs 0, 2, 5,
      // 6 and 7 in ascending order. An index past the loaded font's glyph count stops the edit
      // before any glyph is transformed.
      for (size_t g = 0; g < flags.size(); ++g)
        if (flags[g]) {
          if (g >= Manager.Font().GlyphCount())
            throw std::out_of_range("glyph " + std::to_string(g) + " is beyond the font's " +
                                    std::to_string(Manager.Font().GlyphCount()) + " glyphs");
          range.push_back(int32_t(g));
        }
    } else {
      range = tsy::TransformRange(Manager, false);
    }
    // The transformation runs over the whole range first; FinishTransformation is then called once
    // for the manager.
    tsy::RunTransformation(Manager, program, range);
    tsy::FinishTransformation(Manager);
  });
}

}  // namespace tsytool
