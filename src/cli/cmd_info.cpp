#include <cstdio>
#include <exception>
#include <map>

#include "cli/commands.h"
#include "fontfile/fonttable.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"
#include "fontsettings/coveragereport.h"

namespace tsytool {

namespace {

struct TTableInfo {
  std::string Tag, ClassName, Description;
  uint64_t Length = 0;
  std::string Values;
};

// The length each table has in the font as saved, from the saved file's
// table directory: glyf and loca only exist in full while the font is being
// written. A table the save drops has none; a font that cannot be saved
// gives each table the length of its own bytes, where it has them.
std::map<std::string, uint64_t> SavedLengths(tsy::TTrueTypeFont& Font) {
  std::map<std::string, uint64_t> lengths;
  try {
    tsy::TMemoryStream m;
    Font.SaveToStream(m);
    m.Seek(4);
    const uint16_t count = tsy::ReadUInt16(m);
    for (uint16_t i = 0; i < count; ++i) {
      m.Seek(12 + 16ull * i);
      char tag[4];
      m.ReadExact(tag, 4);
      m.Seek(12 + 16ull * i + 12);
      lengths[std::string(tag, 4)] = tsy::ReadUInt32(m);
    }
    return lengths;
  } catch (const std::exception&) {
  }
  for (size_t i = 0; i < Font.TableCount(); ++i) {
    try {
      tsy::TMemoryStream m;
      Font.Table(i)->SaveToStream(m);
      lengths[Font.Table(i)->Tag()] = m.Size();
    } catch (const std::exception&) {
    }
  }
  return lengths;
}

// numGlyphs straight from the maxp bytes.
int GlyphCount(const tsy::TTrueTypeFont& Font) {
  const tsy::TFontTable* maxp = Font.FindTable("maxp");
  if (!maxp) return -1;
  tsy::TMemoryStream m;
  maxp->SaveToStream(m);
  if (m.Size() < 6) return -1;
  m.Seek(4);
  return tsy::ReadUInt16(m);
}

}  // namespace

int RunInfo(const std::vector<std::string>& Args) {
  bool json = false;
  std::string file;
  for (const std::string& a : Args) {
    if (a == "--json")
      json = true;
    else if (file.empty())
      file = a;
    else
      throw UsageError("info takes one FONT");
  }
  if (file.empty()) throw UsageError("info needs a FONT");

  tsy::TTrueTypeFont font;
  AttachProgress(font);
  try {
    font.LoadFromFile(file);
  } catch (const std::exception& e) {
    return Fail(file, e.what());
  }

  // The warnings are the load's; the trial save below may add its own.
  const std::vector<std::string> warnings = tsy::TWarningCollector::Warnings();
  std::vector<TTableInfo> tables;
  for (size_t i = 0; i < font.TableCount(); ++i) {
    const tsy::TFontTable* t = font.Table(i);
    tables.push_back({t->Tag(), t->ClassName(), tsy::TableDescription(t->Tag()), 0, DescribeTable(*t)});
  }
  const std::map<std::string, uint64_t> lengths = SavedLengths(font);
  for (TTableInfo& t : tables)
    if (auto it = lengths.find(t.Tag); it != lengths.end()) t.Length = it->second;
  const int glyphs = GlyphCount(font);
  const std::vector<tsy::TCoverageLine> coverage = tsy::CoverageReport(font);

  if (json) {
    std::printf("{\n  \"file\": \"%s\",\n  \"version\": \"0x%08X\",\n  \"glyphs\": %d,\n  \"tables\": [",
                JsonEscape(file).c_str(), font.Version, glyphs);
    for (size_t i = 0; i < tables.size(); ++i)
      std::printf("%s\n    {\"tag\": \"%s\", \"class\": \"%s\", \"length\": %llu, \"description\": \"%s\", "
                  "\"values\": \"%s\"}",
                  i ? "," : "", JsonEscape(tables[i].Tag).c_str(), tables[i].ClassName.c_str(),
                  (unsigned long long)tables[i].Length, JsonEscape(tables[i].Description).c_str(),
                  JsonEscape(tables[i].Values).c_str());
    std::printf("\n  ],\n  \"coverage\": [");
    for (size_t i = 0; i < coverage.size(); ++i)
      std::printf("%s\n    {\"field\": \"%s\", \"stored\": \"%s\", \"calculated\": \"%s\"}", i ? "," : "",
                  coverage[i].Field.c_str(), coverage[i].Stored.c_str(), coverage[i].Calculated.c_str());
    std::printf("\n  ],\n  \"warnings\": [");
    for (size_t i = 0; i < warnings.size(); ++i)
      std::printf("%s\n    \"%s\"", i ? "," : "", JsonEscape(warnings[i]).c_str());
    std::printf("\n  ]\n}\n");
    return 0;
  }

  std::printf("File:     %s\n", file.c_str());
  std::printf("Version:  0x%08X\n", font.Version);
  if (glyphs >= 0)
    std::printf("Glyphs:   %d\n", glyphs);
  else
    std::printf("Glyphs:   (no maxp table)\n");
  std::printf("Tables:   %zu\n", tables.size());
  for (const TTableInfo& t : tables)
    std::printf("  %-4s  %-14s %10llu  %s\n", t.Tag.c_str(), t.ClassName.c_str(), (unsigned long long)t.Length,
                t.Description.c_str());
  for (const TTableInfo& t : tables)
    if (!t.Values.empty()) std::printf("  %-4s  %s\n", t.Tag.c_str(), t.Values.c_str());
  if (!coverage.empty()) std::printf("Coverage: %-16s %-10s %s\n", "OS/2 field", "stored", "calculated");
  for (const tsy::TCoverageLine& c : coverage)
    std::printf("  %-24s %-10s %s\n", c.Field.c_str(), c.Stored.c_str(), c.Calculated.c_str());
  std::printf("Warnings: %zu\n", warnings.size());
  for (const std::string& w : warnings) std::printf("  %s\n", w.c_str());
  return 0;
}

}  // namespace tsytool
