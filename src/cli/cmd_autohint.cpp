// tsytool autohint IN OUT [options]: ttfautohint's hinting taken into the
// font as the editor's Autohint command takes it, then the editor's save.
// The options are those of the ttfautohint program, short and long, with or
// without "=" before the value.
#include <cstdlib>

#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "tools/autohint.h"

namespace tsytool {

namespace {

int Integer(const std::string& Text, const std::string& Option) {
  char* end = nullptr;
  const long v = std::strtol(Text.c_str(), &end, 10);
  if (Text.empty() || *end != 0 || v < 0 || v > 65535)
    throw UsageError("autohint: " + Option + " needs a whole number from 0 to 65535, not \"" + Text + "\"");
  return int(v);
}

}  // namespace

int RunAutohint(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  tsy::TAutohintOptions o;
  for (size_t i = 0; i < Args.size(); ++i) {
    std::string a = Args[i], inlineValue;
    bool hasInline = false;
    if (a.rfind("--", 0) == 0 || (a.size() > 2 && a[0] == '-' && a[1] != '-')) {
      const size_t eq = a.find('=');
      if (eq != std::string::npos) {
        inlineValue = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasInline = true;
      }
    }
    // ttfautohint takes long options with one dash as well.
    if (a.size() > 2 && a[0] == '-' && a[1] != '-') a = "-" + a;
    auto value = [&]() -> std::string {
      if (hasInline) return inlineValue;
      if (i + 1 >= Args.size()) throw UsageError("autohint: " + a + " needs a value");
      return Args[++i];
    };
    auto is = [&](const char* Short, const char* Long) { return a == Short || a == Long; };
    if (is("-l", "--hinting-range-min")) o.HintingRangeMin = Integer(value(), a);
    else if (is("-r", "--hinting-range-max")) o.HintingRangeMax = Integer(value(), a);
    else if (is("-G", "--hinting-limit")) o.HintingLimit = Integer(value(), a);
    else if (is("-x", "--increase-x-height")) o.IncreaseXHeight = Integer(value(), a);
    else if (is("-a", "--stem-width-mode")) {
      const std::string m = value();
      if (m.size() != 3) throw UsageError("autohint: --stem-width-mode needs three letters of n, q and s");
      o.GrayStemWidthMode = m[0];
      o.GdiClearTypeStemWidthMode = m[1];
      o.DWClearTypeStemWidthMode = m[2];
    } else if (is("-D", "--default-script")) o.DefaultScript = value();
    else if (is("-f", "--fallback-script")) o.FallbackScript = value();
    else if (is("-c", "--composites")) o.HintComposites = true;
    else if (is("-p", "--adjust-subglyphs") || a == "--pre-hinting") o.AdjustSubglyphs = true;
    else if (is("-s", "--symbol")) o.Symbol = true;
    else if (is("-n", "--no-info")) o.AddInfo = false;
    else if (a.size() > 1 && a[0] == '-') throw UsageError("autohint: unknown option " + Args[i]);
    else positional.push_back(a);
  }
  if (positional.size() != 2) throw UsageError("autohint needs IN and OUT");
  if (const std::string why = o.Check(); !why.empty()) throw UsageError("autohint: " + why);
  return LoadEditSave(positional[0], positional[1], [&](tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings&) {
    // ttfautohint hints the font as the save would write it, in TrueType.
    const std::vector<uint8_t> sfnt = Manager.Font().SaveToBytes(tsy::TFontFileFormat::TrueType);
    tsy::TAutohintResult result;
    tsy::RunAutohint(sfnt, o, result);
    Manager.ApplyAutohint(result);
  });
}

}  // namespace tsytool
