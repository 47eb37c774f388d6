// A variable font's kerning as large fonts compile it: one Extension lookup
// whose two class-pair subtables reach the same variation device tables
// thousands of times, together past the reach of a 16-bit offset. Made by
// fontTools (shared_devices_font.py); every renumbering must keep GPOS, read
// by fontTools as the original through the map, and the saved font must pass
// OTS.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fontfile/layout/layout_fixture.h"
#include "fontfile/layout/layoutrenumber.h"

#include "support/besidefile.h"

namespace tsy {
namespace {

namespace fs = std::filesystem;

using tsytest::ReadText;
using tsytest::Shell;

// Looks up a helper file next to this source through tsytest::BesideFile; callers assert that the
// path is not empty before they use it.
fs::path Beside(const char* Name) { return tsytest::BesideFile(__FILE__, Name); }

// Each test gets a fresh temporary directory and a font built there by the Python maker, so the
// tests can rely on Font existing once SetUp has passed.
class SharedDeviceTables : public ::testing::Test {
protected:
  void SetUp() override {
    // The skip comes before the directory is made, so a skipped test leaves Dir empty and TearDown
    // removes nothing.
    if (Shell("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0) GTEST_SKIP() << "fontTools is missing";
    // mkdtemp rewrites the six X's in place, so the pattern must be a writable array and the made
    // path is read back from it.
    char pattern[] = "/tmp/tsy_shareddev_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Dir = pattern;
    Font = Dir / "shared.ttf";
    const fs::path maker = Beside("shared_devices_font.py");
    ASSERT_FALSE(maker.empty());
    ASSERT_EQ(Shell("/usr/bin/python3 '" + maker.string() + "' '" + Font.string() + "'"), 0);
  }
  void TearDown() override {
    // A failed test keeps its directory, with the case list, maps and report, for inspection.
    if (!HasFailure() && !Dir.empty()) fs::remove_all(Dir);
  }
  fs::path Dir, Font;
};

TEST_F(SharedDeviceTables, RenumberedGposReadsAsTheOriginal) {
  const auto f = layouttest::ReadFontTables(Font.string());
  const std::vector<uint8_t>& gpos = f.Tables.at("GPOS");
  // The test means something only while GPOS is over 64 KB, where 16-bit offsets cannot reach
  // every part.
  ASSERT_GT(gpos.size(), 0x10000u) << "the fixture no longer needs offsets beyond 16 bits";
  const size_t n = f.GlyphCount;
  struct TCase {
    const char* Name;
    TGlyphMap Map;
  };
  // One map inserts at glyph 3; the other exchanges glyph 1 with the last glyph, n - 1.
  const TCase cases[] = {
      {"insert", TGlyphMap::Insertion(n, {3}, 1)},
      {"exchange", TGlyphMap::Exchange(n, 1, int32_t(n) - 1)},
  };
  std::ofstream list(Dir / "cases");
  // The original is written once, and every case line points at it.
  std::ofstream(Dir / "orig", std::ios::binary).write(reinterpret_cast<const char*>(gpos.data()), std::streamsize(gpos.size()));
  for (const TCase& c : cases) {
    std::vector<uint8_t> out;
    try {
      out = RenumberLayoutTable("GPOS", gpos, c.Map);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.Name << ": " << e.what();
      // A throwing case is recorded and left out of the list, so the checker still runs on the
      // rest.
      continue;
    }
    const fs::path file = Dir / c.Name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    std::ofstream map(file.string() + ".map");
    // The map file holds the new glyph count, then one new number per old glyph, in old order.
    map << c.Map.NewCount() << "\n";
    for (int32_t g : c.Map.OldToNew()) map << g << "\n";
    list << "GPOS " << (Dir / "orig").string() << " " << file.string() << " " << file.string() << ".map same\n";
  }
  // Closing flushes the list before the checker reads it.
  list.close();
  const fs::path checker = Beside("check_layout_fonttools.py");
  ASSERT_FALSE(checker.empty());
  const fs::path report = Dir / "report";
  EXPECT_EQ(Shell("/usr/bin/python3 '" + checker.string() + "' '" + (Dir / "cases").string() + "' > '" +
                report.string() + "' 2>&1"),
            0)
      << ReadText(report);
}

TEST_F(SharedDeviceTables, EditedFontKeepsGposAndPassesOts) {
  const fs::path out = Dir / "edited.ttf", err = Dir / "err";
  ASSERT_EQ(Shell(std::string(TSY_TOOL_PATH) + " edit '" + Font.string() + "' '" + out.string() +
                "' --insert 3 --delete 5 2> '" + err.string() + "'"),
            0)
      << ReadText(err);
  // A warning that names GPOS on the error output fails the test, as does losing the table.
  EXPECT_EQ(ReadText(err).find("GPOS"), std::string::npos) << ReadText(err);
  EXPECT_EQ(layouttest::ReadFontTables(out.string()).Tables.count("GPOS"), 1u);
  // OTS runs only where ots-sanitize is installed.
  if (Shell("command -v ots-sanitize >/dev/null") == 0) {
    EXPECT_EQ(Shell("ots-sanitize '" + out.string() + "' > '" + err.string() + "' 2>&1"), 0) << ReadText(err);
  }
}

}  // namespace
}  // namespace tsy
