// Kerning subtables that outgrow the reach of their 16-bit offsets when a
// glyph sort scatters their glyphs: a class-pair subtable whose class
// definitions then list every glyph, and a subtable of explicit pairs whose
// coverage, one range before, then lists each first glyph. Both fonts are made by fontTools
// (pair_classes_font.py). The saved font keeps GPOS, passes OTS, fontTools
// reads every sampled pair with the kerning it had, and HarfBuzz places a
// text's glyphs where it placed them before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fontfile/layout/layout_fixture.h"

#include "support/besidefile.h"

namespace tsy {
namespace {

namespace fs = std::filesystem;

using tsytest::ReadText;
using tsytest::Shell;

fs::path Beside(const char* Name) { return tsytest::BesideFile(__FILE__, Name); }

class SplitSubtables : public ::testing::Test {
protected:
  void SetUp() override {
    if (Shell("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0) GTEST_SKIP() << "fontTools is missing";
    char pattern[] = "/tmp/tsy_split_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Dir = pattern;
  }
  void TearDown() override {
    if (!HasFailure() && !Dir.empty()) fs::remove_all(Dir);
  }
  fs::path Make(const std::string& Options, const char* Name) {
    const fs::path font = Dir / Name, maker = Beside("pair_classes_font.py");
    EXPECT_FALSE(maker.empty());
    EXPECT_EQ(Shell("/usr/bin/python3 '" + maker.string() + "' " + Options + " '" + font.string() + "'"), 0);
    return font;
  }
  // Runs tsytool with Args; its error output.
  std::string Tool(const std::string& Args) {
    const fs::path err = Dir / "err";
    EXPECT_EQ(Shell(std::string(TSY_TOOL_PATH) + " " + Args + " 2> '" + err.string() + "'"), 0) << ReadText(err);
    return ReadText(err);
  }
  // Checks After against Before: GPOS kept, OTS, fontTools' pairs, and
  // HarfBuzz's positions of Text (hb-shape's --unicodes list). Returns the
  // count of pair subtables After has.
  int CheckSameKerning(const fs::path& Before, const fs::path& After, const std::string& Text) {
    EXPECT_EQ(layouttest::ReadFontTables(After.string()).Tables.count("GPOS"), 1u);
    const fs::path report = Dir / "report";
    if (Shell("command -v ots-sanitize >/dev/null") == 0) {
      EXPECT_EQ(Shell("ots-sanitize '" + After.string() + "' > '" + report.string() + "' 2>&1"), 0) << ReadText(report);
    }
    const fs::path checker = Beside("check_pair_kerning.py");
    EXPECT_FALSE(checker.empty());
    EXPECT_EQ(Shell("/usr/bin/python3 '" + checker.string() + "' '" + Before.string() + "' '" + After.string() +
                    "' > '" + report.string() + "' 2>&1"),
              0)
        << ReadText(report);
    int subtables = 0;
    std::istringstream(ReadText(report).substr(std::string("subtables ").size())) >> subtables;
    if (Shell("command -v hb-shape >/dev/null") == 0) {
      auto shape = [&](const fs::path& Font) {
        const fs::path out = Dir / "shaped";
        EXPECT_EQ(Shell("hb-shape --features=kern --unicodes=" + Text + " '" + Font.string() + "' > '" +
                        out.string() + "' 2>&1"),
                  0);
        return ReadText(out);
      };
      const std::string before = shape(Before), after = shape(After);
      EXPECT_NE(before.find("+5"), std::string::npos) << "no kerned advance in " << before;
      EXPECT_EQ(after, before);
    }
    return subtables;
  }
  fs::path Dir;
};

// Code points U+4E00 + K for K in Picks, as hb-shape reads them.
std::string Unicodes(std::initializer_list<int> Picks) {
  std::string list;
  for (int k : Picks) {
    char u[16];
    std::snprintf(u, sizeof u, "%sU+%04X", list.empty() ? "" : ",", 0x4E00 + k);
    list += u;
  }
  return list;
}

TEST_F(SplitSubtables, SortingScattersTheClassesAndTheClassPairSubtableIsSplit) {
  const fs::path font = Make("", "classes.ttf"), sorted = Dir / "sorted.ttf";
  ASSERT_LT(layouttest::ReadFontTables(font.string()).Tables.at("GPOS").size(), 0x10000u);
  const std::string said = Tool("sort '" + font.string() + "' '" + sorted.string() + "'");
  EXPECT_EQ(said.find("GPOS"), std::string::npos) << said;
  // Glyphs of classes far apart, of class 0 on either side, and neighbours.
  const std::string text = Unicodes({1, 16999, 7919, 3, 12000, 4, 5, 8000, 2, 16000, 0, 9, 15000, 6, 7, 11111});
  EXPECT_GE(CheckSameKerning(font, sorted, text), 2);
}

TEST_F(SplitSubtables, SortingScattersTheFirstGlyphsAndTheExplicitPairsAreSplit) {
  const fs::path font = Make("--pairs", "pairs.ttf"), edited = Dir / "sorted.ttf";
  ASSERT_LT(layouttest::ReadFontTables(font.string()).Tables.at("GPOS").size(), 0x10000u + 200);
  const std::string said = Tool("sort '" + font.string() + "' '" + edited.string() + "'");
  EXPECT_EQ(said.find("GPOS"), std::string::npos) << said;
  // Glyph n of the font has code U+4E00 + (7919 n mod 400); first glyph n
  // kerns with glyphs 1 + (13 (n - 1) + 3 k) mod 400. Pairs of each part of
  // the coverage, and glyphs past the first 200, which kern with nobody.
  std::string text;
  for (int n : {1, 4, 14, 173, 150, 341, 200, 191, 60, 28, 300, 2}) {
    const int k = (7919 * n) % 400;
    text += Unicodes({k}) + ",";
  }
  text.pop_back();
  EXPECT_GE(CheckSameKerning(font, edited, text), 2);
}

}  // namespace
}  // namespace tsy
