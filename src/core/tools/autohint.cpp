/*
 * Runs ttfautohint on a font's bytes and takes back only what it changes. RunAutohint checks the
 * options, then calls the library's named-argument entry point with three callbacks that share one
 * TRun record for progress and stopping, error text and the version-string note. The hinted output
 * is loaded with the program's own font loader, and the result keeps the hinting tables, the name
 * table when a note is added, maxp's hinting limits, each glyph's instructions and any glyph
 * ttfautohint appended. Check and CommandLine validate the options and render them as ttfautohint
 * flags.
 */
#include "tools/autohint.h"

#include <ttfautohint.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "fontfile/fontexception.h"
#include "fontfile/fonttable.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"

namespace tsy {

namespace {

// Any character other than n or s maps to quantized; Check rejects other characters before a run.
int ModeValue(char Mode) {
  switch (Mode) {
    case 'n':
      return TA_STEM_WIDTH_MODE_NATURAL;
    case 's':
      return TA_STEM_WIDTH_MODE_STRONG;
    default:
      return TA_STEM_WIDTH_MODE_QUANTIZED;
  }
}

bool IsMode(char Mode) { return Mode == 'n' || Mode == 'q' || Mode == 's'; }

// Only lowercase ASCII letters pass, so "Latn" is refused.
bool IsScriptTag(const std::string& S) {
  if (S.size() != 4) return false;
  for (char c : S)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// One record shared by the progress, error and info callbacks through their data pointer.
struct TRun {
  const TAutohintProgress* Progress = nullptr;
  bool Stopped = false;
  std::string Error;
  std::string Info;  // appended to the version strings, empty for none
};

// Index counts from 0 and is reported from 1: the first of 200 glyphs gives (1, 200). Returning 1
// asks ttfautohint to stop, and Stopped lets RunAutohint return false instead of throwing.
int OnProgress(long Index, long Count, long, long, void* Data) {
  auto* run = static_cast<TRun*>(Data);
  if (!*run->Progress) return 0;
  if (!(*run->Progress)(int(Index + 1), int(Count))) {
    run->Stopped = true;
    return 1;
  }
  return 0;
}

// A later error replaces an earlier message; empty text falls back to the error number.
void OnError(TA_Error Error, const char* Text, unsigned int, const char*, const char*, void* Data) {
  auto* run = static_cast<TRun*>(Data);
  run->Error = Text && *Text ? Text : "ttfautohint error " + std::to_string(Error);
}

// Appends the info text to every version string (name ID 5) in the
// encodings ttfautohint's strings can take: UTF-16BE (platforms 0 and 3)
// and single bytes (Macintosh Roman).
int OnInfo(unsigned short Platform, unsigned short, unsigned short, unsigned short NameID, unsigned short* Length,
           unsigned char** Text, void* Data) {
  // For UTF-16BE each byte of the note gets a zero high byte, so "; t" becomes 00 3B 00 20 00 74;
  // this is exact only for ASCII notes such as the version text.
  auto* run = static_cast<TRun*>(Data);
  if (NameID != 5 || run->Info.empty()) return 0;
  std::string add;
  if (Platform == 0 || Platform == 3) {
    for (char c : run->Info) {
      add.push_back('\0');
      add.push_back(c);
    }
  } else if (Platform == 1) {
    add = run->Info;
  } else {
    return 0;
  }
  // The length must fit the unsigned short field; a longer string or a failed realloc returns 1
  // and leaves the old buffer in *Text.
  const size_t length = size_t(*Length) + add.size();
  if (length > 0xFFFF) return 1;
  auto* text = static_cast<unsigned char*>(std::realloc(*Text, length));
  if (!text) return 1;
  std::memcpy(text + *Length, add.data(), add.size());
  *Text = text;
  *Length = static_cast<unsigned short>(length);
  return 0;
}

}  // namespace

// Empty when the options are valid, else the message of the first rule broken; a HintingLimit of 0
// skips its rule.
std::string TAutohintOptions::Check() const {
  if (HintingRangeMin < 2) return "The hinting range minimum must be at least 2.";
  if (HintingRangeMax < HintingRangeMin) return "The hinting range maximum must not be below its minimum.";
  if (HintingLimit != 0 && HintingLimit < HintingRangeMax)
    return "The hinting limit must be 0 (no limit) or not below the hinting range maximum.";
  if (IncreaseXHeight != 0 && IncreaseXHeight < 6) return "The x-height increase limit must be 0 (off) or at least 6.";
  if (!IsMode(GrayStemWidthMode) || !IsMode(GdiClearTypeStemWidthMode) || !IsMode(DWClearTypeStemWidthMode))
    return "A stem width mode must be n (natural), q (quantized) or s (strong).";
  if (DefaultScript != "none" && !IsScriptTag(DefaultScript))
    return "The default script must be four lowercase letters, or none.";
  if (FallbackScript != "none" && !IsScriptTag(FallbackScript))
    return "The fallback script must be four lowercase letters, or none.";
  return {};
}

// The three stem modes form one -a argument: q, s, n give "-a qsn".
std::string TAutohintOptions::CommandLine() const {
  std::string s = "-l " + std::to_string(HintingRangeMin) + " -r " + std::to_string(HintingRangeMax) + " -G " +
                  std::to_string(HintingLimit) + " -x " + std::to_string(IncreaseXHeight) + " -D " + DefaultScript +
                  " -f " + FallbackScript + " -a " + GrayStemWidthMode + GdiClearTypeStemWidthMode +
                  DWClearTypeStemWidthMode;
  if (HintComposites) s += " -c";
  if (AdjustSubglyphs) s += " -p";
  if (Symbol) s += " -s";
  if (!AddInfo) s += " -n";
  return s;
}

const std::vector<std::string>& AutohintTableTags() {
  static const std::vector<std::string> tags = {"fpgm", "prep", "cvt ", "gasp"};
  return tags;
}

namespace {

// The glyph count of maxp in a TrueType file's bytes; 0 when it has none.
size_t SfntGlyphCount(const std::vector<uint8_t>& Sfnt) {
  // Big-endian reads; u16 yields 0 past the end. The table count is at byte 4, 16-byte records
  // start at byte 12, maxp's offset is at record + 8 and its glyph count 4 bytes into maxp.
  auto u16 = [&](size_t At) { return At + 2 <= Sfnt.size() ? size_t(Sfnt[At] << 8 | Sfnt[At + 1]) : 0; };
  auto u32 = [&](size_t At) { return (u16(At) << 16) | u16(At + 2); };
  const size_t tables = u16(4);
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * i;
    if (record + 16 > Sfnt.size()) break;
    if (std::memcmp(&Sfnt[record], "maxp", 4) == 0) return u16(u32(record + 8) + 4);
  }
  return 0;
}

}  // namespace

// Result is cleared first, so a throw or a stop leaves it empty. out is released with std::free on
// every exit, throws included.
bool RunAutohint(const std::vector<uint8_t>& Sfnt, const TAutohintOptions& Options, TAutohintResult& Result,
                 const TAutohintProgress& Progress) {
  Result = {};
  if (const std::string why = Options.Check(); !why.empty()) throw EAutohintError(why);
  TRun run;
  run.Progress = &Progress;
  if (Options.AddInfo) {
    int major = 0, minor = 0, revision = 0;
    TTF_autohint_version(&major, &minor, &revision);
    run.Info = "; ttfautohint (v" + std::to_string(major) + "." + std::to_string(minor) +
               (revision ? "." + std::to_string(revision) : std::string()) + ")";
  }
  char* out = nullptr;
  size_t outLength = 0;
  const TA_Error error = TTF_autohint(
      "in-buffer, in-buffer-len, out-buffer, out-buffer-len, hinting-range-min, hinting-range-max, hinting-limit, "
      "increase-x-height, gray-stem-width-mode, gdi-cleartype-stem-width-mode, dw-cleartype-stem-width-mode, "
      "default-script, fallback-script, hint-composites, adjust-subglyphs, symbol, progress-callback, "
      "progress-callback-data, error-callback, error-callback-data, info-callback, info-callback-data",
      reinterpret_cast<const char*>(Sfnt.data()), Sfnt.size(), &out, &outLength, Options.HintingRangeMin,
      Options.HintingRangeMax, Options.HintingLimit, Options.IncreaseXHeight, ModeValue(Options.GrayStemWidthMode),
      ModeValue(Options.GdiClearTypeStemWidthMode), ModeValue(Options.DWClearTypeStemWidthMode),
      Options.DefaultScript.c_str(), Options.FallbackScript.c_str(), int(Options.HintComposites),
      int(Options.AdjustSubglyphs), int(Options.Symbol), &OnProgress, &run, &OnError, &run,
      Options.AddInfo ? &OnInfo : nullptr, &run);
  std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
  // A stop returns false before the error code is examined, so cancelling never throws.
  if (run.Stopped) return false;
  if (error) throw EAutohintError(run.Error.empty() ? "ttfautohint error " + std::to_string(error) : run.Error);

  // Read back with the program's own loader; only the hinting is taken.
  TTrueTypeFont hinted;
  TReadOnlyStream s(reinterpret_cast<const uint8_t*>(out), outLength);
  hinted.LoadFromStream(s);
  for (const std::string& tag : AutohintTableTags())
    if (TFontTable* t = hinted.FindTable(tag)) {
      TMemoryStream m;
      t->SaveToStream(m);
      Result.Tables[tag] = std::move(m.Bytes());
    }
  if (Options.AddInfo)
    if (TFontTable* t = hinted.FindTable("name")) {
      TMemoryStream m;
      t->SaveToStream(m);
      Result.Tables["name"] = std::move(m.Bytes());
    }
  if (const TTableMaxp* maxp = hinted.Maxp())
    Result.MaxpHinting = {maxp->maxZones,        maxp->maxTwilightPoints,  maxp->maxStorage,
                          maxp->maxFunctionDefs, maxp->maxInstructionDefs, maxp->maxStackElements};
  // One slot per glyph; glyphs without instructed outlines keep empty instructions.
  Result.Instructions.resize(hinted.GlyphCount());
  for (size_t i = 0; i < hinted.GlyphCount(); ++i)
    if (auto* g = dynamic_cast<const TOutlineInstructed*>(hinted.Outlines.Items(i)))
      Result.Instructions[i] = g->Instructions;
  const TTableHmtx* hmtx = hinted.Hmtx();
  // Glyphs past the input's maxp count were added by ttfautohint and are returned whole; an input
  // without maxp counts 0, so every glyph is returned.
  for (size_t i = SfntGlyphCount(Sfnt); i < hinted.GlyphCount(); ++i) {
    TAutohintResult::TAddedGlyph added;
    if (const TTablePost* post = hinted.Post()) added.Name = post->GetName(i);
    if (hmtx && i < hmtx->Metrics.size()) {
      added.AdvanceWidth = hmtx->AdvanceWidth(int(i));
      added.LeftSideBearing = hmtx->LeftSideBearing(int(i));
    }
    TMemoryStream m;
    hinted.Outlines.WriteSnapshot(int(i), m);
    added.Outline = std::move(m.Bytes());
    Result.AddedGlyphs.push_back(std::move(added));
  }
  return true;
}

}  // namespace tsy
