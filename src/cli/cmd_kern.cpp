// tsytool kern IN --export FILE [--values]: the kerning pairs of the font's
// kern table as the kerning dialog saves them (one line per pair whose
// glyphs both have a Unicode character, CR LF line ends).
// tsytool kern IN OUT --set L R VALUE ... [--delete L R ...] [--table T]:
// pairs set or deleted where applications read them (GPOS when the font
// kerns there) or in the table asked for, then saved as the editor saves.
#include <cstdlib>
#include <exception>

#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/kern.h"
#include "fontfile/truetypefont.h"
#include "kerning/gposkerning.h"
#include "kerning/kernpairfile.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {

namespace {

int Export(const std::string& In, const std::string& Out, bool Values) {
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFont font;
  AttachProgress(font);
  try {
    tsy::LoadFontWithSettings(font, In, settings);
  } catch (const std::exception& e) {
    return Fail(In, e.what());
  }
  const tsy::TTableKern empty;
  const tsy::TTableKern& kern = font.Kern() ? *font.Kern() : empty;
  try {
    tsy::WriteKerningPairFile(Out, tsy::KerningPairTextLines(font, kern, Values));
  } catch (const std::exception& e) {
    return Fail(In, e.what());
  }
  return 0;
}

// A glyph by its post name or as U+XXXX through the Unicode cmap.
uint16_t GlyphOf(const tsy::TTrueTypeFont& Font, const std::string& Text) {
  if (Text.size() > 2 && (Text[0] == 'U' || Text[0] == 'u') && Text[1] == '+') {
    char* end = nullptr;
    const unsigned long c = std::strtoul(Text.c_str() + 2, &end, 16);
    if (*end == 0 && end != Text.c_str() + 2 && c <= 0x10FFFF) {
      const int32_t g = Font.Cmap() ? Font.Cmap()->UnicodeGlyph(uint32_t(c)) : -1;
      if (g <= 0) throw tsy::FontException("No glyph is mapped from " + Text + ".");
      return uint16_t(g);
    }
  }
  size_t found = 0;
  if (!Font.FindGlyphByName(Text, 0, true, true, found))
    throw tsy::FontException("No glyph is named \"" + Text + "\" (give a glyph name or U+XXXX).");
  return uint16_t(found);
}

struct TPairArgs {
  std::string Left, Right;
  std::optional<long long> Value;
};

long long ParseValue(const std::string& Text) {
  char* end = nullptr;
  const long long v = std::strtoll(Text.c_str(), &end, 10);
  if (Text.empty() || *end != 0) throw UsageError("kern: \"" + Text + "\" is not a whole number");
  return v;
}

}  // namespace

int RunKern(const std::vector<std::string>& Args) {
  std::string in, out, exportFile, table = "auto";
  bool values = false;
  std::vector<TPairArgs> pairs;
  for (size_t i = 0; i < Args.size(); ++i) {
    if (Args[i] == "--export" && i + 1 < Args.size())
      exportFile = Args[++i];
    else if (Args[i] == "--values")
      values = true;
    else if (Args[i] == "--set" && i + 3 < Args.size()) {
      pairs.push_back({Args[i + 1], Args[i + 2], ParseValue(Args[i + 3])});
      i += 3;
    } else if (Args[i] == "--delete" && i + 2 < Args.size()) {
      pairs.push_back({Args[i + 1], Args[i + 2], std::nullopt});
      i += 2;
    } else if (Args[i] == "--table" && i + 1 < Args.size())
      table = Args[++i];
    else if (Args[i].rfind("--", 0) != 0 && in.empty())
      in = Args[i];
    else if (Args[i].rfind("--", 0) != 0 && out.empty())
      out = Args[i];
    else
      throw UsageError("kern: unexpected argument \"" + Args[i] + "\"");
  }
  if (table != "auto" && table != "gpos" && table != "kern") throw UsageError("kern: --table takes gpos, kern or auto");
  if (!exportFile.empty()) {
    if (in.empty() || !out.empty() || !pairs.empty()) throw UsageError("kern needs IN --export FILE");
    return Export(in, exportFile, values);
  }
  if (in.empty() || out.empty() || pairs.empty()) throw UsageError("kern needs IN OUT --set L R VALUE or IN --export FILE");
  return LoadEditSave(in, out, [&](tsy::TTrueTypeFontManager& M, tsy::TRegistrySettings&) {
    std::vector<tsy::TGposPairEdit> edits;
    for (const TPairArgs& p : pairs)
      edits.push_back({GlyphOf(M.Font(), p.Left), GlyphOf(M.Font(), p.Right), p.Value});
    // Where applications read kerning: GPOS when its 'kern' feature has pair
    // kerning; nothing is created there unasked.
    const bool gpos = table == "gpos" || (table == "auto" && tsy::ReadGposKerning(M.Font()).has_value());
    if (gpos) M.EditGposKerningPairs(edits);
    else M.EditKernTablePairs(edits);
  });
}

}  // namespace tsytool
