#include "fontfile/renumber/renumbertables.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "fontfile/layout/layoutrenumber.h"
#include "fontfile/renumber/rawtables.h"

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

// Graphite's tables describe one shaping program: Gloc locates the
// attributes in Glat that Silf's rules read. A shaper given one without the
// others refuses the font, so they are kept or dropped together.
constexpr std::array<std::string_view, 3> kGraphiteTables = {"Silf", "Glat", "Gloc"};

bool Contains(const auto& List, const std::string& Tag) {
  return std::find(List.begin(), List.end(), std::string_view(Tag)) != List.end();
}

TRenumberedTables RenumberEachTable(const TTableBytesByTag& Raw, const TGlyphMap& Map);

}  // namespace

bool NamesGlyphsByNumber(const std::string& Tag) { return Contains(kGlyphTables, Tag); }

bool FollowsGlyphCount(const std::string& Tag) { return Contains(kCountTables, Tag); }

TRenumberedTables RenumberTableBytes(const TTableBytesByTag& Raw, const TGlyphMap& Map) {
  TRenumberedTables result = RenumberEachTable(Raw, Map);
  result.LoseColour = GlyphsLosingColour(Raw, Map);
  const auto graphite = [](const auto& Item) { return Contains(kGraphiteTables, Item.Tag); };
  const auto dropped = std::find_if(result.Dropped.begin(), result.Dropped.end(), graphite);
  if (dropped == result.Dropped.end()) return result;
  const std::string reason = "the Graphite tables go together, and " + JoinTags({dropped->Tag}) + " goes";
  std::vector<TDroppedTable> graphiteDropped;
  for (std::string_view tag : kGraphiteTables) {
    const std::string name(tag);
    if (!Raw.contains(name)) continue;
    result.Bytes.erase(name);
    const auto own = std::find_if(result.Dropped.begin(), result.Dropped.end(),
                                  [&](const TDroppedTable& D) { return D.Tag == name; });
    graphiteDropped.push_back({name, own != result.Dropped.end() ? own->Reason : reason});
  }
  std::erase_if(result.Dropped, graphite);
  result.Dropped.insert(result.Dropped.end(), graphiteDropped.begin(), graphiteDropped.end());
  return result;
}

namespace {

TRenumberedTables RenumberEachTable(const TTableBytesByTag& Raw, const TGlyphMap& Map) {
  TRenumberedTables result;
  const bool numbersKept = Map.KeepsNumbers() && !Map.DeletesAny();
  const bool countKept = Map.NewCount() == Map.OldCount();
  TRawTableBytes others;
  for (const auto& [tag, bytes] : Raw) {
    if (!NamesGlyphsByNumber(tag)) continue;
    // Appended glyphs: only tables with a record per glyph change.
    if (numbersKept && (countKept || !FollowsGlyphCount(tag))) continue;
    if (IsLayoutTable(tag)) {
      try {
        std::vector<uint8_t> renumbered = RenumberLayoutTable(tag, bytes, Map);
        if (renumbered != bytes) result.Bytes[tag] = std::move(renumbered);
      } catch (const EUnwritableTable&) {
        throw;
      } catch (const ERenumberError& error) {
        result.Dropped.push_back({tag, error.what()});
      }
    } else if (CanRenumberRawTable(tag)) {
      others[tag] = bytes;
    } else {
      result.Dropped.push_back({tag, "this program cannot renumber it"});
    }
  }
  if (others.empty()) return result;
  // Tables that go together (vhea and vmtx, bitmap locations and data) are
  // rewritten together.
  const TRawTableBytes before = others;
  for (TRenumberFailure& failure : RenumberRawTables(others, Map))
    result.Dropped.push_back({failure.Tag, failure.Reason});
  for (auto& [tag, bytes] : others)
    if (bytes != before.at(tag)) result.Bytes[tag] = std::move(bytes);
  return result;
}

}  // namespace

std::vector<uint8_t> RenumberCmapSubtableBytes(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map) {
  return RenumberCmapSubtable(Bytes, Map);
}

std::vector<uint8_t> RenumberKernSubtableBytes(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map) {
  // Subtables a kern table keeps are read under its Microsoft header.
  return RenumberKernSubtable(Bytes, Map, TKernHeader::Microsoft);
}

std::vector<uint8_t> RenumberKernTableBytes(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map) {
  return RenumberKernTable(Bytes, Map);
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
