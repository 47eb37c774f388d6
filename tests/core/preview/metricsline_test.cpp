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
#include "fontfile/tables/post.h"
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


// The glyphs of a text item list, as (characters, glyph) for comparison.
std::vector<std::pair<std::u32string, int>> ItemsOf(const TMetricsText& T) {
  std::vector<std::pair<std::u32string, int>> out;
  for (const TMetricsTextItem& i : T.Items) out.emplace_back(i.Characters, i.Glyph);
  return out;
}

TEST(MetricsText, SlashNamesAGlyphAndEscapesStayAsThePreviewHasThem) {
  const auto glyphOf = [](const std::string& Name) {
    return Name == "a.sc" ? 5 : Name == "uni0311.case" ? 7 : Name == "gid9" ? 9 : -1;
  };
  using TItems = std::vector<std::pair<std::u32string, int>>;
  struct TCase {
    std::u16string Text;
    TItems Items;
    std::vector<std::string> Unknown;
  } cases[] = {
      {u"A/a.sc B", {{U"A", -1}, {U"", 5}, {U"B", -1}}, {}},
      {u"/a.sc/uni0311.case/gid9", {{U"", 5}, {U"", 7}, {U"", 9}}, {}},
      // Only the first space after a name belongs to it.
      {u"/a.sc  B", {{U"", 5}, {U" B", -1}}, {}},
      // A name ends where a character that cannot be in one begins.
      {u"/a.sc\u05E9", {{U"", 5}, {U"\u05E9", -1}}, {}},
      {u"1//2", {{U"1/2", -1}}, {}},
      {u"a / b/", {{U"a / b/", -1}}, {}},
      {u"\\002F\\\\/a.sc", {{U"/\\", -1}, {U"", 5}}, {}},
      {u"\\00C5/a.sc\\00C5", {{U"\u00C5", -1}, {U"", 5}, {U"\u00C5", -1}}, {}},
      // An unknown name is left out and the characters around it stay one
      // run, so they still shape together.
      {u"A/nope V", {{U"AV", -1}}, {"nope"}},
      {u"", {}, {}},
  };
  for (const TCase& c : cases) {
    const TMetricsText t = ParseMetricsText(c.Text, glyphOf);
    EXPECT_EQ(ItemsOf(t), c.Items) << std::string(c.Text.begin(), c.Text.end());
    EXPECT_EQ(t.UnknownNames, c.Unknown);
  }
}

class DejaVuMetrics : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
    M.Font().LoadFromFile(kDejaVu);
    Shaper = std::make_unique<TShapingFont>(M.Font());
  }
  int Glyph(char32_t C) { return M.Font().Cmap()->UnicodeGlyph(C); }
  int Named(const std::string& Name) { return Shaper->GlyphOfName(Name); }
  TMetricsLine Layout(const std::u16string& Text) {
    const TMetricsText t = ParseMetricsText(Text, [this](const std::string& N) { return Named(N); });
    EXPECT_TRUE(t.UnknownNames.empty());
    return LayoutMetricsLine(*Shaper, M.Font(), t.Items, {},
                             [this](int L, int R) { return M.KerningPairValue(L, R); });
  }
  // Glyph, pen and advance of every glyph, for comparing two lines.
  static std::vector<std::tuple<int, int64_t, int32_t>> Places(const TMetricsLine& L) {
    std::vector<std::tuple<int, int64_t, int32_t>> out;
    for (const TMetricsGlyph& g : L.Glyphs) out.emplace_back(g.Glyph, g.Pen, g.Advance);
    return out;
  }
  TTrueTypeFontManager M;
  std::unique_ptr<TShapingFont> Shaper;
};

TEST_F(DejaVuMetrics, NamesLeadToGlyphsAndTheSelectionBecomesTypeableText) {
  const int eng = Named("Eng.alt"), breve = Named("uni0311.case");
  EXPECT_EQ(eng, 5970);
  EXPECT_EQ(breve, 5928);
  EXPECT_EQ(Named("gid5970"), 5970);
  EXPECT_EQ(Named("gid05970"), -1);
  EXPECT_EQ(Named("gid99999"), -1);
  EXPECT_EQ(Named("Eng.al"), -1);
  // The index for many names finds what the single look-up finds.
  TGlyphNameIndex index(M.Font());
  for (const std::string name : {"Eng.alt", "uni0311.case", "A", "gid5970", "gid05970", "gid99999", "Eng.al", ""})
    EXPECT_EQ(index(name), Named(name)) << name;
  const auto nameOf = [this](int G) { return Shaper->GlyphName(uint32_t(G)); };
  const auto glyphOf = [this](const std::string& N) { return Named(N); };
  const std::vector<int32_t> selection{Glyph(U'A'), breve, Glyph(U'/'), eng, Glyph(U'\u00C5')};
  const std::u16string text = MetricsTextOfGlyphs(M.Font(), selection, nameOf, glyphOf);
  EXPECT_EQ(text, u"A/uni0311.case ///Eng.alt \\00C5");
  // The text gives the selection back, in its order.
  const TMetricsText parsed = ParseMetricsText(text, glyphOf);
  std::vector<int32_t> back;
  for (const TMetricsTextItem& i : parsed.Items) {
    if (i.Glyph >= 0) back.push_back(i.Glyph);
    for (char32_t c : i.Characters) back.push_back(Glyph(c));
  }
  EXPECT_EQ(back, selection);
  // A name that leads to another glyph (or cannot be typed) is replaced by
  // the glyph's number.
  M.Font().Post()->SetName(size_t(eng), "A");
  EXPECT_EQ(TGlyphNameIndex(M.Font())("A"), Glyph(U'A'));
  EXPECT_EQ(MetricsTextOfGlyphs(M.Font(), {eng}, nameOf, glyphOf), u"/gid5970 ");
  M.Font().Post()->SetName(size_t(eng), "Eng alt");
  EXPECT_EQ(MetricsTextOfGlyphs(M.Font(), {eng}, nameOf, glyphOf), u"/gid5970 ");
}

TEST_F(DejaVuMetrics, TypedGlyphsArePlacedAndKernedAsTheShaperPlacesCharacters) {
  // V typed by name next to shaped A, or both typed: the kerning model's
  // A-V value between them, as HarfBuzz applies it to "AVA".
  const TMetricsLine shaped = Layout(u"AVA");
  for (const std::u16string text : {u"A/V A", u"/A/V/A", u"/A VA"}) {
    const TMetricsLine placed = Layout(text);
    EXPECT_EQ(Places(placed), Places(shaped)) << std::string(text.begin(), text.end());
  }
  EXPECT_TRUE(Layout(u"A/V A").Glyphs[1].Placed);
  EXPECT_FALSE(Layout(u"A/V A").Glyphs[0].Placed);
  // A pair with a glyph that has no character takes the value set for it.
  const int eng = Named("Eng.alt"), a = Glyph(U'A');
  ASSERT_TRUE(M.SetKerningPair(a, eng, -77));
  TMetricsLine line = Layout(u"A/Eng.alt A");
  ASSERT_EQ(line.Glyphs.size(), 3u);
  EXPECT_EQ(line.Glyphs[0].Advance, 1401 - 77);
  EXPECT_EQ(line.Glyphs[1].Glyph, eng);
  EXPECT_EQ(line.Glyphs[1].Pen, 1401 - 77);
  EXPECT_EQ(line.Glyphs[1].Advance, 1532);
  EXPECT_EQ(line.Width, 1401 - 77 + 1532 + 1401);
  // The glyph's advance follows hmtx at once.
  ASSERT_TRUE(M.SetGlyphMetrics(eng, GlyphSpacing(M.Font(), eng).LeftSideBearing, 1600));
  line = Layout(u"A/Eng.alt A");
  EXPECT_EQ(line.Glyphs[1].Advance, 1600);
  EXPECT_EQ(line.Glyphs[2].Pen, 1401 - 77 + 1600);
}

TEST_F(DejaVuMetrics, RightToLeftRunsComeInVisualOrderAndPairsInTheTextsOrder) {
  const int shin = Glyph(U'\u05E9'), lamed = Glyph(U'\u05DC'), vav = Glyph(U'\u05D5');
  TMetricsLine line = Layout(u"\u05E9\u05DC\u05D5");
  ASSERT_TRUE(line.RightToLeft);
  ASSERT_EQ(line.Glyphs.size(), 3u);
  EXPECT_EQ(line.Glyphs[0].Glyph, vav);
  EXPECT_EQ(line.Glyphs[2].Glyph, shin);
  // The place between lamed and shin (visually) is the pair shin-lamed.
  const TMetricsPair p = LogicalPair(line, 1);
  EXPECT_EQ(line.Glyphs[p.First].Glyph, shin);
  EXPECT_EQ(line.Glyphs[p.Second].Glyph, lamed);
  ASSERT_TRUE(M.SetKerningPair(shin, lamed, -300));
  const TMetricsLine kerned = Layout(u"\u05E9\u05DC\u05D5");
  // hb-shape: [uni05D5=2+558|uni05DC=1+1164|uni05E9=0+1151].
  EXPECT_EQ(kerned.Glyphs[2].Advance, 1451 - 300);
  EXPECT_EQ(kerned.Glyphs[1].Advance, 1164);
  // Typed by name, the glyphs sit and kern where the shaped ones do: in the
  // text's direction, the pair value on the advance of the first.
  for (const std::u16string text : {u"\u05E9/uni05DC \u05D5", u"/uni05E9 \u05DC\u05D5", u"\u05E9\u05DC/uni05D5 "})
    EXPECT_EQ(Places(Layout(text)), Places(kerned)) << std::string(text.begin(), text.end());
  // A line of names alone has no text to tell its direction: left to right.
  line = Layout(u"/uni05E9/uni05DC");
  EXPECT_FALSE(line.RightToLeft);
  EXPECT_EQ(line.Glyphs[0].Glyph, shin);
  EXPECT_EQ(line.Glyphs[0].Advance, 1451 - 300);
}

}  // namespace
}  // namespace tsy
