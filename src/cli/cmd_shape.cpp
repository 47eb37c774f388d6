// tsytool shape FONT TEXT [--features LIST] [--script S] [--language L]: the
// glyphs HarfBuzz sets for TEXT (UTF-8) with the font as the editor holds it,
// one line in hb-shape's text form, so the two can be compared directly.
#include <cstdio>
#include <exception>

#include "cli/commands.h"
#include "document/openfont.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "shaping/shapingfont.h"

namespace tsytool {

int RunShape(const std::vector<std::string>& Args) {
  std::string in;
  std::vector<std::string> texts;
  tsy::TShapeOptions options;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    const bool value = i + 1 < Args.size();
    if (a == "--features" && value) options.Features = Args[++i];
    else if (a == "--script" && value) options.Script = Args[++i];
    else if (a == "--language" && value) options.Language = Args[++i];
    else if (a == "--") texts.insert(texts.end(), Args.begin() + long(i) + 1, Args.end()), i = Args.size();
    else if (a.rfind("--", 0) == 0) throw UsageError("shape: unexpected argument \"" + a + "\"");
    else if (in.empty()) in = a;
    else texts.push_back(a);
  }
  if (in.empty() || texts.size() != 1) throw UsageError("shape needs FONT TEXT");
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFont font;
  try {
    tsy::LoadFontWithSettings(font, in, settings);
    tsy::TShapingFont shaper(font);
    tsy::TShapeResult r = shaper.ShapeUtf8(texts[0], options);
    tsy::TShapingFont::ClustersAsCharacters(r, texts[0]);
    std::printf("%s\n", shaper.FormatLikeHbShape(r).c_str());
  } catch (const std::exception& e) {
    return Fail(in, e.what());
  }
  return 0;
}

}  // namespace tsytool
