// tsytool autometrics IN OUT (--calculated BEFORE,AFTER | --fixed-lsb N |
// --fixed-width N) [--glyphs LIST]: the Automatic Metrics command over every
// glyph (or LIST), then the editor's save. A value that does not fit leaves
// the font unsaved and names the glyph.
#include <cstdlib>
#include <stdexcept>

#include "autospacing/automaticmetrics.h"
#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"

namespace tsytool {

namespace {

// strtod also takes fractions and exponents, so "1e2" gives 100. Empty or trailing text is
// rejected; the range is checked by the caller.
double Number(const std::string& Text, const std::string& Option) {
  char* end = nullptr;
  const double v = std::strtod(Text.c_str(), &end);
  if (Text.empty() || *end != 0) throw UsageError(Option + ": \"" + Text + "\" is not a number");
  return v;
}

}  // namespace

int RunAutometrics(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  tsy::TAutoMetricsParameters p;
  bool calculated = false, fixed = false;
  std::string glyphList;
  // Cleared first, so the advance width changes only when --fixed-width sets it.
  p.ChangeAdvanceWidth = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Args.size()) throw UsageError("autometrics: " + a + " needs a value");
      return Args[++i];
    };
    if (a == "--calculated") {
      const std::string v = value();
      // The value is split at the first comma: "40,60" gives 40 and 60. "40" alone throws, and
      // "40,60,80" throws because "60,80" is not a number.
      const size_t comma = v.find(',');
      if (comma == std::string::npos) throw UsageError("autometrics: --calculated needs BEFORE,AFTER");
      p.Before = Number(v.substr(0, comma), a);
      p.After = Number(v.substr(comma + 1), a);
      if (p.Before < 0 || p.After < 0 || p.Before > 5000 || p.After > 5000)
        throw UsageError("autometrics: white space lies from 0 to 5000");
      calculated = true;
    } else if (a == "--fixed-lsb") {
      p.ChangeLeftSideBearing = true;
      p.LeftSideBearing = Number(value(), a);
      fixed = true;
    } else if (a == "--fixed-width") {
      p.ChangeAdvanceWidth = true;
      p.AdvanceWidth = Number(value(), a);
      fixed = true;
    } else if (a == "--glyphs") {
      glyphList = value();
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("autometrics: unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) throw UsageError("autometrics needs IN and OUT");
  // Equal flags mean neither mode or both modes were given.
  if (calculated == fixed) throw UsageError("autometrics: give --calculated or --fixed-lsb/--fixed-width");
  p.Calculated = calculated;
  return LoadEditSave(positional[0], positional[1], [&](tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings&) {
    std::vector<int> glyphs;
    // Without --glyphs, every glyph from 0 to GlyphCount - 1 is handled.
    if (glyphList.empty()) {
      for (size_t g = 0; g < Manager.Font().GlyphCount(); ++g) glyphs.push_back(int(g));
    } else {
      const std::vector<bool> flags = ParseIndexList(glyphList, "--glyphs", "glyph");
      for (size_t g = 0; g < flags.size(); ++g)
        if (flags[g]) {
          // An index past the last glyph throws before AutomaticMetrics runs, so the font stays
          // unsaved.
          if (g >= Manager.Font().GlyphCount())
            throw std::out_of_range("glyph " + std::to_string(g) + " does not exist");
          glyphs.push_back(int(g));
        }
    }
    tsy::AutomaticMetrics(Manager, glyphs, p);
  });
}

}  // namespace tsytool
