#include "fontfile/renumber/renumbertables.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tsy {

namespace {

// Tables that refer to glyphs by number or hold records in glyph order. The
// variation and AAT tables are among them: this program has no renumberer
// for those, so a change of the glyph order must drop them.
constexpr std::array<std::string_view, 45> kGlyphTables = {
    "BASE", "CBDT", "CBLC", "COLR", "EBDT", "EBLC", "GDEF", "GPOS", "GSUB", "HVAR", "JSTF", "LTSH",
    "MATH", "MERG", "SVG ", "VORG", "VVAR", "ankr", "bdat", "bloc", "bsln", "gvar", "hdmx", "just",
    "kerx", "lcar", "mort", "morx", "opbd", "prop", "sbix", "vhea", "vmtx", "Zapf", "kern", "Silf",
    "Glat", "Gloc", "TSI0", "TSI1", "TSI2", "TSI3", "TSI5", "CFF ", "CFF2"};

// Per-glyph arrays sized by the glyph count.
constexpr std::array<std::string_view, 9> kCountTables = {"hdmx", "LTSH", "vmtx", "vhea", "sbix",
                                                          "gvar", "HVAR", "VVAR", "Gloc"};

bool Contains(const auto& List, const std::string& Tag) {
  return std::find(List.begin(), List.end(), std::string_view(Tag)) != List.end();
}

}  // namespace

bool NamesGlyphsByNumber(const std::string& Tag) { return Contains(kGlyphTables, Tag); }

bool FollowsGlyphCount(const std::string& Tag) { return Contains(kCountTables, Tag); }

TRenumberedTables RenumberTableBytes(const TTableBytesByTag& Raw, const TGlyphMap& Map) {
  TRenumberedTables result;
  const bool numbersKept = Map.KeepsNumbers() && !Map.DeletesAny();
  for (const auto& [tag, bytes] : Raw) {
    if (!NamesGlyphsByNumber(tag)) continue;
    if (numbersKept && (!FollowsGlyphCount(tag) || Map.NewCount() == Map.OldCount())) continue;
    result.Dropped.push_back({tag, "this program cannot renumber it"});
  }
  return result;
}

std::vector<uint8_t> RenumberCmapSubtableBytes(const std::vector<uint8_t>&, const TGlyphMap&) {
  throw ERenumberError("this program cannot renumber this cmap subtable format");
}

std::vector<uint8_t> RenumberKernSubtableBytes(const std::vector<uint8_t>&, const TGlyphMap&) {
  throw ERenumberError("this program cannot renumber this kern subtable format");
}

std::string JoinTags(const std::vector<std::string>& Tags) {
  std::string list;
  for (size_t i = 0; i < Tags.size(); ++i) {
    if (i > 0) list += i + 1 == Tags.size() ? " and " : ", ";
    std::string tag = Tags[i];
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    list += tag;
  }
  return list;
}

}  // namespace tsy
