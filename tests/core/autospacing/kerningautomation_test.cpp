// Automatic kerning: profiles placed by the outline whatever the bearing,
// pair distances, the qualifying and replacing rules, the capacity, the
// command, and the sign of the generated values against the designers' own
// kerning of DejaVu Sans and Liberation Sans.
#include <gtest/gtest.h>

#include <cmath>

#include "autospacing/kerningautomation.h"
#include "core/document/glyphcommands_support.h"
#include "document/openfont.h"
#include "document/tablesnapshot.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "kerning/kernpairfile.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsy {
namespace {

// Bars: glyph 1 is a box 0..500 x 0..700 (lsb 0, advance 600); glyph 2 the
// same box 200 units right of its origin (lsb 200, advance 800, as after
// automatic metrics); glyph 3 a period (0..100 x 0..100) and glyph 4 an
// apostrophe (0..100 x 600..700).
std::unique_ptr<TTrueTypeFontManager> Bars(uint16_t UnitsPerEm = 1000) {
  auto m = std::make_unique<TTrueTypeFontManager>();
  tsytest::BuildCommandFont(*m, 6);
  TTrueTypeFont& f = m->Font();
  std::vector<std::unique_ptr<TOutlineBase>> outlines;
  outlines.push_back(std::make_unique<TOutlineEmpty>());
  outlines.push_back(tsytest::SimpleGlyph({tsytest::Box(0, 0, 500, 700)}));
  outlines.push_back(tsytest::SimpleGlyph({tsytest::Box(200, 0, 700, 700)}));
  outlines.push_back(tsytest::SimpleGlyph({tsytest::Box(0, 0, 100, 100)}));
  outlines.push_back(tsytest::SimpleGlyph({tsytest::Box(0, 600, 100, 700)}));
  outlines.push_back(tsytest::SimpleGlyph({tsytest::Box(0, 0, 500, 700)}));
  f.Outlines.Assign(std::move(outlines));
  f.Hmtx()->Metrics = {{500, 0}, {600, 0}, {800, 200}, {200, 0}, {200, 0}, {600, 0}};
  auto head = std::make_unique<TTableHead>();
  head->unitsPerEm = UnitsPerEm;
  f.AddTable(std::move(head));
  f.RemoveTable("kern");
  return m;
}

// The pairs of one run, as a value for the checks.
struct TRun {
  TAutoKerningResult R;
};
std::unique_ptr<TRun> Compute(const TKerningAutomation& A, const std::vector<std::pair<uint16_t, uint16_t>>& C,
                              const TTableKern* Existing, const TAutoKerningParameters& P) {
  auto run = std::make_unique<TRun>();
  ComputeKerningPairs(A, C, Existing, P, run->R);
  return run;
}

TEST(KerningAutomation, OutlinePlacedByItsEdgeWhateverTheBearing) {
  auto m = Bars();
  TKerningAutomation a;
  a.BuildProfiles(m->Font(), {1, 2, 3, 4});
  ASSERT_EQ(a.Items().size(), 4u);
  EXPECT_DOUBLE_EQ(a.Scale(), 0.065);
  // Both bars fill the rows of 0..700 units, their edges where the points
  // are, to a fraction of a unit.
  for (size_t i : {0u, 1u}) {
    const TKerningCoordinates& c = a.Items()[i];
    ASSERT_FALSE(c.LeftProfile.empty());
    EXPECT_NEAR(c.LeftProfile.front().X, i == 0 ? 0 : 200, 0.5);
    EXPECT_EQ(c.LeftProfile.back().Row, 74);
    EXPECT_NEAR(c.RightProfile.front().X, i == 0 ? 500 : 700, 0.5);
    EXPECT_EQ(c.LeftProfile.size(), c.RightProfile.size());
  }
  EXPECT_EQ(a.Items()[1].Advance, 800);
  // Two bars touch when the second starts where the first's ink ends: 100
  // units before the first's advance.
  const int bars = a.PairDistance(0, 0);
  EXPECT_EQ(bars, -100);
  // The bearings enter through the points: the right glyph's 200 units
  // left of its ink, the left glyph's 100 units right of it.
  EXPECT_EQ(a.PairDistance(0, 1), bars - 200);
  EXPECT_EQ(a.PairDistance(1, 0), bars);
  EXPECT_EQ(a.DistanceOf(2, 2), bars - 200);
  // No shared row: 0.
  EXPECT_EQ(a.PairDistance(2, 3), 0);
  EXPECT_EQ(a.DistanceOf(3, 5), 0);  // glyph 5 has no profile
}

TEST(KerningAutomation, NoEmSizeIsRefused) {
  auto m = Bars(0);
  TKerningAutomation a;
  EXPECT_THROW(a.BuildProfiles(m->Font(), {1}), FontException);
  m->Font().RemoveTable("head");
  EXPECT_THROW(TKerningAutomation::ScaleOf(m->Font()), FontException);
}

TEST(KerningAutomation, QualifyingAndReplacing) {
  auto m = Bars();
  TKerningAutomation a;
  a.BuildProfiles(m->Font(), {1, 2, 3, 4});
  const int bars = a.PairDistance(0, 0);
  TAutoKerningParameters p;
  // Bars with W = 100 come close to 0: not at least 50.
  EXPECT_EQ(Compute(a, {{1, 1}}, nullptr, p)->R.NewCount, 0u);
  // Period and apostrophe share no row: +100, only with positive values.
  EXPECT_EQ(Compute(a, {{3, 4}}, nullptr, p)->R.NewCount, 0u);
  p.AllowPositive = true;
  const auto run = Compute(a, {{3, 4}}, nullptr, p);
  const TAutoKerningResult& positive = run->R;
  ASSERT_EQ(positive.Result.PairCount(), 1u);
  EXPECT_EQ(positive.Result.Pair(0).Value, 100);

  TTableKern existing;
  existing.AddPair({1, 1, -80});
  existing.AddPair({3, 4, 0});
  existing.AddPair({2, 3, -7});
  struct TCase {
    const char* Name;
    TReplaceKerning Replace;
    int NewValue;
    int Expected;
  };
  const TCase cases[] = {
      {"within 25 %", TReplaceKerning::WhenDiffers, -90, -80},
      {"beyond 25 %", TReplaceKerning::WhenDiffers, -120, -120},
      {"never", TReplaceKerning::Never, -120, -80},
      {"always", TReplaceKerning::Always, -90, -90},
  };
  for (const TCase& c : cases) {
    TAutoKerningParameters q;
    q.AddToExisting = true;
    q.Replace = c.Replace;
    q.WhiteSpace = c.NewValue - bars;
    const auto run = Compute(a, {{1, 1}}, &existing, q);
    const TAutoKerningResult& r = run->R;
    const int at = r.Result.FindPair(1, 1);
    ASSERT_GE(at, 0) << c.Name;
    EXPECT_EQ(r.Result.Pair(size_t(at)).Value, c.Expected) << c.Name;
    EXPECT_EQ(r.Result.PairCount(), 3u) << c.Name;
  }
  // An existing 0 is always replaced; without "add" the old pairs go.
  TAutoKerningParameters zero;
  zero.AddToExisting = true;
  zero.AllowPositive = true;
  const auto again = Compute(a, {{3, 4}}, &existing, zero);
  const TAutoKerningResult& replaced = again->R;
  EXPECT_EQ(replaced.Result.Pair(size_t(replaced.Result.FindPair(3, 4))).Value, 100);
  zero.AddToExisting = false;
  EXPECT_EQ(Compute(a, {{3, 4}}, &existing, zero)->R.Result.PairCount(), 1u);
}

TEST(KerningAutomation, ResultStopsAtOneSubtableOfPairs) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m, 130);
  auto head = std::make_unique<TTableHead>();
  head->unitsPerEm = 1000;
  m.Font().AddTable(std::move(head));
  std::vector<uint16_t> glyphs;
  for (uint16_t g = 1; g <= 128; ++g) glyphs.push_back(g);
  TKerningAutomation a;
  a.BuildProfiles(m.Font(), glyphs);
  TAutoKerningParameters p;
  p.MinimumValue = 0;
  p.AllowPositive = true;
  const std::vector<std::pair<uint16_t, uint16_t>> candidates = AllPairsOf(glyphs);
  EXPECT_EQ(candidates.size(), 16384u);
  const auto run = Compute(a, candidates, m.Font().Kern(), p);
  const TAutoKerningResult& r = run->R;
  EXPECT_EQ(r.Result.PairCount(), 10920u);
  EXPECT_EQ(r.NewCount, 10920u);
  // The first candidates in order are the ones taken: left glyphs 1 to 86.
  EXPECT_EQ(r.Result.Pair(0).Left, 1);
  EXPECT_EQ(r.Result.Pair(10919).Left, 86);
}

TEST(KerningAutomation, CommandRecordsEveryFinishAndUndoRestoresTheTable) {
  auto m = Bars();
  ASSERT_EQ(m->Font().Kern(), nullptr);
  AutomaticKerning(*m, TTableKern());
  EXPECT_EQ(m->History().UndoCaption(), "Automatic Kerning");
  EXPECT_EQ(m->Font().Kern(), nullptr);
  TTableKern result;
  result.AddPair({1, 2, -40});
  AutomaticKerning(*m, result);
  ASSERT_NE(m->Font().Kern(), nullptr);
  EXPECT_EQ(m->Font().Kern()->Pair(0).Value, -40);
  const std::vector<uint8_t> one = TableBytes(*m->Font().Kern());
  AutomaticKerning(*m, TTableKern());  // a run with no pairs removes the table
  EXPECT_EQ(m->Font().Kern(), nullptr);
  m->Undo();
  ASSERT_NE(m->Font().Kern(), nullptr);
  EXPECT_EQ(TableBytes(*m->Font().Kern()), one);
  m->Undo();
  EXPECT_EQ(m->Font().Kern(), nullptr);
  m->Redo(2);
  EXPECT_EQ(m->Font().Kern(), nullptr);
}

// Whether the left glyph's right profile and the right glyph's left one
// share a row: only then does the automation measure the pair; otherwise
// its value is the white space alone, whatever the shapes.
bool Measured(const TKerningAutomation& A, uint16_t Left, uint16_t Right) {
  const TKerningCoordinates *l = nullptr, *r = nullptr;
  for (const TKerningCoordinates& c : A.Items()) {
    if (c.GlyphIndex == Left) l = &c;
    if (c.GlyphIndex == Right) r = &c;
  }
  if (!l || !r) return false;
  for (const TValues& a : l->RightProfile)
    for (const TValues& b : r->LeftProfile)
      if (a.Row == b.Row) return true;
  return false;
}

// The designers' pairs of a font, exported and imported as the wizard
// would, generated again from the shapes with 100 units of white space: the
// signs agree for the pairs the designer kerned by at least 50 units. Of
// every such pair (All) and of those the automation measures (Measured).
struct TAgreement {
  size_t All = 0, AllAgree = 0, Measured = 0, MeasuredAgree = 0;
};

TAgreement SignAgreement(const std::string& File, TKerningGap Gap) {
  TTrueTypeFont font;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(font, File, settings);
  std::vector<uint8_t> bytes;
  for (const std::string& line : KerningPairTextLines(font, *font.Kern(), false)) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  const std::vector<TImportedPair> pairs = ImportKerningPairs(font, bytes);
  std::vector<uint16_t> glyphs;
  for (const TImportedPair& p : pairs) {
    glyphs.push_back(p.Left);
    glyphs.push_back(p.Right);
  }
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  TKerningAutomation a;
  a.BuildProfiles(font, glyphs);
  TAgreement out;
  for (const TImportedPair& p : pairs) {
    const int own = font.Kern()->Pair(size_t(font.Kern()->FindPair(p.Left, p.Right))).Value;
    if (std::abs(own) < 50) continue;
    const int generated = a.DistanceOf(p.Left, p.Right, Gap) + 100;
    const bool agree = (generated < 0) == (own < 0);
    ++out.All;
    out.AllAgree += agree;
    if (Measured(a, p.Left, p.Right)) {
      ++out.Measured;
      out.MeasuredAgree += agree;
    }
  }
  return out;
}

// Pairs without a shared row (a space, glyphs at different heights) get the
// white space alone: their sign is the white space's, not a measurement,
// so the agreement that counts is the one of the measured pairs. At the
// narrowest row, the gaps are as wide as asked, and DejaVu's designers kern
// some pairs tighter where only a corner comes that close (R-A, k-y, r-x
// come out at +2 to +11 against their -55 to -83): 94.7 % of its measured
// pairs agree, 99.6 % of Liberation Sans's. Measured optically, those
// pairs are kerned too, and both fonts agree in 95 % or more.
TEST(KerningAutomation, SignsAgreeWithTheDesignersKerning) {
  struct TCase {
    TKerningGap Gap;
    double Least;
  };
  for (const TCase c : {TCase{TKerningGap::Narrowest, 0.94}, TCase{TKerningGap::Optical, 0.95}})
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"}) {
      const char* rule = c.Gap == TKerningGap::Optical ? "optical" : "narrowest";
      const TAgreement a = SignAgreement(file, c.Gap);
      EXPECT_GT(a.Measured, 100u) << file;
      const double measured = double(a.MeasuredAgree) / double(a.Measured);
      EXPECT_GE(measured, c.Least) << file << ", " << rule << ": " << a.Measured << " measured pairs";
      std::printf("%s, %s: %zu measured pairs, %.1f %% agree; of all %zu pairs, %.1f %%\n", file, rule, a.Measured,
                  measured * 100, a.All, 100.0 * double(a.AllAgree) / double(a.All));
    }
}

// The optical gap is the mean of the three narrowest rows: where the edges
// open up from a corner (R's foot beside A) the pair is kerned tighter than
// at its narrowest row; where they run side by side (H beside H) the two
// measures are the same.
TEST(KerningAutomation, OpticalGapKernsCornersTighterAndParallelEdgesAlike) {
  TTrueTypeFont font;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", settings);
  const auto glyph = [&](char32_t C) { return uint16_t(font.Cmap()->UnicodeGlyph(C)); };
  const uint16_t r = glyph(U'R'), a = glyph(U'A'), h = glyph(U'H');
  TKerningAutomation automation;
  automation.BuildProfiles(font, {r, a, h});
  EXPECT_LT(automation.DistanceOf(r, a, TKerningGap::Optical) + 100, 0);
  EXPECT_GT(automation.DistanceOf(r, a, TKerningGap::Narrowest) + 100, 0);
  EXPECT_EQ(automation.DistanceOf(h, h, TKerningGap::Optical), automation.DistanceOf(h, h, TKerningGap::Narrowest));
}

}  // namespace
}  // namespace tsy
