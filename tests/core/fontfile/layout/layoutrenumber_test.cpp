// Renumbering of layout tables on small tables written out byte by byte.
//
// Expected tables are written as fixtures too and compared after both went
// through the rewriter with an identity map, which lays out any two tables
// that say the same thing in the same bytes.
#include "fontfile/layout/layoutrenumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "core/fontfile/layout/layout_fixture.h"

namespace tsy {
namespace {

using layouttest::CommonTable;
using layouttest::TBytes;
using TTable = std::vector<uint8_t>;

TGlyphMap Identity(size_t Count) {
  std::vector<int32_t> v(Count);
  std::iota(v.begin(), v.end(), 0);
  return TGlyphMap(v, Count);
}

TTable Normal(const std::string& Tag, const TTable& T, size_t Count) { return RewriteLayoutTable(Tag, T, Identity(Count)); }

uint16_t U16(const TTable& T, size_t Pos) { return uint16_t(T.at(Pos) << 8 | T.at(Pos + 1)); }

// The type of lookup Index of a GSUB or GPOS.
uint16_t LookupType(const TTable& T, size_t Index) {
  const size_t list = U16(T, 8);
  return U16(T, list + U16(T, list + 2 + 2 * Index));
}

uint32_t U32(const TTable& T, size_t Pos) { return uint32_t(U16(T, Pos)) << 16 | U16(T, Pos + 2); }

// Where lookup Index of a GSUB or GPOS starts.
size_t LookupAt(const TTable& T, size_t Index) {
  const size_t list = U16(T, 8);
  return list + U16(T, list + 2 + 2 * Index);
}

// The glyphs of the coverage table at Pos, read from its bytes.
std::vector<uint16_t> CoverageAt(const TTable& T, size_t Pos) {
  std::vector<uint16_t> glyphs;
  const uint16_t n = U16(T, Pos + 2);
  for (size_t i = 0; i < n; ++i) {
    if (U16(T, Pos) == 1) {
      glyphs.push_back(U16(T, Pos + 4 + 2 * i));
      continue;
    }
    for (uint32_t g = U16(T, Pos + 4 + 6 * i); g <= U16(T, Pos + 6 + 6 * i); ++g) glyphs.push_back(uint16_t(g));
  }
  return glyphs;
}

// The classes (other than 0) of the class definition at Pos by glyph.
std::map<uint16_t, uint16_t> ClassesAt(const TTable& T, size_t Pos) {
  std::map<uint16_t, uint16_t> classes;
  if (U16(T, Pos) == 1) {
    for (size_t i = 0; i < U16(T, Pos + 4); ++i)
      if (const uint16_t c = U16(T, Pos + 6 + 2 * i)) classes[uint16_t(U16(T, Pos + 2) + i)] = c;
    return classes;
  }
  for (size_t i = 0; i < U16(T, Pos + 2); ++i)
    for (uint32_t g = U16(T, Pos + 4 + 6 * i); g <= U16(T, Pos + 6 + 6 * i); ++g)
      classes[uint16_t(g)] = U16(T, Pos + 8 + 6 * i);
  return classes;
}

struct TLigature {
  uint16_t Glyph;
  std::vector<uint16_t> Components;  // after the first
};

// LigatureSubst format 1 with one first glyph (none when Ligatures is empty).
TBytes LigatureSubst(uint16_t First, const std::vector<TLigature>& Ligatures) {
  TBytes b;
  if (Ligatures.empty()) return b.U16(1).U16(6).U16(0).U16(1).U16(0);  // empty coverage at 6
  b.U16(1).U16(8).U16(1).U16(14);  // format, coverage at 8, one set at 14
  b.U16(1).U16(1).U16(First);      // 8: coverage format 1
  size_t at = 2 + 2 * Ligatures.size();
  b.U16(uint32_t(Ligatures.size()));  // 14: ligature set
  for (const TLigature& l : Ligatures) {
    b.U16(uint32_t(at));
    at += 4 + 2 * l.Components.size();
  }
  for (const TLigature& l : Ligatures) {
    b.U16(l.Glyph).U16(uint32_t(l.Components.size() + 1));
    for (uint16_t c : l.Components) b.U16(c);
  }
  return b;
}

TEST(LayoutRenumber, DeletionDropsExactlyTheLigaturesThatNeedTheGlyph) {
  // 0 .notdef, 1 f, 2 i, 3 l, 4 fi, 5 fl, 6 ffi; ffi first, as the longest.
  const TTable input = CommonTable({{4, LigatureSubst(1, {{6, {1, 2}}, {4, {2}}, {5, {3}}})}});
  struct Case {
    const char* Name;
    std::vector<int32_t> Deleted;
    uint16_t First;
    std::vector<TLigature> Left;
  };
  const Case cases[] = {
      {"a component", {2}, 1, {{4, {2}}}},  // i: fi and ffi go; l 3->2, fl 5->4
      {"a ligature glyph", {6}, 1, {{4, {2}}, {5, {3}}}},
      {"the first glyph", {1}, 0, {}},
      {"a glyph no rule uses", {0}, 0, {{5, {0, 1}}, {3, {1}}, {4, {2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTable out = RenumberLayoutTable("GSUB", input, TGlyphMap::Deletion(7, c.Deleted));
    EXPECT_EQ(out, Normal("GSUB", CommonTable({{4, LigatureSubst(c.First, c.Left)}}), 6));
  }
}

// A contextual subtable (GSUB 5, GPOS 7) of format 1: for the glyph First,
// one rule per entry of Seconds matching First then that glyph, each calling
// lookup 0 at the first position.
TBytes ContextRules(uint16_t First, const std::vector<uint16_t>& Seconds) {
  TBytes b;
  if (Seconds.empty()) return b.U16(1).U16(6).U16(0).U16(1).U16(0);  // empty coverage at 6
  b.U16(1).U16(8).U16(1).U16(14);  // format, coverage at 8, one rule set at 14
  b.U16(1).U16(1).U16(First);      // 8: coverage
  b.U16(uint32_t(Seconds.size()));  // 14: rule set
  for (size_t i = 0; i < Seconds.size(); ++i) b.U16(uint32_t(2 + 2 * Seconds.size() + 10 * i));
  for (uint16_t g : Seconds) b.U16(2).U16(1).U16(g).U16(0).U16(0);  // two glyphs, one lookup record
  return b;
}

TEST(LayoutRenumber, ContextRulesThatNeedADeletedGlyphGo) {
  for (const auto& [tag, type] : {std::pair{"GSUB", 5}, std::pair{"GPOS", 7}}) {
    SCOPED_TRACE(tag);
    const TTable input = CommonTable({{uint16_t(type), ContextRules(1, {2, 3})}});
    EXPECT_EQ(RenumberLayoutTable(tag, input, TGlyphMap::Deletion(5, {2})),
              Normal(tag, CommonTable({{uint16_t(type), ContextRules(1, {2})}}), 4));
    EXPECT_EQ(RenumberLayoutTable(tag, input, TGlyphMap::Deletion(5, {1})),
              Normal(tag, CommonTable({{uint16_t(type), ContextRules(0, {})}}), 4));
    EXPECT_EQ(RenumberLayoutTable(tag, input, TGlyphMap::Exchange(5, 2, 4)),
              Normal(tag, CommonTable({{uint16_t(type), ContextRules(1, {4, 3})}}), 5));
  }
}

struct TPairs {
  uint16_t First;
  std::vector<std::pair<uint16_t, int16_t>> Seconds;  // second glyph, x advance of the first
};

// PairPos format 1 with value format 1 XAdvance and value format 2 empty, in
// the order given.
TBytes PairPos(const std::vector<TPairs>& Firsts) {
  TBytes b;
  const size_t n = Firsts.size();
  const size_t coverage = 10 + 2 * n;
  b.U16(1).U16(uint32_t(coverage)).U16(0x0004).U16(0).U16(uint32_t(n));
  size_t at = coverage + 4 + 2 * n;
  for (const TPairs& p : Firsts) {
    b.U16(uint32_t(at));
    at += 2 + 4 * p.Seconds.size();
  }
  b.U16(1).U16(uint32_t(n));
  for (const TPairs& p : Firsts) b.U16(p.First);
  for (const TPairs& p : Firsts) {
    b.U16(uint32_t(p.Seconds.size()));
    for (auto [g, v] : p.Seconds) b.U16(g).U16(uint16_t(v));
  }
  return b;
}

TEST(LayoutRenumber, ExchangeResortsCoverageAndPairsWithTheirRecords) {
  // A=1, B=2, C=3: A B -50, A C -30, C A -20; A and C exchange numbers.
  const TTable input = CommonTable({{2, PairPos({{1, {{2, -50}, {3, -30}}}, {3, {{1, -20}}}})}});
  const TTable out = RenumberLayoutTable("GPOS", input, TGlyphMap::Exchange(4, 1, 3));
  EXPECT_EQ(out, Normal("GPOS", CommonTable({{2, PairPos({{1, {{3, -20}}}, {3, {{1, -30}, {2, -50}}}})}}), 4));
  // And back again: the original, laid out afresh.
  EXPECT_EQ(RenumberLayoutTable("GPOS", out, TGlyphMap::Exchange(4, 1, 3)), Normal("GPOS", input, 4));
}

TEST(LayoutRenumber, ClassDefinitionIsRebuiltInItsSmallerFormat) {
  // GDEF 1.0 with a glyph class definition only: glyphs 1..5 are base, base,
  // base, mark, ligature.
  TBytes gdef;
  gdef.U16(1).U16(0).U16(12).U16(0).U16(0).U16(0);
  gdef.U16(1).U16(1).U16(5).U16(1).U16(1).U16(1).U16(3).U16(2);  // 12: format 1 from glyph 1
  const TBytes header = TBytes().U16(1).U16(0).U16(12).U16(0).U16(0).U16(0);
  struct Case {
    const char* Name;
    TGlyphMap Map;
    TBytes ClassDef;
  };
  const Case cases[] = {
      {"a deletion closes up: format 1", TGlyphMap::Deletion(6, {3}),
       TBytes().U16(1).U16(1).U16(4)  // from glyph 1, four glyphs
           .U16(1).U16(1).U16(3).U16(2)},
      {"a far glyph: format 2", TGlyphMap::Exchange(1001, 2, 1000),
       TBytes().U16(2).U16(5)  // five ranges: first, last, class
           .U16(1).U16(1).U16(1)
           .U16(3).U16(3).U16(1)
           .U16(4).U16(4).U16(3)
           .U16(5).U16(5).U16(2)
           .U16(1000).U16(1000).U16(1)},
      {"a permutation moves the run: format 1", TGlyphMap::Permutation({0, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5}),
       TBytes().U16(1).U16(6).U16(5)  // from glyph 6
           .U16(1).U16(1).U16(1).U16(3).U16(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RenumberLayoutTable("GDEF", gdef.V, c.Map), TBytes().Add(header).Add(c.ClassDef).V);
  }
}

TEST(LayoutRenumber, LargeClassDefinitionKeepsTheFirstClassOfEachGlyph) {
  // Format 2 whose ranges overlap: glyphs 0..99 class 1, then 50..149 class
  // 2, which the first range already gave 50..99. Large enough to be put in
  // order by glyph number rather than sorted; the maps move glyphs of the
  // later range ahead of the earlier one.
  TBytes gdef;
  gdef.U16(1).U16(0).U16(12).U16(0).U16(0).U16(0);
  gdef.U16(2).U16(2).U16(0).U16(99).U16(1).U16(50).U16(149).U16(2);
  const TBytes header = TBytes().U16(1).U16(0).U16(12).U16(0).U16(0).U16(0);
  std::vector<int32_t> reversed(150);
  std::iota(reversed.rbegin(), reversed.rend(), 0);
  struct Case {
    const char* Name;
    TGlyphMap Map;
    TBytes ClassDef;
  };
  const Case cases[] = {
      {"the ends exchanged", TGlyphMap::Exchange(150, 0, 149),
       TBytes().U16(2).U16(4)
           .U16(0).U16(0).U16(2)
           .U16(1).U16(99).U16(1)
           .U16(100).U16(148).U16(2)
           .U16(149).U16(149).U16(1)},
      {"reversed", TGlyphMap::Permutation(reversed),
       TBytes().U16(2).U16(2).U16(0).U16(49).U16(2).U16(50).U16(149).U16(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RenumberLayoutTable("GDEF", gdef.V, c.Map), TBytes().Add(header).Add(c.ClassDef).V);
  }
}

// SingleSubst format 2 of Pairs {input, output}, coverage after the array.
TBytes SingleSubst(const std::vector<std::pair<uint16_t, uint16_t>>& Pairs) {
  TBytes b;
  const size_t n = Pairs.size();
  b.U16(2).U16(uint32_t(6 + 2 * n)).U16(uint32_t(n));
  for (auto [in, out] : Pairs) b.U16(out);
  b.U16(1).U16(uint32_t(n));
  for (auto [in, out] : Pairs) b.U16(in);
  return b;
}

TBytes Extension(uint16_t Type, const TBytes& Subtable) {
  return TBytes().U16(1).U16(Type).U32(8).Add(Subtable);
}

TEST(LayoutRenumber, ExtensionLookupsStayExtensions) {
  // 1 -> 3, 2 -> 4 inside an Extension lookup; 1 and 4 exchange numbers.
  const TTable input = CommonTable({{7, Extension(1, SingleSubst({{1, 3}, {2, 4}}))}});
  const TTable out = RenumberLayoutTable("GSUB", input, TGlyphMap::Exchange(5, 1, 4));
  EXPECT_EQ(LookupType(out, 0), 7);
  EXPECT_EQ(out, Normal("GSUB", CommonTable({{7, Extension(1, SingleSubst({{2, 1}, {4, 3}}))}}), 5));
}

// SingleSubst format 2 of the glyphs from First on, with a one-range coverage.
TBytes SingleSubstOfRange(uint16_t First, const std::vector<uint16_t>& Outputs) {
  TBytes b;
  const size_t n = Outputs.size();
  b.U16(2).U16(uint32_t(6 + 2 * n)).U16(uint32_t(n));
  for (uint16_t g : Outputs) b.U16(g);
  return b.U16(2).U16(1).U16(First).U16(uint32_t(First + n - 1)).U16(0);
}

TEST(LayoutRenumber, OverflowingOffsetsBecomeExtensionsOrFailWithTheTableNamed) {
  // Three lookups of 15,000 substitutions of glyphs 1..15000, 30 KB each:
  // the third subtable just within reach. Doubling every glyph number breaks
  // the coverage range into 15,000 single glyphs, so each subtable doubles
  // and the third lookup must become an Extension.
  std::vector<std::pair<uint16_t, TBytes>> lookups;
  for (uint32_t step : {37, 41, 43}) {  // different outputs, so that no two subtables are shared
    std::vector<uint16_t> outputs;
    for (uint32_t i = 0; i < 15000; ++i) outputs.push_back(uint16_t(15001 + (i * step) % 15000));
    lookups.push_back({1, SingleSubstOfRange(1, outputs)});
  }
  const TTable input = CommonTable(lookups);
  std::vector<int32_t> doubled(30001);
  for (int32_t g = 0; g < 30001; ++g) doubled[g] = (2 * g) % 30001;
  const TGlyphMap map(doubled, 30001);
  const TTable out = RenumberLayoutTable("GSUB", input, map);
  EXPECT_GT(out.size(), 2 * 0x10000u);
  EXPECT_EQ(LookupType(out, 0), 1);
  EXPECT_EQ(LookupType(out, 1), 1);
  EXPECT_EQ(LookupType(out, 2), 7);
  // Back again: the original's substitutions, the third lookup still an
  // Extension (lookups stay Extensions once they are).
  EXPECT_EQ(LookupType(Normal("GSUB", input, 30001), 2), 1);
  lookups[2] = {7, Extension(1, lookups[2].second)};
  EXPECT_EQ(RenumberLayoutTable("GSUB", out, map.Inverse()), Normal("GSUB", CommonTable(lookups), 30001));

  // One ligature subtable for the first glyphs 1..5000, a ligature set each
  // (1 + i with glyph 10001 gives 5001 + i), 60 KB: doubling the numbers
  // breaks its one-range coverage into 5,000 glyphs, 10 KB more. The
  // coverage goes after the sets, so every set stays within reach.
  TBytes ligatures;
  const uint32_t n = 5000, sets = 6 + 2 * n + 10;
  ligatures.U16(1).U16(6 + 2 * n).U16(n);
  for (uint32_t i = 0; i < n; ++i) ligatures.U16(sets + 10 * i);
  ligatures.U16(2).U16(1).U16(1).U16(n).U16(0);  // coverage: one range
  for (uint32_t i = 0; i < n; ++i) ligatures.U16(1).U16(4).U16(5001 + i).U16(2).U16(10001);
  ASSERT_LT(sets + 10 * (n - 1), 0x10000u);
  std::vector<int32_t> doubledAgain(10003);
  for (int32_t g = 0; g < 10003; ++g) doubledAgain[g] = (2 * g) % 10003;
  const TGlyphMap again(doubledAgain, 10003);
  const TTable ligaturesIn = CommonTable({{4, ligatures}});
  const TTable ligaturesOut = RenumberLayoutTable("GSUB", ligaturesIn, again);
  EXPECT_EQ(RenumberLayoutTable("GSUB", ligaturesOut, again.Inverse()), Normal("GSUB", ligaturesIn, 10003));

  // Pair classes: the first glyphs 1..13000 in class 1, the second glyphs
  // 13001..26000 in class 1, each one range. Doubled, each class definition
  // grows to 52 KB and the coverage to 26 KB: written together they lie
  // beyond the reach of their subtable, whatever the order, so the subtable
  // is split in parts that each cover a share of the first glyphs.
  TBytes classes;
  classes.U16(2).U16(24).U16(0x0004).U16(0).U16(34).U16(44).U16(2).U16(2);  // format 2, offsets, 2 x 2 classes
  classes.U16(0).U16(0).U16(0).U16(uint16_t(-40));                           // 16: x advances by class pair
  classes.U16(2).U16(1).U16(1).U16(13000).U16(0);                            // 24: coverage
  classes.U16(2).U16(1).U16(1).U16(13000).U16(1);                            // 34: first classes
  classes.U16(2).U16(1).U16(13001).U16(26000).U16(1);                        // 44: second classes
  std::vector<int32_t> doubledPairs(26003);
  for (int32_t g = 0; g < 26003; ++g) doubledPairs[g] = (2 * g) % 26003;
  const TGlyphMap pairMap(doubledPairs, 26003);
  const TTable pairsOut = RenumberLayoutTable("GPOS", CommonTable({{2, classes}}), pairMap);
  const size_t lookup = LookupAt(pairsOut, 0);
  EXPECT_GE(U16(pairsOut, lookup + 4), 2u) << "subtables";
  // Each part kerns its first glyphs by -40 against every second glyph and
  // by 0 against the rest; together the parts cover each first glyph once.
  std::vector<int> covered(26003, 0);
  for (uint32_t i = 0; i < U16(pairsOut, lookup + 4); ++i) {
    size_t part = lookup + U16(pairsOut, lookup + 6 + 2 * i);
    if (U16(pairsOut, lookup) == 9) part += U32(pairsOut, part + 4);  // through the Extension subtable
    ASSERT_EQ(U16(pairsOut, part), 2);
    const std::map<uint16_t, uint16_t> firsts = ClassesAt(pairsOut, part + U16(pairsOut, part + 8));
    const std::map<uint16_t, uint16_t> seconds = ClassesAt(pairsOut, part + U16(pairsOut, part + 10));
    const uint16_t count2 = U16(pairsOut, part + 14);
    for (uint16_t g : CoverageAt(pairsOut, part + U16(pairsOut, part + 2))) {
      ++covered[g];
      const auto first = firsts.find(g);
      ASSERT_NE(first, firsts.end()) << g;
      const size_t row = part + 16 + 2 * size_t(first->second) * count2;
      EXPECT_EQ(int16_t(U16(pairsOut, row)), 0);
      EXPECT_EQ(int16_t(U16(pairsOut, row + 2 * seconds.begin()->second)), -40);
    }
    EXPECT_EQ(seconds.size(), 13000u);
  }
  for (int32_t g = 1; g <= 13000; ++g) EXPECT_EQ(covered[doubledPairs[g]], 1) << g;
  EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), 13000);

  // A subtable of one glyph whose class-pair matrix alone, 33,000 second
  // classes, lies beyond the reach of its coverage: its coverage offset
  // points into the matrix, whose first three values read as a coverage of
  // glyph 1. Nothing can be split, and the error says so.
  TBytes wide;
  wide.U16(2).U16(16).U16(0x0004).U16(0).U16(0).U16(0).U16(1).U16(33000);
  for (int i = 0; i < 33000; ++i) wide.U16(i < 3 ? 1 : uint16_t(-i % 90));
  try {
    RenumberLayoutTable("GPOS", CommonTable({{2, wide}}), TGlyphMap::Exchange(5, 2, 3));
    ADD_FAILURE() << "no overflow reported";
  } catch (const ERenumberError& e) {
    EXPECT_NE(std::string(e.what()).find("GPOS: "), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("cannot be split"), std::string::npos) << e.what();
  }
}

TEST(LayoutRenumber, DeviceTablesAreCopiedToTheirExactSize) {
  // SinglePos format 1 with an x placement device table that ends the
  // table: 2-, 4- and 8-bit deltas filling whole 16-bit words.
  struct Case {
    uint16_t Start, End, Format, Words;
  };
  for (const Case& c : {Case{8, 15, 1, 1}, Case{8, 15, 2, 2}, Case{9, 12, 3, 2}, Case{9, 13, 3, 3}}) {
    SCOPED_TRACE(std::to_string(c.Format) + " " + std::to_string(c.Words));
    TBytes device;
    device.U16(c.Start).U16(c.End).U16(c.Format);
    for (int i = 0; i < c.Words; ++i) device.U16(0x1234);  // the deltas
    TBytes sub;
    sub.U16(1).U16(8).U16(0x0010).U16(14);  // format 1, coverage at 8, device at 14
    sub.U16(1).U16(1).U16(2);               // 8: coverage of glyph 2
    sub.Add(device);                        // 14
    const TTable out = RenumberLayoutTable("GPOS", CommonTable({{1, sub}}), TGlyphMap::Deletion(4, {3}));
    // The subtable's children come smallest first: the coverage, then the
    // device table, exactly as long as it was, and nothing after them.
    const TTable tail = TBytes().U16(1).U16(1).U16(2).Add(device).V;
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(TTable(out.end() - ptrdiff_t(tail.size()), out.end()), tail);
  }
}

TEST(LayoutRenumber, HostileBytesGiveAnErrorNeverACrash) {
  const TTable ligatures = CommonTable({{4, LigatureSubst(1, {{6, {1, 2}}, {4, {2}}, {5, {3}}})}});
  const TTable pairs = CommonTable({{2, PairPos({{1, {{2, -50}, {3, -30}}}, {3, {{1, -20}}}})}});
  const TGlyphMap deletion = TGlyphMap::Deletion(7, {2});
  for (const auto& [tag, table] : {std::pair{"GSUB", ligatures}, std::pair{"GPOS", pairs}}) {
    for (size_t size = 0; size < table.size(); ++size) {
      SCOPED_TRACE(std::string(tag) + " cut at " + std::to_string(size));
      const TTable cut(table.begin(), table.begin() + ptrdiff_t(size));
      try {
        RenumberLayoutTable(tag, cut, deletion);
      } catch (const ERenumberError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 6), std::string(tag) + ": ");
      }
    }
  }
  // 4,000 class ranges over all 65,536 glyphs in 24 KB: the work budget stops
  // the expansion before it starts.
  TBytes gdef;
  gdef.U16(1).U16(0).U16(12).U16(0).U16(0).U16(0).U16(2).U16(4000);
  for (int i = 0; i < 4000; ++i) gdef.U16(0).U16(0xFFFF).U16(1);
  EXPECT_THROW(RenumberLayoutTable("GDEF", gdef.V, TGlyphMap::Deletion(65536, {5})), ERenumberError);
  // An offset pointing past the end, and an unknown version.
  EXPECT_THROW(RenumberLayoutTable("GDEF", TBytes().U16(1).U16(0).U16(200).U16(0).U16(0).U16(0).V, deletion),
               ERenumberError);
  EXPECT_THROW(RenumberLayoutTable("GSUB", TBytes().U16(2).U16(0).U16(0).U16(0).U16(0).V, deletion), ERenumberError);
}

TEST(LayoutRenumber, AppendingOrNothingChangedKeepsTheBytes) {
  // Even bytes that could not be read come back as they were: nothing to do.
  const TTable junk = {1, 2, 3};
  EXPECT_EQ(RenumberLayoutTable("GPOS", junk, TGlyphMap::Insertion(10, {10}, 3)), junk);
  EXPECT_EQ(RenumberLayoutTable("GPOS", junk, Identity(10)), junk);
  for (const char* tag : {"GSUB", "GPOS", "GDEF", "MATH", "BASE", "JSTF"}) EXPECT_TRUE(IsLayoutTable(tag)) << tag;
  for (const char* tag : {"gsub", "kern", "cmap", "GSU"}) EXPECT_FALSE(IsLayoutTable(tag)) << tag;
}

}  // namespace
}  // namespace tsy
