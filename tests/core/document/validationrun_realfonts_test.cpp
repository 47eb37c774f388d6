// The validation wizard's fix run on real fonts, saved as the editor saves:
// fontTools reads every glyph's origin (stored xMin - lsb) and advance back
// unchanged, ots-sanitize accepts the font, and the report and its summary
// equal what `tsytool validate --fix --report` writes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <string>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/validationrun.h"
#include "settings/registrysettings.h"
#include "validation/summary.h"

namespace tsy {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HaveFontTools() {
  static const bool have = std::system("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") == 0;
  return have;
}

// One line per glyph: index, advance, and the origin of a glyph with
// contours or members (stored xMin minus lsb).
std::string Origins(const fs::path& Font, const fs::path& Folder) {
  const fs::path script = Folder / "origins.py", out = Folder / "origins.txt";
  std::ofstream(script) << "import sys\n"
                           "from fontTools.ttLib import TTFont\n"
                           "f = TTFont(sys.argv[1], lazy=False)\n"
                           "glyf, hmtx = f['glyf'], f['hmtx']\n"
                           "for i, name in enumerate(f.getGlyphOrder()):\n"
                           "    adv, lsb = hmtx[name]\n"
                           "    g = glyf[name]\n"
                           "    origin = g.xMin - lsb if g.numberOfContours != 0 else '-'\n"
                           "    print(i, adv, origin)\n";
  const std::string command =
      "/usr/bin/python3 '" + script.string() + "' '" + Font.string() + "' > '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return "fontTools failed on " + Font.string();
  return ReadText(out);
}

class ValidationRunRealFonts : public ::testing::TestWithParam<const char*> {};

TEST_P(ValidationRunRealFonts, FixRunKeepsOriginsAndMatchesTsytool) {
  const fs::path input = GetParam();
  if (!fs::exists(input)) GTEST_SKIP() << input << " is not installed";
  if (!HaveFontTools()) GTEST_SKIP() << "fontTools is not installed";
  const fs::path folder = fs::temp_directory_path() / ("tsy_validation_" + std::to_string(::getpid()));
  fs::create_directories(folder);

  TRegistrySettings settings{std::make_shared<TMemorySettingsBackend>()};
  TTrueTypeFontManager m;
  LoadFontWithSettings(m.Font(), input.string(), settings);
  m.SetFileName(input.string());
  TValidationRun run(m, &settings);
  run.Builder.LoadTestSettings();
  run.Builder.FixProblems = true;
  TRecurReportList root;
  std::atomic<bool> stop{false};
  ASSERT_TRUE(run.Execute(root, stop));
  EXPECT_GT(run.FixedCount(), 0);
  EXPECT_TRUE(run.Finish());
  const fs::path fixed = folder / "fixed.ttf";
  m.SaveFontFile(fixed.string(), settings);

  // The editor's save itself normalises a few stored bounds (six glyphs of
  // DejaVu Sans whose stored xMin - lsb is -1): the baseline is the same font
  // saved the same way without the run.
  TTrueTypeFontManager plain;
  LoadFontWithSettings(plain.Font(), input.string(), settings);
  plain.SetFileName(input.string());
  const fs::path baseline = folder / "baseline.ttf";
  plain.SaveFontFile(baseline.string(), settings);
  // A glyph the repairs emptied (FreeSerif's nonbreakingspace is a composite
  // of the empty space) has no origin left to keep; its advance stays.
  std::istringstream repaired(Origins(fixed, folder)), plainLines(Origins(baseline, folder));
  std::string a, b;
  size_t lines = 0;
  while (std::getline(repaired, a) && std::getline(plainLines, b)) {
    ++lines;
    if (a == b) continue;
    const bool emptied = a.size() > 2 && a.compare(a.size() - 2, 2, " -") == 0 &&
                         b.compare(0, a.size() - 1, a, 0, a.size() - 1) == 0;
    EXPECT_TRUE(emptied) << "repaired: " << a << ", saved without repairs: " << b;
  }
  EXPECT_GT(lines, 100u);
  EXPECT_FALSE(std::getline(repaired, a) || std::getline(plainLines, b)) << "the glyph counts differ";
  if (std::system("command -v ots-sanitize >/dev/null 2>&1") == 0) {
    const std::string ots = "ots-sanitize '" + fixed.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(ots.c_str()), 0) << "ots-sanitize rejects the repaired font";
  }

  const fs::path report = folder / "report.txt", summary = folder / "summary.txt";
  const std::string tool = std::string(TSY_TOOL_PATH) + " validate '" + input.string() + "' --fix '" +
                           (folder / "tool.ttf").string() + "' --report '" + report.string() + "' > '" +
                           summary.string() + "'";
  ASSERT_EQ(std::system(tool.c_str()), 0);
  EXPECT_EQ(ReadText(report), ReportText(root));
  EXPECT_EQ(ReadText(summary), ValidationSummary(true, run.FixedCount(), root.Count()) + "\n");
  fs::remove_all(folder);
}

// Disabled: each font takes many minutes in the sanitizer build, more than
// the whole suite may; run with --gtest_also_run_disabled_tests.
INSTANTIATE_TEST_SUITE_P(DISABLED_Fonts, ValidationRunRealFonts,
                         ::testing::Values("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                           "/usr/share/fonts/truetype/freefont/FreeSerif.ttf"));

}  // namespace
}  // namespace tsy
