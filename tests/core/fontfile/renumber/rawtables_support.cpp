/*
 * Shared helpers for the tests of tables kept as bytes. Hex and HexOf turn annotated text into
 * bytes and back, and StandardMaps builds the insertion, deletion and exchange maps.
 * CheckStandardMaps and CheckTruncations run RenumberRawTables on copies of a table set and
 * compare the results with expected bytes or expected failures. CompareWithFontTools writes the
 * old tables, new tables and map into a temporary folder for a Python script; it is called only
 * when HaveFontTools found the library, and that probe's answer is cached for the process.
 */
#include "rawtables_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tsy::test {

std::vector<uint8_t> Hex(const std::string& Text) {
  std::vector<uint8_t> out;
  std::string digits;
  bool comment = false;
  for (char c : Text) {
    // A line break ends a comment before the skip test, so the break itself is never taken as a
    // digit.
    if (c == '\n') comment = false;
    if (comment || c == ' ' || c == '\n') continue;
    if (c == '#') {
      comment = true;
      continue;
    }
    digits += c;
    // Digits pair up regardless of spacing, so "0 002" and "0002" both give 0x00 0x02.
    if (digits.size() == 2) {
      out.push_back(uint8_t(std::stoul(digits, nullptr, 16)));
      digits.clear();
    }
  }
  if (!digits.empty()) throw std::invalid_argument("odd number of hex digits");
  return out;
}

std::vector<TNamedMap> StandardMaps(size_t Count) {
  return {{"insert", TGlyphMap::Insertion(Count, {1})},
          {"delete", TGlyphMap::Deletion(Count, {1})},
          {"exchange", TGlyphMap::Exchange(Count, 0, 2)}};
}

bool HaveFontTools() {
  // The static runs the interpreter probe once per test process.
  static const bool have = std::system("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") == 0;
  return have;
}

namespace {

void WriteTables(const std::filesystem::path& Folder, const TRawTableBytes& Tables) {
  std::filesystem::create_directories(Folder);
  for (const auto& [tag, bytes] : Tables) {
    std::string name = tag;
    for (char& c : name)
      if (c == ' ') c = '_';
    // A space in a tag becomes an underscore in the file name, so "SVG " is written as SVG_.bin.
    std::ofstream(Folder / (name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
}

// The script beside this file. __FILE__ may be relative to the build
// folder (compiler caches make it so), which holds the tool.
std::filesystem::path ScriptPath() {
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path() / "fonttools_compare.py";
  // An absolute __FILE__ is used as it is. A relative one is tried against the tool's folder and
  // each of its parents, stopping once the path has no relative part left.
  if (here.is_absolute()) return std::filesystem::exists(here) ? here : std::filesystem::path();
  for (std::filesystem::path base = std::filesystem::absolute(TSY_TOOL_PATH); base.has_relative_path();
       base = base.parent_path())
    if (std::filesystem::exists(base / here)) return base / here;
  return {};
}

}  // namespace

std::string CompareWithFontTools(const TRawTableBytes& Old, const TRawTableBytes& New, const TGlyphMap& Map) {
  char pattern[] = "/tmp/tsy_rawtables_XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return "could not make a temporary folder";
  const std::filesystem::path folder(made);
  {
    std::ofstream map(folder / "map.txt");
    // The first line holds the old-to-new numbers, with -style kDeleted values as written, and the
    // second line holds the new glyph count.
    for (int32_t n : Map.OldToNew()) map << n << ' ';
    map << '\n' << Map.NewCount() << '\n';
  }
  WriteTables(folder / "old", Old);
  WriteTables(folder / "new", New);
  const std::filesystem::path script = ScriptPath();
  if (script.empty()) return "fonttools_compare.py not found beside " __FILE__;
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + folder.string() + "' > '" +
                              (folder / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream out;
  out << std::ifstream(folder / "out.txt").rdbuf();
  std::filesystem::remove_all(folder);
  // An empty string means the script exited with 0. Otherwise its combined output explains the
  // mismatch.
  return status == 0 ? "" : out.str();
}

}  // namespace tsy::test

#include <gtest/gtest.h>

namespace tsy::test {

std::string HexOf(const std::vector<uint8_t>& Bytes) {
  std::string out;
  char buffer[4];
  for (size_t i = 0; i < Bytes.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02X", Bytes[i]);
    out += buffer;
    // A space follows every second byte: {0x00, 0x02, 0xFF} gives "0002 FF".
    if (i % 2 == 1) out += ' ';
  }
  return out;
}

namespace {

void ExpectSameTables(const TRawTableBytes& Actual, const TRawTableBytes& Expected) {
  // The size check catches extra tables in Actual, which the loop over Expected alone would miss.
  EXPECT_EQ(Actual.size(), Expected.size());
  for (const auto& [tag, bytes] : Expected) {
    auto it = Actual.find(tag);
    if (it == Actual.end()) {
      ADD_FAILURE() << tag << " is missing";
      continue;
    }
    EXPECT_EQ(HexOf(it->second), HexOf(bytes)) << tag;
  }
}

}  // namespace

void CheckStandardMaps(const TRawTableBytes& Old, size_t GlyphCount, const std::vector<TRawTableBytes>& Expected,
                       bool RoundTrips) {
  const std::vector<TNamedMap> maps = StandardMaps(GlyphCount);
  ASSERT_EQ(maps.size(), Expected.size());
  for (size_t i = 0; i < maps.size(); ++i) {
    SCOPED_TRACE(maps[i].Name);
    TRawTableBytes tables = Old;
    const std::vector<TRenumberFailure> failures = RenumberRawTables(tables, maps[i].Map);
    for (const TRenumberFailure& f : failures) ADD_FAILURE() << f.Tag << ": " << f.Reason;
    ExpectSameTables(tables, Expected[i]);
    if (HaveFontTools()) {
      EXPECT_EQ(CompareWithFontTools(Old, tables, maps[i].Map), "");
    }
    // A deletion cannot be undone because its glyph's data is gone, so only the other maps are run
    // back through their inverses.
    if (RoundTrips && std::string(maps[i].Name) != "delete") {
      EXPECT_TRUE(RenumberRawTables(tables, maps[i].Map.Inverse()).empty());
      ExpectSameTables(tables, Old);
    }
  }
  // Appending changes no number: tables without a record per glyph keep
  // every byte; the others grow, and dropping the appended glyphs again
  // gives back the original.
  const TGlyphMap append = TGlyphMap::Insertion(GlyphCount, {int32_t(GlyphCount)}, 3);
  TRawTableBytes appended = Old;
  EXPECT_TRUE(RenumberRawTables(appended, append).empty());
  for (const auto& [tag, bytes] : Old)
    if (!HasRecordPerGlyph(tag)) EXPECT_EQ(HexOf(appended[tag]), HexOf(bytes)) << tag;
  EXPECT_TRUE(RenumberRawTables(appended, append.Inverse()).empty());
  ExpectSameTables(appended, Old);
}

void CheckTruncations(const TRawTableBytes& Tables, const TGlyphMap& Map) {
  for (const auto& [tag, bytes] : Tables)
    for (size_t length = 0; length < bytes.size(); ++length) {
      TRawTableBytes cut = Tables;
      cut[tag].resize(length);
      const std::vector<TRenumberFailure> failures = RenumberRawTables(cut, Map);
      // Where the cut left a readable table, it is kept; otherwise it and its
      // partner are reported and gone.
      if (length == 0) {
        EXPECT_FALSE(failures.empty()) << "an empty " << tag;
      }
      for (const TRenumberFailure& f : failures) {
        // Each reported tag, including a partner reported with it, must be gone from the set.
        EXPECT_EQ(cut.count(f.Tag), 0u) << f.Tag;
        EXPECT_FALSE(f.Reason.empty());
      }
    }
}

}  // namespace tsy::test
