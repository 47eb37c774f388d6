// Automatic metrics: the values of both modes, a value that does not fit
// (named, nothing changed), and the undo level.
#include <gtest/gtest.h>

#include <filesystem>

#include "autospacing/automaticmetrics.h"
#include "core/document/glyphcommands_support.h"
#include "document/openfont.h"
#include "fontfile/fontexception.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/fontbuilder.h"

namespace tsy {
namespace {

// Glyph 1 is a box from x = 50 to 450 (lsb 50, advance 601); glyph 0 is
// empty; glyph 2 spans 100 .. 400.
TEST(AutomaticMetrics, CalculatedAndFixedValues) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  struct TCase {
    const char* Name;
    TAutoMetricsParameters P;
    int Glyph;
    int Lsb, Advance;
  };
  TAutoMetricsParameters calculated;
  calculated.Before = 40;
  calculated.After = 60;
  TAutoMetricsParameters rounded = calculated;
  rounded.Before = 39.5;  // halves round up
  rounded.After = 60.4;
  TAutoMetricsParameters lsbOnly;
  lsbOnly.Calculated = false;
  lsbOnly.ChangeLeftSideBearing = true;
  lsbOnly.LeftSideBearing = -12;
  lsbOnly.ChangeAdvanceWidth = false;
  TAutoMetricsParameters widthOnly;
  widthOnly.Calculated = false;
  widthOnly.AdvanceWidth = 1234;
  TAutoMetricsParameters neither = lsbOnly;
  neither.ChangeLeftSideBearing = false;
  const TCase cases[] = {
      {"box", calculated, 1, 40, 450 + 60 + 40 - 50},
      {"two boxes", calculated, 2, 40, 400 + 60 + 40 - 100},
      {"empty", calculated, 0, 40, 100},
      {"rounded", rounded, 1, 40, 450 + 60 + 40 - 50},
      {"fixed lsb", lsbOnly, 1, -12, 601},
      {"fixed width", widthOnly, 1, 50, 1234},
      {"neither", neither, 2, 100, 602},
  };
  for (const TCase& c : cases) {
    const TAutoMetricsResult r = ComputeAutomaticMetrics(m.Font(), {0, 1, 2}, c.P);
    ASSERT_TRUE(r.Error.empty()) << c.Name << ": " << r.Error;
    EXPECT_EQ(r.Metrics[size_t(c.Glyph)].LeftSideBearing, c.Lsb) << c.Name;
    EXPECT_EQ(r.Metrics[size_t(c.Glyph)].AdvanceWidth, c.Advance) << c.Name;
    // Glyphs not chosen keep their metrics.
    EXPECT_EQ(r.Metrics[5], m.Font().Hmtx()->Metrics[5]) << c.Name;
  }
}

TEST(AutomaticMetrics, ValueThatDoesNotFitNamesTheGlyphAndChangesNothing) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  // Glyph 6 reaches x = 65000: with 5000 after it the advance leaves 16 bits.
  dynamic_cast<TOutlineSimple&>(*m.Font().Outlines.Items(6)).Contours[0].Points[2].X = 65000;
  const std::vector<THmtxMetrics> before = m.Font().Hmtx()->Metrics;
  TAutoMetricsParameters p;
  p.Before = 10;
  p.After = 5000;
  const TAutoMetricsResult r = ComputeAutomaticMetrics(m.Font(), {1, 6, 7}, p);
  EXPECT_EQ(r.FailedGlyph, 6);
  EXPECT_NE(r.Error.find("Glyph 6 "), std::string::npos) << r.Error;
  EXPECT_THROW(AutomaticMetrics(m, {1, 6, 7}, p), ERangeError);
  EXPECT_EQ(m.Font().Hmtx()->Metrics, before);
  EXPECT_FALSE(m.History().CanUndo());
  // The same for a fixed left side bearing beyond 16 bits, and an advance
  // below 0.
  TAutoMetricsParameters fixed;
  fixed.Calculated = false;
  fixed.ChangeLeftSideBearing = true;
  fixed.LeftSideBearing = 40000;
  EXPECT_EQ(ComputeAutomaticMetrics(m.Font(), {3}, fixed).FailedGlyph, 3);
  fixed.ChangeLeftSideBearing = false;
  fixed.AdvanceWidth = -1;
  EXPECT_EQ(ComputeAutomaticMetrics(m.Font(), {4}, fixed).FailedGlyph, 4);
  fixed.AdvanceWidth = 1e12;
  EXPECT_EQ(ComputeAutomaticMetrics(m.Font(), {4}, fixed).FailedGlyph, 4);
  // Then a run that fits works from the font's own values.
  p.After = 60;
  AutomaticMetrics(m, {1, 7}, p);
  EXPECT_EQ(m.Font().Hmtx()->Metrics[1].AdvanceWidth, 450 + 60 + 10 - 50);
  EXPECT_EQ(m.Font().Hmtx()->Metrics[6], before[6]);
}

// Glyph 3 is a composite of glyph 1 (50..450) and glyph 2 (100..400) moved
// 300 right, marked to take glyph 2's metrics: it spans 50..700 and its
// origin is glyph 2's, 100 - lsb(2) in glyph 2's own units.
TEST(AutomaticMetrics, CompositeTakingAMembersMetricsFollowsThatMember) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  auto* composite = dynamic_cast<TOutlineComposite*>(m.Font().Outlines.Items(3));
  ASSERT_NE(composite, nullptr);
  composite->Members[1].UseMyMetrics = true;
  TAutoMetricsParameters calculated;
  calculated.Before = 40;
  calculated.After = 60;
  TAutoMetricsParameters fixed;
  fixed.Calculated = false;
  fixed.ChangeLeftSideBearing = true;
  fixed.LeftSideBearing = 70;
  fixed.AdvanceWidth = 1234;
  struct TCase {
    const char* Name;
    TAutoMetricsParameters P;
    std::vector<int> Glyphs;
    int Lsb, Advance;  // of glyph 3
  };
  const TCase cases[] = {
      // The member first (whatever the order given): 40 before, 400 + 60 +
      // 40 - 100 = 400 wide; the composite keeps its origin at 100 - 40.
      {"member chosen too", calculated, {3, 2}, 50 - (100 - 40), 400},
      // The member keeps lsb 100 and advance 602.
      {"member not chosen", calculated, {3}, 50 - (100 - 100), 602},
      {"fixed values", fixed, {2, 3}, 50 - (100 - 70), 1234},
      {"fixed, member not chosen", fixed, {3}, 50, 602},
  };
  for (const TCase& c : cases) {
    const TAutoMetricsResult r = ComputeAutomaticMetrics(m.Font(), c.Glyphs, c.P);
    ASSERT_TRUE(r.Error.empty()) << c.Name << ": " << r.Error;
    EXPECT_EQ(r.Metrics[3].LeftSideBearing, c.Lsb) << c.Name;
    EXPECT_EQ(r.Metrics[3].AdvanceWidth, c.Advance) << c.Name;
    EXPECT_EQ(r.FollowingMember, 1) << c.Name;
  }
  // A bearing that would not fit is named like any other: the composite
  // starts at 40050, its member's origin stays at 100 - 100.
  composite->Members[0].OffsetX = 40000;
  composite->Members[1].OffsetX = 40300;
  EXPECT_EQ(ComputeAutomaticMetrics(m.Font(), {3}, calculated).FailedGlyph, 3);
}

TEST(AutomaticMetrics, OneUndoLevelAlsoWhenNothingChanges) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  const tsytest::TCommandState start = tsytest::CommandStateOf(m.Font());
  TAutoMetricsParameters neither;
  neither.Calculated = false;
  neither.ChangeAdvanceWidth = false;
  AutomaticMetrics(m, {1, 2}, neither);
  EXPECT_EQ(m.History().UndoCaption(), "Automatic Metrics");
  EXPECT_TRUE(tsytest::CommandStateOf(m.Font()) == start);
  TAutoMetricsParameters p;
  std::vector<int> all;
  for (int g = 0; g < 12; ++g) all.push_back(g);
  AutomaticMetrics(m, all, p);
  const tsytest::TCommandState after = tsytest::CommandStateOf(m.Font());
  EXPECT_FALSE(after == start);
  m.Undo();
  EXPECT_TRUE(tsytest::CommandStateOf(m.Font()) == start);
  m.Redo();
  EXPECT_TRUE(tsytest::CommandStateOf(m.Font()) == after);
  m.Undo(2);
  EXPECT_TRUE(tsytest::CommandStateOf(m.Font()) == start);
}

}  // namespace
}  // namespace tsy

namespace tsy {
namespace {

// tsytool's fixed width over the spacing glyphs of Liberation Mono (all but
// its 267 combining marks of advance 0) gives every glyph the advance it
// had, as fontTools reads both files; an advance that does not fit fails
// without writing.
TEST(AutomaticMetrics, TsytoolFixedWidthOnLiberationMono) {
  const std::string mono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
  TTrueTypeFont font;
  {
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    LoadFontWithSettings(font, mono, settings);
  }
  std::string list;
  for (size_t g = 0; g < font.GlyphCount(); ++g)
    if (font.Hmtx()->Metrics[g].AdvanceWidth != 0) list += (list.empty() ? "" : ",") + std::to_string(g);
  const std::string dir = tsytest::MakeTempDir();
  const std::string out = dir + "/mono.ttf";
  ASSERT_EQ(std::system((std::string(TSY_TOOL_PATH) + " autometrics " + mono + " " + out +
                         " --fixed-width 1229 --glyphs " + list).c_str()),
            0);
  const std::string script = dir + "/compare.py";
  const std::string text =
      "import sys\nfrom fontTools.ttLib import TTFont\na=TTFont(sys.argv[1]);b=TTFont(sys.argv[2])\n"
      "print(len(a.getGlyphOrder()), sum(a['hmtx'][n][0]!=b['hmtx'][n][0] for n in a.getGlyphOrder()))\n";
  tsytest::WriteFileBytes(script, tsytest::Bytes(text.begin(), text.end()));
  const std::string result = dir + "/result.txt";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + mono + " " + out + " > " + result).c_str()), 0);
  const tsytest::Bytes r = tsytest::ReadFileBytes(result);
  const std::string line(r.begin(), r.end());
  EXPECT_NE(line.find(" 0\n"), std::string::npos) << line;
  EXPECT_GT(std::stoi(line), 600);
  // The advance of 70000 does not fit: status 1, no file.
  const std::string none = dir + "/none.ttf";
  EXPECT_NE(std::system((std::string(TSY_TOOL_PATH) + " autometrics " + mono + " " + none +
                         " --fixed-width 70000 2>/dev/null").c_str()),
            0);
  EXPECT_FALSE(std::filesystem::exists(none));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tsy
