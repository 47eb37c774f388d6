// tsytool autokern IN OUT (--glyphs TEXT-OR-LIST | --pairs FILE) [--white N]
// [--min N] [--positive] [--add [--replace always|never|PERCENT]]: the
// automatic kerning over every ordered pair of the glyphs given (by index
// list like 0,2,5-7, or as the characters of a UTF-8 text), or over the
// pairs of a kerning-pair file, then the editor's save.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "autospacing/kerningautomation.h"
#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/truetypefont.h"
#include "kerning/kernpairfile.h"

namespace tsytool {

namespace {

// strtol reads base 10, and the end pointer must reach the terminator, so "12x" fails. The empty
// check is needed because "" leaves the end pointer on the terminator with v = 0 and would
// otherwise pass as 0.
int WholeNumber(const std::string& Text, const std::string& Option, int Min, int Max) {
  char* end = nullptr;
  const long v = std::strtol(Text.c_str(), &end, 10);
  if (Text.empty() || *end != 0 || v < Min || v > Max)
    throw UsageError("autokern: " + Option + " takes a whole number from " + std::to_string(Min) + " to " +
                     std::to_string(Max));
  return int(v);
}

// Only digits, commas and hyphens count as an index list. "0,2,5-7" is a list, while "AV" is text.
// A text made only of digits, such as "123", is therefore read as indices, not as characters.
bool IsIndexList(const std::string& S) {
  return !S.empty() && S.find_first_not_of("0123456789,-") == std::string::npos;
}

}  // namespace

int RunAutokern(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  std::string glyphs, pairsFile;
  bool haveGlyphs = false;
  tsy::TAutoKerningParameters p;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    // Returns the next argument and steps i past it, so the value is not taken as a positional
    // name. An option given last has no value and throws.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Args.size()) throw UsageError("autokern: " + a + " needs a value");
      return Args[++i];
    };
    if (a == "--glyphs") {
      glyphs = value();
      haveGlyphs = true;
    } else if (a == "--pairs") {
      pairsFile = value();
    } else if (a == "--white") {
      p.WhiteSpace = WholeNumber(value(), a, 0, 5000);
    } else if (a == "--min") {
      p.MinimumValue = WholeNumber(value(), a, 0, 5000);
    } else if (a == "--positive") {
      p.AllowPositive = true;
    } else if (a == "--optical") {
      p.Gap = tsy::TKerningGap::Optical;
    } else if (a == "--add") {
      p.AddToExisting = true;
    } else if (a == "--replace") {
      // "always" and "never" are words. Anything else must be a number from 0 to 1000000: "25"
      // selects WhenDiffers with 25 percent, and "sometimes" throws.
      const std::string v = value();
      if (v == "always") {
        p.Replace = tsy::TReplaceKerning::Always;
      } else if (v == "never") {
        p.Replace = tsy::TReplaceKerning::Never;
      } else {
        p.Replace = tsy::TReplaceKerning::WhenDiffers;
        p.ReplacePercent = WholeNumber(v, a, 0, 1000000);
      }
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("autokern: unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) throw UsageError("autokern needs IN and OUT");
  // True when both were given or neither was. An empty --pairs value counts as not given.
  if (haveGlyphs == !pairsFile.empty()) throw UsageError("autokern: give --glyphs or --pairs");
  const std::string& in = positional[0];
  return LoadEditSave(in, positional[1], [&](tsy::TTrueTypeFontManager& manager, tsy::TRegistrySettings&) {
    tsy::TTrueTypeFont& font = manager.Font();
    std::vector<uint16_t> profileGlyphs;
    std::vector<std::pair<uint16_t, uint16_t>> candidates;
    if (haveGlyphs) {
      if (IsIndexList(glyphs)) {
        // Every index set in the list must name an existing glyph. One index past the end throws
        // before anything is changed.
        const std::vector<bool> flags = ParseIndexList(glyphs, "--glyphs", "glyph");
        for (size_t g = 0; g < flags.size(); ++g)
          if (flags[g]) {
            if (g >= font.GlyphCount()) throw std::out_of_range("glyph " + std::to_string(g) + " does not exist");
            profileGlyphs.push_back(uint16_t(g));
          }
      } else {
        // The UTF-8 argument goes through the same reader as kerning-pair files. Each character of
        // each line is then looked up in the Windows Unicode (3,1) subtable.
        const std::vector<std::u32string> text =
            tsy::KerningPairFileLines(std::vector<uint8_t>(glyphs.begin(), glyphs.end()));
        const tsy::TCmapEncodingSubTable* unicode = font.Cmap() ? font.Cmap()->FindSubTable(3, 1) : nullptr;
        if (!unicode) throw std::invalid_argument(tsy::kNoUnicodeMappingForImport);
        for (const std::u32string& line : text)
          for (char32_t c : line) {
            // A negative glyph means the character is unmapped. This stops the whole run rather
            // than skipping that character.
            const int32_t g = unicode->GlyphOf(uint32_t(c));
            if (g < 0) throw std::invalid_argument("a character of --glyphs has no glyph");
            profileGlyphs.push_back(uint16_t(g));
          }
      }
      // As the wizard's Selected list: ascending, each glyph once.
      std::sort(profileGlyphs.begin(), profileGlyphs.end());
      // unique drops only neighbouring duplicates, so it needs the sort above. The text "ABA"
      // yields two glyphs.
      profileGlyphs.erase(std::unique(profileGlyphs.begin(), profileGlyphs.end()), profileGlyphs.end());
      candidates = tsy::AllPairsOf(profileGlyphs);
    } else {
      // Binary mode hands the file's bytes to the importer unchanged.
      std::ifstream file(pairsFile, std::ios::binary);
      if (!file) throw FileError(pairsFile, "cannot be read");
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      const std::vector<tsy::TImportedPair> imported = tsy::ImportKerningPairs(font, bytes);
      // Imported pairs are looked at in table order, as a kern table sorts them.
      for (const tsy::TImportedPair& pair : imported) {
        candidates.push_back({pair.Left, pair.Right});
        profileGlyphs.push_back(pair.Left);
        profileGlyphs.push_back(pair.Right);
      }
      // std::pair compares left first, then right, so (3,5) comes before (3,9), which comes before
      // (4,1).
      std::sort(candidates.begin(), candidates.end());
      std::sort(profileGlyphs.begin(), profileGlyphs.end());
      profileGlyphs.erase(std::unique(profileGlyphs.begin(), profileGlyphs.end()), profileGlyphs.end());
    }
    tsy::TKerningAutomation automation;
    // Profiles are built only for glyphs that occur in a candidate pair, in both branches.
    automation.BuildProfiles(font, profileGlyphs);
    tsy::TAutoKerningResult r;
    tsy::ComputeKerningPairs(automation, candidates, font.Kern(), p, r);
    // Applying the result through the manager is the edit that LoadEditSave then saves.
    tsy::AutomaticKerning(manager, r.Result);
    // The report goes to stderr, so stdout stays free. %zu matches the size_t counts.
    std::fprintf(stderr, "tsytool: %s: %zu new kerning pairs, %zu in all\n", in.c_str(), r.NewCount,
                 r.Result.PairCount());
  });
}

}  // namespace tsytool
