// Font-wide operations of TTrueTypeFont: hinting, the default OS/2 table and
// the queries the windows ask.
#include <algorithm>
#include <array>
#include <string>

#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/glyphnames.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"

namespace tsy {

// Clears the instructions held in the outlines first, then removes the three tables; RemoveTable
// records a new revision for each tag even when that table was absent.
void TTrueTypeFont::RemoveHinting() {
  Outlines.ClearAllInstructions();
  RemoveTable("cvt ");
  RemoveTable("prep");
  RemoveTable("fpgm");
}

// Returns before building anything when an OS/2 table exists, so its values are never overwritten;
// otherwise a version 0 table with fixed values is added through AddTable, which records the edit.
void TTrueTypeFont::EnsureOS2Table() {
  if (FindTable("OS/2")) return;
  auto os2 = std::make_unique<TTableOS_2>();
  os2->SetVersion(0);
  os2->xAvgCharWidth = 904;
  os2->usWeightClass = 400;
  os2->usWidthClass = 5;
  os2->fsType = 0;
  os2->ySubscriptXSize = 1434;
  os2->ySubscriptYSize = 1331;
  os2->ySubscriptXOffset = 0;
  os2->ySubscriptYOffset = 283;
  os2->ySuperscriptXSize = 1434;
  os2->ySuperscriptYSize = 1331;
  os2->ySuperscriptXOffset = 0;
  os2->ySuperscriptYOffset = 977;
  os2->yStrikeoutSize = 102;
  os2->yStrikeoutPosition = 530;
  os2->sFamilyClass = 0;
  os2->SetVendorID("");
  os2->fsSelection = 0;
  os2->usFirstCharIndex = 0;
  os2->usLastCharIndex = 0;
  os2->sTypoAscender = 1491;
  os2->sTypoDescender = -431;
  os2->sTypoLineGap = 307;
  os2->usWinAscent = 1854;
  os2->usWinDescent = -434;
  AddTable(std::move(os2));
}

void TTrueTypeFont::SetHmtxCompression(bool On) {
  if (TTableHmtx* hmtx = Hmtx()) hmtx->Compress = On;
}

void TTrueTypeFont::SetNameCompression(bool On) {
  if (TTableName* name = Name()) name->Compress = On;
}

// A font without an OS/2 table counts as monospaced; with one, only the PANOSE proportion byte
// decides.
bool TTrueTypeFont::IsMonospaced() const {
  const TTableOS_2* os2 = OS2();
  return !os2 || os2->PANOSE[3] == 9;  // bProportion 9: monospaced
}

// fsSelection bit 0 becomes result bit 0 and bit 5 becomes result bit 1; for example fsSelection
// 0x0021 gives 3.
int TTrueTypeFont::StyleFlags() const {
  const TTableOS_2* os2 = OS2();
  if (!os2) return 0;
  return ((os2->fsSelection & 0x0001) ? 1 : 0) | ((os2->fsSelection & 0x0020) ? 2 : 0);
}

// Stops at the first glyph that has instructions; a font with no glyphs gives false.
bool TTrueTypeFont::HasGlyphInstructions() const {
  for (size_t i = 0; i < GlyphCount(); ++i)
    if (Outlines.Items(i)->HasInstructions()) return true;
  return false;
}

namespace {

// The weights of the OpenType format for OS/2 versions 0 to 2: a to z, then
// the space; they add up to 1000.
constexpr std::array<int, 27> kAverageWidthWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20, 56,
                                                      56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2,  166};

}  // namespace

// Returns as soon as one character has no glyph, so a partial sum is never returned as a width.
int TTrueTypeFont::CalcWeightedAverageCharWidth(bool& AllMapped) const {
  const TTableCmap* cmap = Cmap();
  const TCmapEncodingTableEntry* unicode = cmap ? cmap->SubTables.Find(3, 1) : nullptr;
  if (!unicode)
    throw FontException(
        "Could not calculated Average Character Width. The Microsoft Unicode mapping platform is missing.");
  const TTableHmtx* hmtx = Hmtx();
  int64_t sum = 0;
  AllMapped = true;
  for (size_t i = 0; i < kAverageWidthWeights.size(); ++i) {
    // Positions 0 to 25 give 'a' to 'z' and position 26 the space, matching the order of
    // kAverageWidthWeights.
    const uint32_t code = i < 26 ? uint32_t('a' + i) : uint32_t(' ');
    const int32_t glyph = unicode->SubTable->GlyphOf(code);
    if (glyph < 0) {
      AllMapped = false;
      return 0;
    }
    // A glyph beyond the hmtx metrics, or a font without hmtx, adds width 0 but keeps its weight
    // in the divisor.
    const int64_t width = hmtx && size_t(glyph) < hmtx->Metrics.size() ? hmtx->Metrics[size_t(glyph)].AdvanceWidth : 0;
    sum += width * kAverageWidthWeights[i];
  }
  // Because the weights add up to 1000, this is the weighted mean; integer division truncates, so
  // advances all 500 give 500000 / 1000 = 500.
  return int(sum / 1000);
}

int TTrueTypeFont::CalcAverageCharWidth(int OS2Version) const {
  const TTableHmtx* hmtx = Hmtx();
  const int mean = hmtx ? hmtx->AverageWidth() : 0;
  const TTableCmap* cmap = Cmap();
  const bool hasUnicode = cmap && cmap->SubTables.Find(3, 1);
  const bool hasSymbol = cmap && cmap->SubTables.Find(3, 0);
  // The (3, 1) check here means CalcWeightedAverageCharWidth cannot throw; when a letter is
  // unmapped, the plain mean is used instead.
  if (OS2Version < 3 && hasUnicode) {
    bool allMapped = false;
    const int weighted = CalcWeightedAverageCharWidth(allMapped);
    return allMapped ? weighted : mean;
  }
  if (OS2Version < 3 && !hasSymbol) return mean;
  // Reached for version 3 or later, or for a symbol (3, 0) font without (3, 1) below version 3.
  return hmtx ? hmtx->AverageNonZeroWidth() : 0;
}

bool TTrueTypeFont::FindGlyphByName(const std::string& GlyphName, size_t Start, bool Whole, bool CaseSensitive,
                                    size_t& Found) const {
  const TTablePost* post = Post();
  // Without a post table there are no names to search, so Found is left untouched.
  if (!post) return false;
  return tsy::FindGlyphByName(*post, GlyphCount(), GlyphName, Start, Whole, CaseSensitive, Found);
}

}  // namespace tsy
