// Autohint: the options' checks, and DejaVu Sans and Liberation Sans hinted
// in the program beside the ttfautohint program on the same de-hinted file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "document/fontmanager.h"
#include "fontfile/fonttable.h"
#include "fontfile/stream.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"
#include "support/fontbuilder.h"
#include "tools/autohint.h"

using namespace tsy;
using namespace tsytest;

namespace {

std::vector<uint8_t> TableBytes(const TTrueTypeFont& Font, const std::string& Tag) {
  const TFontTable* t = Font.FindTable(Tag);
  if (!t) return {};
  TMemoryStream m;
  t->SaveToStream(m);
  return m.Bytes();
}

std::vector<std::vector<uint8_t>> Instructions(const TTrueTypeFont& Font) {
  std::vector<std::vector<uint8_t>> out(Font.GlyphCount());
  for (size_t g = 0; g < Font.GlyphCount(); ++g)
    if (auto* o = dynamic_cast<const TOutlineInstructed*>(Font.Outlines.Items(g))) out[g] = o->Instructions;
  return out;
}

}  // namespace

TEST(Autohint, OptionsOutOfRangeAreRefusedWithTheReason) {
  const struct {
    const char* What;
    std::function<void(TAutohintOptions&)> Change;
    const char* Message;  // empty: accepted
  } cases[] = {
      {"defaults", [](TAutohintOptions&) {}, ""},
      {"range min 1", [](TAutohintOptions& o) { o.HintingRangeMin = 1; }, "at least 2"},
      {"max below min", [](TAutohintOptions& o) { o.HintingRangeMax = 7; }, "not be below its minimum"},
      {"limit below max", [](TAutohintOptions& o) { o.HintingLimit = 40; }, "hinting limit"},
      {"no limit", [](TAutohintOptions& o) { o.HintingLimit = 0; }, ""},
      {"x-height 5", [](TAutohintOptions& o) { o.IncreaseXHeight = 5; }, "x-height"},
      {"x-height off", [](TAutohintOptions& o) { o.IncreaseXHeight = 0; }, ""},
      {"mode letter", [](TAutohintOptions& o) { o.DWClearTypeStemWidthMode = 'x'; }, "stem width mode"},
      {"script", [](TAutohintOptions& o) { o.DefaultScript = "Latn"; }, "default script"},
      {"fallback none", [](TAutohintOptions& o) { o.FallbackScript = "none"; }, ""},
  };
  for (const auto& c : cases) {
    TAutohintOptions o;
    c.Change(o);
    const std::string why = o.Check();
    if (*c.Message == 0) {
      EXPECT_EQ(why, "") << c.What;
    } else {
      EXPECT_NE(why.find(c.Message), std::string::npos) << c.What << ": " << why;
    }
  }
}

// A font ttfautohint cannot hint (no glyph of any script) gives its reason.
TEST(Autohint, RefusalGivesTtfautohintsReason) {
  TAutohintResult result;
  const Bytes sfnt = BuildSfnt(MinimalFontTables());
  try {
    RunAutohint(sfnt, {}, result);
    FAIL() << "a font without glyphs was hinted";
  } catch (const EAutohintError& e) {
    EXPECT_GT(std::string(e.what()).size(), 5u) << e.what();
  }
  EXPECT_TRUE(result.Instructions.empty());
}

// Remove Hinting, then Autohint with the default options: the same glyph
// instructions, fpgm, prep, cvt and gasp as the ttfautohint program gives on
// the same de-hinted file; one undo level that gives the de-hinted font back.
TEST(Autohint, MatchesTheTtfautohintProgramOnRealFonts) {
  if (std::system("command -v ttfautohint >/dev/null") != 0) GTEST_SKIP() << "ttfautohint is not installed";
  const std::string dir = MakeTempDir();
  for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"}) {
    SCOPED_TRACE(file);
    if (!std::filesystem::exists(file)) continue;
    TTrueTypeFontManager m;
    m.Font().LoadFromFile(file);
    m.Font().RemoveHinting();
    const std::string dehinted = dir + "/dehinted.ttf", theirs = dir + "/theirs.ttf";
    m.Font().SaveToFile(dehinted, TFontFileFormat::TrueType);
    ASSERT_EQ(std::system(("ttfautohint '" + dehinted + "' '" + theirs + "'").c_str()), 0);

    TAutohintResult result;
    int calls = 0;
    ASSERT_TRUE(RunAutohint(m.Font().SaveToBytes(TFontFileFormat::TrueType), {}, result, [&](int Done, int Count) {
      ++calls;
      return Done <= Count;
    }));
    EXPECT_GT(calls, 100);
    m.ApplyAutohint(result);
    EXPECT_EQ(m.History().UndoCaption(), "Autohint");

    TTrueTypeFont reference;
    reference.LoadFromFile(theirs);
    for (const char* tag : {"fpgm", "prep", "cvt ", "gasp", "name"})
      EXPECT_EQ(TableBytes(m.Font(), tag), TableBytes(reference, tag)) << tag;
    EXPECT_EQ(Instructions(m.Font()), Instructions(reference));
    // The bytecode's needs in maxp come along, or renderers refuse the fpgm.
    const TTableMaxp* ours = m.Font().Maxp();
    const TTableMaxp* theirsMaxp = reference.Maxp();
    EXPECT_EQ(ours->maxFunctionDefs, theirsMaxp->maxFunctionDefs);
    EXPECT_EQ(ours->maxStackElements, theirsMaxp->maxStackElements);
    EXPECT_EQ(ours->maxTwilightPoints, theirsMaxp->maxTwilightPoints);
    EXPECT_EQ(ours->maxStorage, theirsMaxp->maxStorage);
    EXPECT_EQ(ours->maxZones, theirsMaxp->maxZones);
    EXPECT_TRUE(m.Font().HasGlyphInstructions());

    m.History().Undo();
    EXPECT_FALSE(m.Font().HasGlyphInstructions());
    for (const char* tag : {"fpgm", "prep", "cvt "}) EXPECT_EQ(m.Font().FindTable(tag), nullptr) << tag;
  }
  std::filesystem::remove_all(dir);
}

// With "hint composites" ttfautohint appends a glyph of its own, whose point
// the composites' bytecode uses: it comes into the font after the font's
// own glyphs, named and measured as ttfautohint made it, with the same
// instructions everywhere as the program gives; one undo level takes it
// all back, to the byte.
TEST(Autohint, HintCompositesAddsTtfautohintsGlyphAfterTheFontsOwn) {
  if (std::system("command -v ttfautohint >/dev/null") != 0) GTEST_SKIP() << "ttfautohint is not installed";
  const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file;
  const std::string dir = MakeTempDir();
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(file);
  m.Font().RemoveHinting();
  const std::string dehinted = dir + "/dehinted.ttf", theirs = dir + "/theirs.ttf";
  m.Font().SaveToFile(dehinted, TFontFileFormat::TrueType);
  ASSERT_EQ(std::system(("ttfautohint -c '" + dehinted + "' '" + theirs + "'").c_str()), 0);
  const std::vector<uint8_t> before = m.Font().SaveToBytes(TFontFileFormat::TrueType);
  const size_t own = m.Font().GlyphCount();

  TAutohintOptions options;
  options.HintComposites = true;
  TAutohintResult result;
  ASSERT_TRUE(RunAutohint(before, options, result));
  ASSERT_EQ(result.AddedGlyphs.size(), 1u);
  m.ApplyAutohint(result);
  EXPECT_EQ(m.History().UndoList().size(), 1u);
  EXPECT_EQ(m.History().UndoCaption(), "Autohint");

  TTrueTypeFont reference;
  reference.LoadFromFile(theirs);
  ASSERT_EQ(m.Font().GlyphCount(), own + 1);
  ASSERT_EQ(reference.GlyphCount(), own + 1);
  EXPECT_EQ(m.Font().Post()->GetName(own), ".ttfautohint");
  EXPECT_EQ(m.Font().Hmtx()->AdvanceWidth(int(own)), reference.Hmtx()->AdvanceWidth(int(own)));
  EXPECT_EQ(m.Font().Outlines.Items(own)->GetPointCount(), reference.Outlines.Items(own)->GetPointCount());
  EXPECT_EQ(Instructions(m.Font()), Instructions(reference));
  for (const char* tag : {"fpgm", "prep", "cvt "}) EXPECT_EQ(TableBytes(m.Font(), tag), TableBytes(reference, tag)) << tag;
  // Saved and read back, the glyph and its instructions are there.
  TTrueTypeFont saved;
  const std::vector<uint8_t> bytes = m.Font().SaveToBytes(TFontFileFormat::TrueType);
  TReadOnlyStream in(bytes.data(), bytes.size());
  saved.LoadFromStream(in);
  EXPECT_EQ(saved.GlyphCount(), own + 1);
  EXPECT_EQ(Instructions(saved), Instructions(reference));

  m.History().Undo();
  EXPECT_EQ(m.Font().GlyphCount(), own);
  EXPECT_EQ(m.Font().SaveToBytes(TFontFileFormat::TrueType), before);
  std::filesystem::remove_all(dir);
}

// Cancel from the progress callback: nothing comes back.
TEST(Autohint, StoppingReturnsNothing) {
  const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP();
  TTrueTypeFont font;
  font.LoadFromFile(file);
  TAutohintResult result;
  EXPECT_FALSE(RunAutohint(font.SaveToBytes(TFontFileFormat::TrueType), {}, result, [](int Done, int) {
    return Done < 10;
  }));
  EXPECT_TRUE(result.Instructions.empty());
  EXPECT_TRUE(result.Tables.empty());
}
