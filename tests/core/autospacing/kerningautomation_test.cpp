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
// same box with lsb 200 and advance 800 (its origin 200 units left of its
// edge, as after automatic metrics); glyph 3 a period (0..100 x 0..100) and
// glyph 4 an apostrophe (0..100 x 600..700).
std::unique_ptr<TTrueTypeFontManager> Bars(uint16_t UnitsPerEm = 1000) {
  auto m = std::make_unique<TTrueTypeFontManager>();
  tsytest::BuildCommandFont(*m, 6);
  TTrueTypeFont& f = m->Font();
  std::vector<std::unique_ptr<TOutlineBase>> outlines;
  outlines.push_back(std::make_unique<TOutlineEmpty>());
  outlines.push_back(tsytest::SimpleGlyph({tsytest::Box(0, 0, 500, 700)}));
  outlines.push_back(tsytest::SimpleGlyph({tsytest::Box(0, 0, 500, 700)}));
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
  // Both bars start at column 5 and fill the rows of 0..700 units.
  for (size_t i : {0u, 1u}) {
    const TKerningCoordinates& c = a.Items()[i];
    ASSERT_FALSE(c.LeftProfile.empty());
    EXPECT_EQ(c.LeftProfile.front().X, 5);
    EXPECT_EQ(c.LeftProfile.back().Row, 74);
    EXPECT_NEAR(c.RightProfile.front().X, 5 + 500 * 0.065, 1.0);
    EXPECT_EQ(c.LeftProfile.size(), c.RightProfile.size());
  }
  EXPECT_EQ(a.Items()[1].LeftSideBearing, 200);
  EXPECT_EQ(a.Items()[1].RightExtent, 600);
  // Two bars: the narrowest gap is about -500 units, so the distance is
  // about 500 - 600 - 0 = -100; the pixel grid makes it a little less.
  const int bars = a.PairDistance(0, 0);
  EXPECT_NEAR(bars, -100, 1 / 0.065 + 1);
  // The right glyph's bearing enters exactly once, the left one's through
  // its extent: the outlines are the same, so only the metrics differ.
  EXPECT_EQ(a.PairDistance(0, 1), bars - 200);
  EXPECT_EQ(a.PairDistance(1, 0), bars - (600 - 600));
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

// The designers' pairs of a font, exported and imported as the wizard
// would, generated again from the shapes: the signs agree for the pairs
// the designer kerned by at least 50 units.
double SignAgreement(const std::string& File, size_t& Compared) {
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
  size_t agree = 0;
  Compared = 0;
  for (const TImportedPair& p : pairs) {
    const int own = font.Kern()->Pair(size_t(font.Kern()->FindPair(p.Left, p.Right))).Value;
    if (std::abs(own) < 50) continue;
    const int generated = a.DistanceOf(p.Left, p.Right) + 100;
    ++Compared;
    agree += (generated < 0) == (own < 0);
  }
  return Compared ? double(agree) / double(Compared) : 0;
}

TEST(KerningAutomation, SignsAgreeWithTheDesignersKerning) {
  for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"}) {
    size_t compared = 0;
    const double agreement = SignAgreement(file, compared);
    EXPECT_GT(compared, 100u) << file;
    EXPECT_GE(agreement, 0.95) << file << ": " << compared << " pairs";
    std::printf("%s: %zu pairs, %.1f %% agree\n", file, compared, agreement * 100);
  }
}

}  // namespace
}  // namespace tsy
