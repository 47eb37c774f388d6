#pragma once
// Autohinting through ttfautohint's library: the font is written as it
// would be saved, ttfautohint hints those bytes, and the hinting it wrote
// (every glyph's instructions, fpgm, prep, cvt and gasp) is taken back into
// the font. The outlines themselves are never taken from its output.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tsy {

// ttfautohint's main options, with its defaults. The stem width modes are
// the letters of its --stem-width-mode: 'n' natural, 'q' quantized,
// 's' strong.
struct TAutohintOptions {
  int HintingRangeMin = 8;
  int HintingRangeMax = 50;
  int HintingLimit = 200;
  int IncreaseXHeight = 14;
  char GrayStemWidthMode = 'q';
  char GdiClearTypeStemWidthMode = 's';
  char DWClearTypeStemWidthMode = 'q';
  std::string DefaultScript = "latn";
  std::string FallbackScript = "none";
  bool HintComposites = false;
  bool AdjustSubglyphs = false;
  bool Symbol = false;
  // Appends "; ttfautohint (vX.Y.Z)" and the options to the version string.
  bool AddInfo = true;

  // Empty when the options are usable; otherwise why not, in one sentence.
  std::string Check() const;
  // The options as the ttfautohint program spells them (for the version
  // string and for messages).
  std::string CommandLine() const;
};

// What ttfautohint wrote: the hinting tables (an absent one is to be
// removed) and each glyph's new instructions, and the name table when the
// version string was extended.
struct TAutohintResult {
  std::map<std::string, std::vector<uint8_t>> Tables;
  // Every glyph's instructions, the glyphs ttfautohint added included.
  std::vector<std::vector<uint8_t>> Instructions;
  // A glyph ttfautohint appended after the font's own: with "hint
  // composites" it adds ".ttfautohint", whose point the composites'
  // bytecode uses.
  struct TAddedGlyph {
    std::string Name;
    int32_t AdvanceWidth = 0, LeftSideBearing = 0;
    std::vector<uint8_t> Outline;  // the outline's snapshot, as the undo history keeps it
  };
  std::vector<TAddedGlyph> AddedGlyphs;
  // What the bytecode needs of maxp, as ttfautohint set it: maxZones,
  // maxTwilightPoints, maxStorage, maxFunctionDefs, maxInstructionDefs,
  // maxStackElements. Without them a renderer refuses the new fpgm.
  std::vector<uint16_t> MaxpHinting;
};

// Raised when ttfautohint refuses the font; the text is ttfautohint's own.
class EAutohintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Progress per glyph done; returning false stops the run (it then returns
// false and Result stays empty).
using TAutohintProgress = std::function<bool(int Done, int Count)>;

// Hints Sfnt (a complete TrueType file, as the font saves itself). Touches
// no font, so it may run on a worker while the font's owner waits.
bool RunAutohint(const std::vector<uint8_t>& Sfnt, const TAutohintOptions& Options, TAutohintResult& Result,
                 const TAutohintProgress& Progress = {});
// The tags whose tables a result replaces or removes (name only when the
// result holds one).
const std::vector<std::string>& AutohintTableTags();

}  // namespace tsy
