/*
 * Dispatches each table kept as bytes to its renumberer. Single tables go through a map from tag
 * to function, and tables that depend on each other go through fixed pairs and are rewritten
 * together. A table whose renumbering throws ERenumberError is removed and reported as a failure,
 * while the others go on. GlyphsLosingColour is a separate query over the same bytes; it lists
 * kept glyphs whose colour or bitmap depends on a deleted glyph.
 */
#include "fontfile/renumber/rawtables.h"

#include <algorithm>
#include <functional>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"

namespace tsy {
namespace {

using TSingle = std::function<TBytes(const TBytes&, const TGlyphMap&)>;

const std::map<std::string, TSingle>& SingleTables() {
  // Built once on first use. std::map iterates by tag in byte order, so tables are rewritten in
  // that order whatever their order in the font.
  static const std::map<std::string, TSingle> tables = {
      {"hdmx", RenumberHdmx}, {"LTSH", RenumberLTSH}, {"VORG", RenumberVORG},      {"COLR", RenumberCOLR},
      {"SVG ", RenumberSVG},  {"sbix", RenumberSbix}, {"kern", RenumberKernTable},
  };
  return tables;
}

// Tables read together: the first locates or counts what the second holds.
struct TPair {
  const char* First;
  const char* Second;
};
// kPairs[0] is the vertical metrics pair; GlyphsLosingColour uses only the two bitmap pairs after
// it.
constexpr TPair kPairs[] = {{"vhea", "vmtx"}, {"EBLC", "EBDT"}, {"CBLC", "CBDT"}};

void Drop(TRawTableBytes& Tables, const std::string& Tag, const std::string& Reason,
          std::vector<TRenumberFailure>& Failures) {
  // erase returns zero for an absent tag, so only a table that was present is reported; dropping
  // both tables of a pair names just those present.
  if (Tables.erase(Tag)) Failures.push_back({Tag, Reason});
}

}  // namespace

bool HasRecordPerGlyph(const std::string& Tag) {
  return Tag == "hdmx" || Tag == "LTSH" || Tag == "vhea" || Tag == "vmtx" || Tag == "sbix";
}

bool CanRenumberRawTable(const std::string& Tag) {
  if (SingleTables().count(Tag)) return true;
  for (const TPair& p : kPairs)
    if (Tag == p.First || Tag == p.Second) return true;
  return false;
}

std::vector<uint32_t> GlyphsLosingColour(const TRawTableBytes& Tables, const TGlyphMap& Map) {
  std::vector<uint32_t> out;
  if (!Map.DeletesAny()) return out;
  // A table that cannot be read names nobody here: its renumbering fails
  // and says so on its own.
  auto add = [&](const std::function<std::vector<uint32_t>()>& Losing) {
    try {
      const std::vector<uint32_t> glyphs = Losing();
      out.insert(out.end(), glyphs.begin(), glyphs.end());
    } catch (const ERenumberError&) {
    }
  };
  using TLosing = std::vector<uint32_t> (*)(const TBytes&, const TGlyphMap&);
  const std::pair<const char*, TLosing> colourTables[] = {{"COLR", COLRGlyphsLosingColour},
                                                          {"sbix", SbixGlyphsLosingColour}};
  for (const auto& [tag, losing] : colourTables)
    if (auto it = Tables.find(tag); it != Tables.end()) add([&, losing = losing] { return losing(it->second, Map); });
  for (const TPair& p : {kPairs[1], kPairs[2]}) {
    auto location = Tables.find(p.First), data = Tables.find(p.Second);
    if (location == Tables.end() || data == Tables.end()) continue;
    add([&] { return BitmapGlyphsLosingImage(location->second, data->second, Map, p.First, p.Second); });
  }
  // A glyph that loses colour in several tables is listed once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<TRenumberFailure> RenumberRawTables(TRawTableBytes& Tables, const TGlyphMap& Map) {
  std::vector<TRenumberFailure> failures;
  // Glyphs appended after the last change no number: only the tables with a
  // record per glyph grow; every other byte stays as it was.
  const bool appendOnly = LeavesTablesAlone(Map);
  if (appendOnly && Map.NewCount() == Map.OldCount()) return failures;
  // With only appended glyphs, a table outside HasRecordPerGlyph has no glyph number to change and
  // is skipped.
  auto concerned = [&](const std::string& Tag) { return !appendOnly || HasRecordPerGlyph(Tag); };
  for (const auto& [tag, renumber] : SingleTables()) {
    auto it = Tables.find(tag);
    if (it == Tables.end() || !concerned(tag)) continue;
    try {
      it->second = renumber(it->second, Map);
    } catch (const ERenumberError& e) {
      Drop(Tables, tag, e.what(), failures);
    }
  }
  for (const TPair& p : kPairs) {
    auto first = Tables.find(p.First), second = Tables.find(p.Second);
    // For pairs, concerned is asked of the first tag only. vhea is in HasRecordPerGlyph, so the
    // vertical pair is still rewritten for appended glyphs while the bitmap pairs are not.
    if ((first == Tables.end() && second == Tables.end()) || !concerned(p.First)) continue;
    // vhea alone names no glyph; a bitmap location table without its data
    // would keep glyph ranges nothing can check.
    if (second == Tables.end() && std::string(p.First) == "vhea") continue;
    try {
      if (second == Tables.end()) throw ERenumberError(std::string(p.First) + ": no " + p.Second + " to go with it");
      if (first == Tables.end()) throw ERenumberError(std::string(p.Second) + ": no " + p.First + " to read it by");
      if (std::string(p.First) == "vhea")
        RenumberVerticalMetrics(first->second, second->second, Map);
      else
        RenumberBitmaps(first->second, second->second, Map, p.First, p.Second);
    } catch (const ERenumberError& e) {
      // Both tables of the pair are removed, whichever one failed.
      Drop(Tables, p.First, e.what(), failures);
      Drop(Tables, p.Second, e.what(), failures);
    }
  }
  return failures;
}

}  // namespace tsy
