// tsytool kern IN --export FILE [--values]: the kerning pairs of the font's
// kern table as the kerning dialog saves them (one line per pair whose
// glyphs both have a Unicode character, CR LF line ends).
#include <exception>

#include "cli/commands.h"
#include "document/openfont.h"
#include "fontfile/tables/kern.h"
#include "fontfile/truetypefont.h"
#include "kerning/kernpairfile.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {

int RunKern(const std::vector<std::string>& Args) {
  std::string in, out;
  bool values = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    if (Args[i] == "--export" && i + 1 < Args.size())
      out = Args[++i];
    else if (Args[i] == "--values")
      values = true;
    else if (in.empty() && Args[i].rfind("--", 0) != 0)
      in = Args[i];
    else
      throw UsageError("kern: unexpected argument \"" + Args[i] + "\"");
  }
  if (in.empty() || out.empty()) throw UsageError("kern needs IN --export FILE");
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFont font;
  AttachProgress(font);
  try {
    tsy::LoadFontWithSettings(font, in, settings);
  } catch (const std::exception& e) {
    return Fail(in, e.what());
  }
  const tsy::TTableKern empty;
  const tsy::TTableKern& kern = font.Kern() ? *font.Kern() : empty;
  try {
    tsy::WriteKerningPairFile(out, tsy::KerningPairTextLines(font, kern, values));
  } catch (const std::exception& e) {
    return Fail(in, e.what());
  }
  return 0;
}

}  // namespace tsytool
