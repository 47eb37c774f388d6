// The layout tables of installed fonts, and of a feature file compiled by
// fontTools, renumbered by insertion, deletion, exchange and a whole reversal: each renumbering undone by its inverse reads
// as the original, and fontTools reads every result as the original read
// through the map (or, after a deletion, the original's ligatures without
// those that need the deleted glyph).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <numeric>
#include <sstream>

#include "core/fontfile/layout/layout_fixture.h"
#include "fontfile/layout/layoutrenumber.h"

namespace tsy {
namespace {

namespace fs = std::filesystem;

struct TFontCase {
  const char* File;
  int32_t LigatureComponent;  // a glyph some ligatures of GSUB need, checked to be one; -1: none
};

// The fonts the renumbering must serve: Latin with marks and math, Indic
// conjuncts, Arabic joining and marks, and a CJK font of 65,535 glyphs.
const TFontCase kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 1401},                  // uni0650
    {"/usr/share/fonts/truetype/freefont/FreeSerif.ttf", 1803},                 // nyadeva
    {"/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", 360},   // ssadeva
    {"/usr/share/fonts/truetype/scheherazade/Scheherazade-Regular.ttf", 1075},  // uni064E
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", -1},
};

std::string FindChecker() {
  const std::string rel = "tests/core/fontfile/layout/check_layout_fonttools.py";
  for (fs::path dir : {fs::current_path(), fs::read_symlink("/proc/self/exe").parent_path()})
    for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::exists(dir / rel)) return (dir / rel).string();
  return "";
}

void WriteBytes(const fs::path& Name, const std::vector<uint8_t>& Bytes) {
  std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

void WriteMap(const fs::path& Name, const TGlyphMap& Map) {
  std::ofstream f(Name);
  f << Map.NewCount() << "\n";
  for (int32_t n : Map.OldToNew()) f << n << "\n";
}

TGlyphMap Identity(size_t Count) {
  std::vector<int32_t> v(Count);
  std::iota(v.begin(), v.end(), 0);
  return TGlyphMap(v, Count);
}

// Renumbers one table every way; returns the fontTools cases and adds a
// failure for every round trip that does not come back.
std::string RenumberTable(const std::string& Font, const std::string& Tag, const std::vector<uint8_t>& Table,
                          size_t Count, int32_t LigatureComponent, const fs::path& Dir) {
  std::vector<int32_t> reversed(Count);
  std::iota(reversed.rbegin(), reversed.rend(), 0);
  std::vector<int32_t> everyThird;
  for (int32_t g = 1; g < int32_t(Count); g += 3) everyThird.push_back(g);
  struct TMapCase {
    std::string Name;
    TGlyphMap Map;
    const char* Mode;
  };
  std::vector<TMapCase> maps = {
      {"exchange", TGlyphMap::Exchange(Count, 5, int32_t(Count) - 3), "same"},
      {"reversal", TGlyphMap::Permutation(reversed), "same"},
      {"deletion", TGlyphMap::Deletion(Count, {int32_t(Count / 2)}), "decompile"},
      {"every third deleted", TGlyphMap::Deletion(Count, everyThird), "decompile"},
  };
  // A font at the 65,535-glyph limit has no room for more.
  if (Count + 2 <= 0xFFFF) maps.push_back({"insertion", TGlyphMap::Insertion(Count, {int32_t(Count / 2)}, 2), "same"});
  if (Tag == "GSUB" && LigatureComponent >= 0)
    maps.push_back({"ligature deletion", TGlyphMap::Deletion(Count, {LigatureComponent}), "ligatures"});
  const std::string stem = fs::path(Font).stem().string() + "." + Tag;
  const fs::path original = Dir / (stem + ".orig");
  WriteBytes(original, Table);
  std::ostringstream cases;
  const std::vector<uint8_t> normal = RewriteLayoutTable(Tag, Table, Identity(Count));
  for (const TMapCase& m : maps) {
    const std::string what = stem + " " + m.Name;
    try {
      const std::vector<uint8_t> out = RenumberLayoutTable(Tag, Table, m.Map);
      const fs::path file = Dir / (stem + "." + m.Name.substr(0, 5) + std::to_string(m.Name.size()));
      WriteBytes(file, out);
      WriteMap(file.string() + ".map", m.Map);
      cases << Tag << " " << original.string() << " " << file.string() << " " << file.string() << ".map " << m.Mode
            << "\n";
      if (!m.Map.DeletesAny()) {
        const std::vector<uint8_t> back = RenumberLayoutTable(Tag, out, m.Map.Inverse());
        EXPECT_TRUE(RewriteLayoutTable(Tag, back, Identity(Count)) == normal) << what << ": the inverse does not restore it";
      }
    } catch (const ERenumberError& e) {
      ADD_FAILURE() << what << ": " << e.what();
    }
  }
  return cases.str();
}

TEST(LayoutRenumberInstalledFonts, RoundTripsAndFontToolsAgree) {
  const std::string checker = FindChecker();
  ASSERT_FALSE(checker.empty()) << "check_layout_fonttools.py not found above the working folder or the test";
  char pattern[] = "/tmp/tsy_layout_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;

  std::vector<std::future<std::string>> jobs;
  size_t tables = 0;
  for (const TFontCase& font : kFonts) {
    const auto f = layouttest::ReadFontTables(font.File);
    ASSERT_GT(f.GlyphCount, 10u) << font.File << " is missing (scripts/bootstrap installs it)";
    for (const auto& [tag, bytes] : f.Tables) {
      if (!IsLayoutTable(tag)) continue;
      ++tables;
      jobs.push_back(std::async(std::launch::async, RenumberTable, std::string(font.File), tag, bytes, f.GlyphCount,
                                font.LigatureComponent, dir));
    }
  }
  EXPECT_GE(tables, 14u);
  // Structures none of these fonts has, compiled by fontTools from a feature
  // file; g2 is a component of two of its three ligatures.
  const fs::path fea = fs::path(checker).parent_path() / "all_formats.fea";
  const fs::path built = dir / "all_formats";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + checker + " --build " + fea.string() + " " + built.string()).c_str()), 0);
  for (const char* tag : {"GSUB", "GPOS", "GDEF"}) {
    const std::vector<uint8_t> bytes = layouttest::ReadFile(built.string() + "." + tag);
    ASSERT_FALSE(bytes.empty()) << tag;
    jobs.push_back(std::async(std::launch::async, RenumberTable, built.string() + "_fea.ttf", std::string(tag), bytes,
                              size_t(100), 2, dir));
  }
  // fontTools reads the results in two processes side by side.
  std::vector<std::string> lines;
  for (auto& j : jobs) {
    std::istringstream in(j.get());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  EXPECT_GE(lines.size(), 4 * (tables + 3));  // every table renumbered at least four ways
  std::vector<std::future<int>> checks;
  for (int part = 0; part < 2; ++part) {
    const fs::path list = dir / ("cases" + std::to_string(part));
    std::ofstream out(list);
    for (size_t i = part; i < lines.size(); i += 2) out << lines[i] << "\n";
    out.close();
    const std::string command =
        "/usr/bin/python3 " + checker + " " + list.string() + " > " + list.string() + ".out 2>&1";
    checks.push_back(std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
  }
  for (int part = 0; part < 2; ++part) {
    const int status = checks[part].get();
    std::ifstream report(dir / ("cases" + std::to_string(part) + ".out"));
    std::stringstream text;
    text << report.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace tsy
