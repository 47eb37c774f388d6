// Kerning spread over several subtables: every horizontal format 0 subtable
// is read, the others are kept as bytes in their place, and the pairs are
// written in as many subtables as they need.
#include <gtest/gtest.h>

#include <tuple>

#include "core/fontfile/tables/table_test_util.h"
#include "fontfile/fontexception.h"
#include "fontfile/renumber/glyphmap.h"
#include "fontfile/tables/kern.h"

using namespace tsy;
using tsytest::Bytes;
using tsytest::HasWarning;
using tsytest::LoadTable;
using tsytest::Put16;
using tsytest::ReadBE16;
using tsytest::SaveTable;

namespace {

using TPairs = std::vector<std::tuple<uint16_t, uint16_t, int16_t>>;

// A format 0 subtable: version 0, length, coverage, nPairs and the search
// values, then 6 bytes a pair.
Bytes Format0(const TPairs& Pairs, uint16_t Coverage) {
  Bytes b;
  Put16(b, 0);
  Put16(b, uint16_t(14 + 6 * Pairs.size()));
  Put16(b, Coverage);
  Put16(b, uint16_t(Pairs.size()));
  const TSearchParams p = CalcSearchParams(uint32_t(Pairs.size()), 6);
  Put16(b, p.SearchRange);
  Put16(b, p.EntrySelector);
  Put16(b, p.RangeShift);
  for (auto [l, r, v] : Pairs) {
    Put16(b, l);
    Put16(b, r);
    Put16(b, uint16_t(v));
  }
  return b;
}

// A subtable the pairs cannot hold: its header and Extra bytes of body.
Bytes Opaque(uint16_t Coverage, const Bytes& Body) {
  Bytes b;
  Put16(b, 0);
  Put16(b, uint16_t(6 + Body.size()));
  Put16(b, Coverage);
  b.insert(b.end(), Body.begin(), Body.end());
  return b;
}

Bytes Table(const std::vector<Bytes>& Subtables) {
  Bytes b;
  Put16(b, 0);
  Put16(b, uint16_t(Subtables.size()));
  for (const Bytes& s : Subtables) b.insert(b.end(), s.begin(), s.end());
  return b;
}

TPairs PairsOf(const TTableKern& T) {
  TPairs p;
  for (size_t i = 0; i < T.PairCount(); ++i) p.emplace_back(T.Pair(i).Left, T.Pair(i).Right, T.Pair(i).Value);
  return p;
}

}  // namespace

TEST(KernSubtables, EveryHorizontalSubtableReadAndTheOthersKeptInPlace) {
  const Bytes format2 = Opaque(0x0201, {0, 8, 0, 0});       // a class table, unread
  const Bytes vertical = Format0({{7, 8, 9}}, 0x0000);      // bit 0 clear: vertical
  const Bytes crossStream = Format0({{1, 2, 30}}, 0x0005);  // horizontal but cross-stream
  const Bytes file = Table({
      Format0({{1, 2, -10}, {3, 4, -20}}, 0x0001),  // the main subtable
      format2,
      Format0({{1, 3, 5}}, 0x0003),                 // minimum values
      Format0({{5, 6, -30}, {3, 4, -25}}, 0x0001),  // (3, 4) again: this value wins
      vertical,
      crossStream,
  });
  TWarningCollector::Clear();
  TTableKern t;
  LoadTable(t, file);
  EXPECT_EQ(PairsOf(t), (TPairs{{1, 2, -10}, {3, 4, -25}, {1, 3, 5}, {5, 6, -30}}));
  int duplicates = 0;
  for (const auto& w : TWarningCollector::Warnings())
    duplicates += w == "kern table has same kerning pair twice (or more).";
  EXPECT_EQ(duplicates, 1);
  EXPECT_TRUE(HasWarning("Unsupported Kern FormatType 2 Version 0."));
  ASSERT_EQ(t.KeptSubtables().size(), 3u);
  EXPECT_EQ(t.SubtableCount(), 5u);

  // One subtable per coverage, at the place of its first subtable, sorted;
  // the kept ones where they stood.
  const Bytes want = Table({Format0({{1, 2, -10}, {3, 4, -25}, {5, 6, -30}}, 0x0001), format2,
                            Format0({{1, 3, 5}}, 0x0003), vertical, crossStream});
  EXPECT_EQ(SaveTable(t), want);
  // A pair added by hand joins the main subtable.
  t.AddPair({0, 9, 4});
  EXPECT_EQ(ReadBE16(SaveTable(t), 4 + 6), 4u);  // nPairs of the first subtable
}

TEST(KernSubtables, PairsBeyondOneSubtableAreWrittenInSeveral) {
  TTableKern t;
  const uint32_t n = TTableKern::kMaxPairsPerSubtable + 1;
  for (uint32_t i = 0; i < n; ++i) t.AddPair({uint16_t(i / 200), uint16_t(i % 200), int16_t(i % 7)});
  const Bytes b = SaveTable(t);
  EXPECT_EQ(ReadBE16(b, 2), 2u);               // nTables
  EXPECT_EQ(ReadBE16(b, 6), 65534u);           // the first subtable is full
  EXPECT_EQ(ReadBE16(b, 4 + 65534 + 2), 20u);  // the second holds the last pair
  TTableKern back;
  LoadTable(back, b);
  EXPECT_EQ(PairsOf(back), PairsOf(t));
  EXPECT_EQ(SaveTable(back), b);

  // A subtable whose pair count overflows its length field: the pairs say
  // where it ends, and all of them are kept.
  TPairs many;
  for (uint32_t i = 0; i < 11000; ++i) many.emplace_back(uint16_t(i / 100), uint16_t(i % 100), 1);
  TWarningCollector::Clear();
  TTableKern wrapped;
  LoadTable(wrapped, Table({Format0(many, 1), Format0({{999, 1, 2}}, 1)}));
  EXPECT_TRUE(HasWarning("[kern] Subtable 0 holds 11000 pairs"));
  EXPECT_EQ(wrapped.PairCount(), 11001u);
  EXPECT_EQ(wrapped.SubtableCount(), 2u);
}

TEST(KernSubtables, DamagedSubtablesLoseOnlyThemselves) {
  const Bytes first = Format0({{1, 2, 3}}, 1);
  struct Case {
    const char* Name;
    Bytes File;
    size_t Pairs, Kept;
    const char* Warning;
  } cases[] = {
      {"zero length stops the walk", Table({first, Opaque(0x0201, {}), first}), 1, 1, nullptr},
      {"length below the header",
       [&] {
         Bytes b = Table({first, Format0({{4, 5, 6}}, 1)});
         b[4 + first.size() + 3] = 4;
         return b;
       }(),
       1, 0, "[kern] Subtable 1 has the length 4; reading stops."},
      {"kept subtable past the end",
       [&] {
         Bytes b = Table({first, Opaque(0x0201, {1, 2, 3, 4})});
         b.resize(b.size() - 2);
         return b;
       }(),
       1, 0, "[kern] Subtable 1 runs past the end of the table and is dropped."},
      {"pairs cut short",
       [&] {
         Bytes b = Table({first, Format0({{4, 5, 6}, {7, 8, 9}}, 1)});
         b.resize(b.size() - 1);
         return b;
       }(),
       2, 0, "[kern] Only 1 of 2 kerning pairs fit the table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TWarningCollector::Clear();
    TTableKern t;
    LoadTable(t, c.File);
    EXPECT_EQ(t.PairCount(), c.Pairs);
    EXPECT_EQ(t.KeptSubtables().size(), c.Kept);
    if (c.Warning) EXPECT_TRUE(HasWarning(c.Warning));
    TTableKern again;
    LoadTable(again, SaveTable(t));
    EXPECT_EQ(PairsOf(again), PairsOf(t));
  }
}

TEST(KernSubtables, GlyphMapRenumbersPairsAndLeavesKeptSubtables) {
  const Bytes vertical = Format0({{2, 3, 9}}, 0x0000);
  TTableKern t;
  LoadTable(t, Table({Format0({{0, 4, 1}, {1, 3, 2}, {3, 0, 3}, {4, 4, 4}}, 1), vertical}));
  // delete glyph 1, then glyphs 0 and 3 (now 2) exchange
  t.ApplyGlyphMap(TGlyphMap::Deletion(5, {1}));
  EXPECT_EQ(PairsOf(t), (TPairs{{0, 3, 1}, {2, 0, 3}, {3, 3, 4}}));
  t.ApplyGlyphMap(TGlyphMap::Exchange(4, 0, 2));
  EXPECT_EQ(PairsOf(t), (TPairs{{0, 2, 3}, {2, 3, 1}, {3, 3, 4}}));  // sorted again
  EXPECT_EQ(t.KeptSubtables().front(), vertical);
  // Glyph 1 goes in a map of 3 glyphs: glyph 3, which that font never had,
  // stays past the last glyph, one lower, so that an undo brings it back.
  t.ApplyGlyphMap(TGlyphMap::Deletion(3, {1}));
  EXPECT_EQ(PairsOf(t), (TPairs{{0, 1, 3}, {1, 2, 1}, {2, 2, 4}}));
}

TEST(KernSubtables, AppleTableKeptWhole) {
  Bytes apple;
  Put16(apple, 1), Put16(apple, 0);  // version 1.0
  Put16(apple, 0), Put16(apple, 1);  // one subtable (32-bit count)
  for (uint8_t v : {0, 0, 0, 8, 0, 0, 0, 0}) apple.push_back(v);
  TWarningCollector::Clear();
  TTableKern t;
  LoadTable(t, apple);
  EXPECT_TRUE(t.KeepsOriginalBytes());
  EXPECT_FALSE(t.IsEmpty());
  EXPECT_EQ(SaveTable(t), apple);
  t.AddPair({1, 2, 3});  // editing replaces it with a table of pairs
  EXPECT_EQ(SaveTable(t), Table({Format0({{1, 2, 3}}, 1)}));
}
