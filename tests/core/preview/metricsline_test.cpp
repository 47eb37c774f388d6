// The Metrics window's engine: where a click falls on the line, how the
// three spacing fields move each other, the glyph metrics command with its
// undo level and refusals, and the kerning read and set where the font
// kerns (GPOS or the kern table), as the shaper then applies it.
#include "preview/metricsline.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/document/glyphcommands_support.h"
#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "kerning/gposkerning.h"
#include "shaping/shapingfont.h"

namespace tsy {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(MetricsLine, HitTestTellsGlyphsFromTheSpaceBetweenThem) {
  TMetricsLine line;
  // Advances 600, 500 (kerned from 560), 400.
  line.Glyphs = {{1, 0, 0, 0, 600, 600}, {2, 600, 600, 0, 500, 560}, {3, 1100, 1100, 0, 400, 400}};
  struct TCase {
    double X;
    TMetricsHit::TKind Kind;
    size_t Index;
  } cases[] = {
      {300, TMetricsHit::Glyph, 0}, {589, TMetricsHit::Glyph, 0}, {590, TMetricsHit::Pair, 0},
      {610, TMetricsHit::Pair, 0},  {611, TMetricsHit::Glyph, 1}, {1095, TMetricsHit::Pair, 1},
      {1499, TMetricsHit::Glyph, 2}, {1500, TMetricsHit::None, 0}, {-1, TMetricsHit::None, 0},
  };
  for (const TCase& c : cases) {
    const TMetricsHit hit = HitTestMetricsLine(line, c.X, 10);
    EXPECT_EQ(hit.Kind, c.Kind) << c.X;
    if (c.Kind != TMetricsHit::None) {
      EXPECT_EQ(hit.Index, c.Index) << c.X;
    }
  }
  // Outside the line's ends there is no pair to take.
  EXPECT_EQ(HitTestMetricsLine(line, 0, 10).Kind, TMetricsHit::Glyph);
}

TEST(MetricsLine, FieldsMoveEachOtherAsADesignerExpects) {
  const TGlyphSpacing now{50, 600, 150, 400};
  struct TCase {
    TSpacingField Field;
    int64_t Value, Lsb, Advance, Rsb;
  } cases[] = {
      // A new left bearing keeps the right one: the advance grows with it.
      {TSpacingField::LeftSideBearing, 80, 80, 630, 150},
      {TSpacingField::LeftSideBearing, -20, -20, 530, 150},
      {TSpacingField::AdvanceWidth, 700, 50, 700, 250},
      {TSpacingField::RightSideBearing, 100, 50, 550, 100},
      {TSpacingField::RightSideBearing, -500, 50, -50, -500},  // left for the manager to refuse
  };
  for (const TCase& c : cases) {
    const TGlyphSpacing s = RespaceGlyph(now, c.Field, c.Value);
    EXPECT_EQ(s.LeftSideBearing, c.Lsb) << c.Value;
    EXPECT_EQ(s.AdvanceWidth, c.Advance) << c.Value;
    EXPECT_EQ(s.RightSideBearing, c.Rsb) << c.Value;
  }
}

TEST(MetricsLine, SpacingComesFromThePointsAsTheyLieNow) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  // Glyph 1: a box from x 50 to 450, advance 601.
  TGlyphSpacing s = GlyphSpacing(m.Font(), 1);
  EXPECT_EQ(s.LeftSideBearing, 50);
  EXPECT_EQ(s.InkWidth, 400);
  EXPECT_EQ(s.RightSideBearing, 151);
  // Glyph 0 is empty: all of the advance is bearing.
  s = GlyphSpacing(m.Font(), 0);
  EXPECT_EQ(s.InkWidth, 0);
  EXPECT_EQ(s.RightSideBearing, 600 - s.LeftSideBearing);
  // A composite measures its placed members (glyph 2 moved 300 right).
  s = GlyphSpacing(m.Font(), 3);
  EXPECT_EQ(s.LeftSideBearing, 50);
  EXPECT_EQ(s.InkWidth, 650);
}

TEST(MetricsLine, GlyphMetricsAreOneNamedLevelThatUndoes) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  const tsytest::TCommandState before = tsytest::CommandStateOf(m.Font());
  ASSERT_TRUE(m.SetGlyphMetrics(1, 80, 631));
  ASSERT_EQ(m.History().UndoList().size(), 1u);
  EXPECT_EQ(m.History().UndoCaptions().at(0), "Metrics glyph $0001 - g1");
  // The outline moved to its new bearing; the right side bearing stayed.
  const TGlyphSpacing s = GlyphSpacing(m.Font(), 1);
  EXPECT_EQ(s.LeftSideBearing, 80);
  EXPECT_EQ(s.AdvanceWidth, 631);
  EXPECT_EQ(s.RightSideBearing, 151);
  // The same values again record nothing.
  EXPECT_FALSE(m.SetGlyphMetrics(1, 80, 631));
  EXPECT_EQ(m.History().UndoList().size(), 1u);
  m.Undo();
  EXPECT_EQ(tsytest::CommandStateOf(m.Font()), before);
}

TEST(MetricsLine, MetricsHmtxCannotHoldAreRefusedAndNothingChanges) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  const tsytest::TCommandState before = tsytest::CommandStateOf(m.Font());
  const std::pair<int64_t, int64_t> bad[] = {{32768, 600}, {-32769, 600}, {50, -1}, {50, 65536}};
  for (const auto& [lsb, advance] : bad) {
    EXPECT_THROW(m.SetGlyphMetrics(1, lsb, advance), ERangeError) << lsb << " " << advance;
    EXPECT_EQ(tsytest::CommandStateOf(m.Font()), before);
  }
  EXPECT_TRUE(m.History().UndoList().empty());
  EXPECT_TRUE(m.SetGlyphMetrics(1, -32768, 65535));
}

TEST(MetricsLine, KerningOfAPairWhereTheFontKernsIt) {
  // No GPOS: the kern table's pairs.
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  ASSERT_FALSE(m.KerningInGpos());
  EXPECT_EQ(m.KerningPairValue(3, 7), -40);
  EXPECT_EQ(m.KerningPairValue(7, 3), 0);
  ASSERT_TRUE(m.SetKerningPair(3, 7, -50));
  EXPECT_EQ(m.KerningPairValue(3, 7), -50);
  EXPECT_EQ(m.History().UndoCaptions().at(0), "Edit Kerning");
  EXPECT_THROW(m.SetKerningPair(3, 7, 32768), ERangeError);
  EXPECT_EQ(m.KerningPairValue(3, 7), -50);
}

TEST(MetricsLine, DejaVuLineShowsAndTakesGposKerning) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kDejaVu);
  const TTrueTypeFont& f = m.Font();
  const int a = f.Cmap()->UnicodeGlyph(U'A'), v = f.Cmap()->UnicodeGlyph(U'V');
  TShapingFont shaper(f);
  TMetricsLine line = LayoutMetricsLine(shaper, f, U"AVA", {});
  ASSERT_EQ(line.Glyphs.size(), 3u);
  // hb-shape DejaVuSans.ttf AVA: [A=0+1270|V=1+1270|A=2+1401].
  EXPECT_EQ(line.Glyphs[0].Advance, 1270);
  EXPECT_EQ(line.Glyphs[0].HmtxAdvance, 1401);
  EXPECT_EQ(line.Glyphs[1].Pen, 1270);
  EXPECT_EQ(line.Width, 1270 + 1270 + 1401);
  ASSERT_TRUE(line.Glyphs[0].HasInk);
  EXPECT_LT(line.Glyphs[0].Ink.XMin, line.Glyphs[0].Ink.XMax);

  ASSERT_TRUE(m.KerningInGpos());
  EXPECT_EQ(m.KerningPairValue(a, v), 1270 - 1401);
  const std::vector<uint8_t> saved = GposBytes(f);
  ASSERT_TRUE(m.SetKerningPair(a, v, -150));
  EXPECT_EQ(m.KerningPairValue(a, v), -150);
  line = LayoutMetricsLine(shaper, f, U"AVA", {});
  EXPECT_EQ(line.Glyphs[0].Advance, 1401 - 150);
  // V-A keeps its own value.
  EXPECT_EQ(line.Glyphs[1].Advance, 1270);
  m.Undo();
  EXPECT_EQ(GposBytes(f), saved);
}

}  // namespace
}  // namespace tsy
