/*
 * Tests the post, kern and gasp tables, the Macintosh glyph list and glyph-name search. Each table
 * test builds a byte image with PostHeader, Kern or Put16 and loads it with LoadTable. It then
 * checks names, pairs or ranges and the warnings TWarningCollector gathered since it was cleared,
 * saves the table and compares bytes at fixed offsets. PostHeader yields the 32-byte post header,
 * so format 2 data starts at 32 and its index array at 34. Kern yields a table whose single format
 * 0 subtable starts at offset 4.
 */
#include <gtest/gtest.h>

#include "core/fontfile/tables/table_test_util.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/gasp.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/post.h"

using namespace tsy;
using tsytest::Bytes;
using tsytest::HasWarning;
using tsytest::LoadTable;
using tsytest::Put16;
using tsytest::Put32;
using tsytest::ReadBE16;
using tsytest::SaveTable;

namespace {

Bytes PostHeader(uint32_t Format) {
  Bytes b;
  Put32(b, Format);
  for (int i = 0; i < 7; ++i) Put32(b, i == 1 ? 0xFFB5000F : 0);  // italicAngle 0, underline -75/15
  return b;
}

Bytes Kern(const std::vector<std::tuple<uint16_t, uint16_t, int16_t>>& Pairs, uint16_t Coverage = 1,
           uint16_t RangeShift = 0xFFFF) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, 0);
  // The subtable length is 14 header bytes plus 6 per pair.
  Put16(b, uint16_t(14 + 6 * Pairs.size()));
  Put16(b, Coverage);
  Put16(b, uint16_t(Pairs.size()));
  const TSearchParams p = CalcSearchParams(uint32_t(Pairs.size()), 6);
  Put16(b, p.SearchRange);
  Put16(b, p.EntrySelector);
  // A RangeShift of 0xFFFF means the computed value, so a test can plant a wrong one.
  Put16(b, RangeShift == 0xFFFF ? p.RangeShift : RangeShift);
  for (auto [l, r, v] : Pairs) {
    Put16(b, l);
    Put16(b, r);
    Put16(b, uint16_t(v));
  }
  return b;
}

}  // namespace

TEST(MacGlyphList, ConversionsAndSpelling) {
  EXPECT_EQ(StandardMacGlyph(1).Name, std::string("null"));
  EXPECT_EQ(StandardMacGlyph(2).Name, std::string("CR"));
  EXPECT_EQ(StandardMacGlyph(225).Name, std::string("caron"));
  EXPECT_EQ(StandardMacGlyph(257).Name, std::string("dcroat"));
  EXPECT_EQ(MacRomanToUnicode(0x80), 0xC4);
  EXPECT_EQ(MacRomanToUnicode(0xAA), 0x2122);
  EXPECT_EQ(MacRomanToUnicode(0xBD), 0x2126);
  EXPECT_EQ(MacRomanToUnicode(0xF0), -1);
  EXPECT_EQ(UnicodeToMacRoman(0x2030), 0xE4);
  EXPECT_EQ(UnicodeToMacRoman(0x141), -1);  // Lslash has no Macintosh code
  EXPECT_EQ(StandardNameIndex("Idot"), 250);
  EXPECT_EQ(StandardNameIndex("idot"), -1);
  // every Macintosh code that has a Unicode value converts back to itself
  for (int c = 0x20; c < 0x100; ++c) {
    const int u = MacRomanToUnicode(c);
    // Codes with no Unicode value, which answer -1 as 0xF0 does, are skipped.
    if (u >= 0) EXPECT_EQ(UnicodeToMacRoman(u), c) << c;
  }
}

TEST(Post, Format1BecomesFormat2WithStandardIndices) {
  TTablePost t;
  LoadTable(t, PostHeader(0x00010000));
  // Format 1 is read as format 2 with one standard name per glyph: 258 names, each glyph's index
  // equal to its number.
  EXPECT_EQ(t.format, 0x00020000);
  EXPECT_EQ(t.NameCount(), 258u);
  EXPECT_EQ(t.GetName(1), "null");
  const Bytes b = SaveTable(t);
  ASSERT_EQ(b.size(), 34u + 2 * 258);
  for (int i = 0; i < 258; ++i) EXPECT_EQ(ReadBE16(b, 34 + 2 * size_t(i)), i);
}

TEST(Post, Format2NamesAndCustomStrings) {
  Bytes b = PostHeader(0x00020000);
  Put16(b, 5);
  // Indices 0 to 257 are standard names, and 258 and 259 are the two strings that follow; 36 is
  // "A" and 40000 names no string.
  for (uint16_t i : {0, 36, 258, 40000, 259}) Put16(b, i);
  for (const char* s : {"uni2122", ".null"}) {
    b.push_back(uint8_t(strlen(s)));
    b.insert(b.end(), s, s + strlen(s));
  }
  TTablePost t;
  LoadTable(t, b);
  EXPECT_EQ(t.GetName(1), "A");
  EXPECT_EQ(t.GetName(2), "uni2122");
  EXPECT_EQ(t.GetName(3), "");
  EXPECT_EQ(t.GetName(4), ".null");
  EXPECT_EQ(t.GetName(99), "");
  // Only glyphs 0 to 4 exist.
  EXPECT_THROW(t.SetName(5, "x"), FontException);
  t.SetName(3, "uni2122");  // a duplicate custom name is stored once
  const Bytes out = SaveTable(t);
  EXPECT_EQ(ReadBE16(out, 34 + 4), 258);
  EXPECT_EQ(ReadBE16(out, 34 + 6), 258);
  EXPECT_EQ(ReadBE16(out, 34 + 8), 259);  // ".null" is not the standard "null"
  // 34 header bytes, five 2-byte indices, then each string with its length byte: 1 + 7 for
  // "uni2122" and 1 + 5 for ".null".
  EXPECT_EQ(out.size(), 34u + 10 + 8 + 6);
  t.SwapNames(1, 2);
  t.DeleteName(0);
  EXPECT_EQ(t.GetName(0), "uni2122");
  // After the swap glyph 1 holds "uni2122"; deleting glyph 0 moves it to 0 and leaves four glyphs.
  EXPECT_EQ(t.numberOfGlyphs, 4);
}

TEST(Post, CustomIndicesPastTheEndStopWithAWarning) {
  Bytes b = PostHeader(0x00020000);
  Put16(b, 3);
  for (uint16_t i : {258, 300, 32767}) Put16(b, i);
  // The length byte claims 200 bytes where only one is left; the name keeps that one byte, and
  // index 300, past the single string, reads empty.
  b.push_back(200);  // a string longer than what is left
  b.push_back('x');
  TWarningCollector::Clear();
  TTablePost t;
  LoadTable(t, b);
  EXPECT_EQ(t.NameCount(), 3u);
  EXPECT_EQ(t.GetName(0), "x");
  EXPECT_EQ(t.GetName(1), "");
  EXPECT_TRUE(HasWarning("past the end of the table"));
}

TEST(Post, ManyCustomNamesWarn) {
  TTablePost t;
  t.format = 0x00020000;
  for (int i = 0; i < 32600; ++i) t.AddName("g" + std::to_string(i));
  t.AddName("g5");
  TWarningCollector::Clear();
  const Bytes b = SaveTable(t);
  EXPECT_TRUE(HasWarning("saved as .notdef"));
  // The repeated "g5" reuses index 258 + 5 of its first copy; glyph 32599's custom index would be
  // 258 + 32599 = 32857, and it is written as 0 instead, with the warning.
  EXPECT_EQ(ReadBE16(b, 34 + 2 * 32600), 258 + 5);
  EXPECT_EQ(ReadBE16(b, 34 + 2 * 32599), 0);
}

TEST(Post, UnsupportedFormatsAndSwitches) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0x00025000, "Unsupported Post Space Saving Table FormatType 2.20480"},
      {0x00040000, "[Apple for use with QuickDraw GX] Unsupported Post FormatType 4.0"},
      {0x00070000, "Unknown Post FormatType 7.0"},
  };
  for (auto [format, message] : cases) {
    TWarningCollector::Clear();
    TTablePost t;
    LoadTable(t, PostHeader(format));
    EXPECT_TRUE(HasWarning(message)) << message;
    // Every unsupported or unknown format falls back to format 2 with no names.
    EXPECT_EQ(t.format, 0x00020000);
    EXPECT_EQ(t.NameCount(), 0u);
  }
  TTablePost t;
  LoadTable(t, PostHeader(0x00030000));
  t.numberOfGlyphs = 10;
  // Turning glyph names on gives one name per glyph of numberOfGlyphs.
  t.SetHasGlyphNames(true);
  EXPECT_EQ(t.NameCount(), 10u);
  t.format = 0x00010000;
  // Format 1 set by hand cannot be saved; it is only taken on load, where it becomes format 2.
  EXPECT_THROW(SaveTable(t), FontException);
}

TEST(Kern, ReadsWarnsAndWritesSorted) {
  TWarningCollector::Clear();
  TTableKern t;
  LoadTable(t, Kern({{5, 3, -10}, {2, 9, 20}, {5, 3, 1}, {5, 1, 7}}, 1, 99));
  EXPECT_TRUE(HasWarning("Integrity: Kern SubtableFormat0 RangeShift not correct (99 should be"));
  EXPECT_TRUE(HasWarning("kern table has same kerning pair twice (or more)."));
  // Of the two (5, 3) pairs the first, -10, stays, and reading goes on to (5, 1).
  ASSERT_EQ(t.PairCount(), 3u);  // the pair after the duplicate is kept
  t.SwapGlyphs(2, 5);
  const Bytes b = SaveTable(t);
  // Swapping 2 and 5 renames both sides of every pair, and the save sorts by left glyph, then
  // right glyph.
  EXPECT_EQ(b, Kern({{2, 1, 7}, {2, 3, -10}, {5, 9, 20}}));
}

TEST(Kern, PairOperations) {
  TTableKern t;
  for (auto [l, r] : {std::pair{5, 3}, {5, 1}, {2, 9}}) t.AddPair({uint16_t(l), uint16_t(r), 1});
  // AddPair keeps the pairs sorted, so (2, 9) comes first and (5, 3) third.
  EXPECT_EQ(t.Pair(0).Left, 2);
  EXPECT_EQ(t.Pair(1).Right, 1);
  EXPECT_EQ(t.FindPair(5, 3), 2);
  t.Clear();
  t.AddPair({4, 7, 1});
  t.AddPair({6, 8, 2});
  // Deleting glyph 4 drops its pair and shifts (6, 8) down to (5, 7).
  t.DeleteGlyph(4);
  ASSERT_EQ(t.PairCount(), 1u);
  EXPECT_EQ(t.Pair(0).Left, 5);
  EXPECT_EQ(t.Pair(0).Right, 7);
  TMemoryStream m;
  // Saves the pairs that touch glyph 7, here (5, 7), for ReadPairs to restore.
  t.WritePairsOfGlyphs(m, {7});
  t.DeletePair(0);
  EXPECT_TRUE(t.IsEmpty());
  // An empty table is written as its 4-byte header with no subtables.
  EXPECT_EQ(SaveTable(t).size(), 4u);
  m.Seek(0);
  t.ReadPairs(m);
  EXPECT_EQ(t.PairCount(), 1u);
}

TEST(Kern, LimitsAndKeptCoverage) {
  TTableKern t;
  for (uint32_t i = 0; i < TTableKern::kMaxPairsPerSubtable; ++i)
    t.AddPair({uint16_t(i / 200), uint16_t(i % 200), 1});
  // Offset 6 is the first subtable's length: 14 + 6 × 10920 pairs gives 65534, and one pair more
  // would not fit 16 bits.
  EXPECT_EQ(ReadBE16(SaveTable(t), 6), 65534);

  // a cross-stream subtable keeps its coverage bits
  TTableKern c;
  LoadTable(c, Kern({{1, 2, 3}}, 0x0005));
  // Offset 8 is the coverage of the only subtable; both the horizontal and the cross-stream bits
  // come back.
  EXPECT_EQ(ReadBE16(SaveTable(c), 8), 0x0005);

  // format 2 first, format 0 second: the pairs of the second are read
  Bytes two;
  Put16(two, 0);
  Put16(two, 2);
  // A format 2 subtable of header only, with version 0, length 8, coverage 0x0201 (format 2 in the
  // high byte) and two more bytes. The format 0 subtable then follows, taken from Kern without its
  // 4-byte table header.
  Put16(two, 0), Put16(two, 8), Put16(two, 0x0201), Put16(two, 0);
  Bytes k = Kern({{1, 2, 3}});
  two.insert(two.end(), k.begin() + 4, k.end());
  TWarningCollector::Clear();
  TTableKern f;
  LoadTable(f, two);
  EXPECT_TRUE(HasWarning("Unsupported Kern FormatType 2 Version 0."));
  EXPECT_EQ(f.PairCount(), 1u);
}

TEST(Gasp, RangesSortedOnRead) {
  Bytes b;
  Put16(b, 1);
  Put16(b, 2);
  // Ranges come in falling rangeMaxPPEM order, 0xFFFF before 8, and the saved table has them
  // rising.
  Put16(b, 0xFFFF), Put16(b, 2), Put16(b, 8), Put16(b, 1);
  TTableGasp t;
  LoadTable(t, b);
  Bytes want;
  Put16(want, 1);
  Put16(want, 2);
  Put16(want, 8), Put16(want, 1), Put16(want, 0xFFFF), Put16(want, 2);
  EXPECT_EQ(SaveTable(t), want);
  t.AddRange({8, 3});
  // A range with an existing rangeMaxPPEM goes after it, at index 1.
  EXPECT_EQ(t.Range(1).Behavior, 3);  // after the existing 8
  Bytes cut(b.begin(), b.begin() + 7);
  TWarningCollector::Clear();
  // Seven bytes hold the header and only part of the first range, so no range is read.
  LoadTable(t, cut);
  EXPECT_EQ(t.RangeCount(), 0u);
  EXPECT_TRUE(HasWarning("[gasp]"));
}

#include "common/resources.h"
#include "fontfile/tables/glyphnames.h"

#include <set>

TEST(GlyphNames, ListAndSearch) {
  TAdobeGlyphNames list;
  list.LoadFromText("# comment\n0041;A\nzz;bad\n0041;Aalt\r\n00E9;eacute\n12;short\n");
  // Two of the five data lines add no entry; for 0x41 the later name is returned, with its
  // carriage return gone.
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.NameOfCode(0x41), "Aalt");
  EXPECT_EQ(list.NameOfCode(0x42), "");
  // The carried list, written by the build from Debian's AGLFN into the
  // build tree's resources folder: one name a code, one code a name.
  const TAdobeGlyphNames& carried = TAdobeGlyphNames::Instance();
  EXPECT_EQ(carried.NameOfCode(0x00C5), "Aring");
  EXPECT_EQ(carried.NameOfCode(0x20AC), "Euro");
  EXPECT_EQ(carried.NameOfCode(0x2206), "Delta");
  EXPECT_EQ(carried.NameOfCode(0x0394), "");
  EXPECT_GT(carried.Count(), 500u);
  std::set<uint16_t> codes;
  std::set<std::string> names;
  for (size_t i = 0; i < carried.Count(); ++i) {
    EXPECT_TRUE(codes.insert(carried.Items(i).Code).second) << carried.Items(i).Code;
    EXPECT_TRUE(names.insert(carried.Items(i).Name).second) << carried.Items(i).Name;
  }

  TTablePost post;
  post.format = 0x00020000;
  for (const char* n : {".notdef", "space", "bar", "A", "a.sc"}) post.AddName(n);
  size_t found = 99;
  // As the calls show, the fifth argument asks for a whole-name match and the sixth for matching
  // case; this first call matches any name containing "A" in either case.
  EXPECT_TRUE(FindGlyphByName(post, 5, "A", 0, false, false, found));
  EXPECT_EQ(found, 1u);  // "space" contains an "a"
  EXPECT_TRUE(FindGlyphByName(post, 5, "A", 0, true, true, found));
  EXPECT_EQ(found, 3u);
  // The search begins at its start index, here 4, one past the last hit.
  EXPECT_TRUE(FindGlyphByName(post, 5, "a", found + 1, false, true, found));
  EXPECT_EQ(found, 4u);
  EXPECT_FALSE(FindGlyphByName(post, 5, "space", 2, true, false, found));  // no wrap-around
  EXPECT_TRUE(FindGlyphByName(post, 5, "space", 17, true, false, found));  // beyond the end: from 0
  // With a glyph count of 0 nothing is searched.
  EXPECT_FALSE(FindGlyphByName(post, 0, "space", 0, true, false, found));
}
