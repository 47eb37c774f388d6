// COLR version 0 (layers) and version 1 (paint graph, base glyph list, clip
// list) through the standard maps and deletions that reach the paints.
#include <gtest/gtest.h>

#include "rawtables_support.h"

namespace tsy {
namespace {

using test::Hex;

TEST(RawColr, Version0BasesSortedAndLayersFollow) {
  const std::string head = "0000 0002 0000000E 0000001A 0003";  // two bases at 14, three layers at 26
  const TRawTableBytes old = {{"COLR", Hex(head + R"(
    0001 0000 0002   # g1: layers 0..1
    0002 0002 0001   # g2: layer 2
    0003 0000  0004 0001  0004 0002   # layers: g3 palette 0, g4 palette 1, g4 palette 2
  )")}};
  test::CheckStandardMaps(
      old, 5,
      {
          {{"COLR", Hex(head + "0002 0000 0002  0003 0002 0001  0004 0000 0005 0001 0005 0002")}},
          {{"COLR", Hex("0000 0001 0000000E 00000014 0003  0001 0002 0001  0002 0000 0003 0001 0003 0002")}},
          {{"COLR", Hex(head + "0000 0002 0001  0001 0000 0002  0003 0000 0004 0001 0004 0002")}},  // sorted
      });
  // A deleted layer glyph leaves its color glyphs; g2, left with none, goes.
  TRawTableBytes tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, TGlyphMap::Deletion(5, {4})).empty());
  EXPECT_EQ(test::HexOf(tables["COLR"]),
            test::HexOf(Hex("0000 0001 0000000E 00000014 0001  0001 0000 0001  0003 0000")));
  if (test::HaveFontTools()) {
    EXPECT_EQ(test::CompareWithFontTools(old, tables, TGlyphMap::Deletion(5, {4})), "");
  }
  test::CheckTruncations(old, TGlyphMap::Exchange(5, 0, 2));
  TRawTableBytes badLayers = {{"COLR", Hex(head + "0001 0002 0002  0002 0002 0001  0003 0000 0004 0001 0004 0002")}};
  EXPECT_EQ(RenumberRawTables(badLayers, TGlyphMap::Deletion(5, {0})).size(), 1u);  // layers 2..3 of 3
}

// A version 1 table of six glyphs: g4 paints its two layers (g2 and g3 over
// one solid), g5 paints g4 as a whole; both have one clip box.
std::vector<uint8_t> ColrV1(const std::string& BaseList, const std::string& LayerA, const std::string& LayerB,
                            const std::string& ColrGlyph, const std::string& Clips) {
  return Hex(R"(
    0001 0000 00000000 00000000 0000   # version 1, no version 0 records
    00000022 00000032 00000058         # base glyph list at 34, layer list at 50, clip list at 88
    00000000 00000000                  # no variations
  )" + BaseList +
             R"(                  # 34: the base glyph list, paints from 34
    00000002 00000012 00000018         # 50: layer list, paints at 68 and 74
    01 02 00000000                     # 62: PaintColrLayers, layers 0..1
    0A 00000C )" +
             LayerA + R"(        # 68: PaintGlyph over the solid at 80
    0A 000006 )" +
             LayerB + R"(        # 74: PaintGlyph over the solid at 80
    02 0000 4000                       # 80: PaintSolid, palette 0, alpha 1
    0B )" + ColrGlyph +
             Clips);  // 85: PaintColrGlyph, 88: the clip list
}

const std::string kBox = "01 0000 0000 03E8 03E8";  // clip box format 1

TEST(RawColr, Version1PaintGlyphsPatchedInPlaceBaseListSortedClipsRebuilt) {
  const TRawTableBytes old = {{"COLR", ColrV1("00000002 0004 0000001C 0005 00000033", "0002", "0003", "0004",
                                              "01 00000001 0004 0005 00000C" + kBox)}};
  test::CheckStandardMaps(old, 6,
                          {
                              {{"COLR", ColrV1("00000002 0005 0000001C 0006 00000033", "0003", "0004", "0005",
                                               "01 00000001 0005 0006 00000C" + kBox)}},
                              {{"COLR", ColrV1("00000002 0003 0000001C 0004 00000033", "0001", "0002", "0003",
                                               "01 00000001 0003 0004 00000C" + kBox)}},
                              {{"COLR", ColrV1("00000002 0004 0000001C 0005 00000033", "0000", "0003", "0004",
                                               "01 00000001 0004 0005 00000C" + kBox)}},
                          });
  struct TCase {
    const char* Name;
    TGlyphMap Map;
    std::vector<uint8_t> Expected;
  };
  const std::vector<uint8_t> moved =
      ColrV1("00000002 0001 0000001C 0005 00000033", "0002", "0003", "0001", "01 00000001 0004 0005 00000C" + kBox);
  std::vector<uint8_t> grown(moved);
  grown[25] = 0x6D;  // the clip list no longer fits and moves to the end (109)
  const std::vector<uint8_t> grownList = Hex("01 00000002  0001 0001 000013  0005 0005 000013" + kBox);
  grown.insert(grown.end(), grownList.begin(), grownList.end());
  const TCase cases[] = {
      // g5 goes; its clip range shrinks to g4.
      {"delete g5", TGlyphMap::Deletion(6, {5}),
       ColrV1("00000001 0004 0000001C 000000000000", "0002", "0003", "0004", "01 00000001 0004 0004 00000C" + kBox)},
      // g3 is drawn by g4, and g4 by g5: both color glyphs go, and the paint
      // that named g3 names glyph 0 instead of a stranger.
      {"delete g3", TGlyphMap::Deletion(6, {3}),
       ColrV1("00000000 000000000000 000000000000", "0002", "0000", "0003", "01 00000001 0003 0004 00000C" + kBox)},
      // g4 becomes 1: base list sorted again; its clip range breaks in two.
      {"exchange 1 4", TGlyphMap::Exchange(6, 1, 4), grown},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRawTableBytes tables = old;
    EXPECT_TRUE(RenumberRawTables(tables, c.Map).empty());
    EXPECT_EQ(test::HexOf(tables["COLR"]), test::HexOf(c.Expected));
    if (test::HaveFontTools()) {
      EXPECT_EQ(test::CompareWithFontTools(old, tables, c.Map), "");
    }
  }
  test::CheckTruncations(old, TGlyphMap::Deletion(6, {2}));
}

// The glyphs a deletion leaves without (part of) their colour, asked about
// before the deletion: kept colour glyphs whose layers or paints draw a
// deleted glyph, directly or through another colour glyph.
TEST(RawColr, GlyphsLosingColourToADeletion) {
  const TRawTableBytes v0 = {{"COLR", Hex(R"(0000 0002 0000000E 0000001A 0003
    0001 0000 0002  0002 0002 0001  0003 0000  0004 0001  0004 0002)")}};  // g1: g3+g4, g2: g4
  const TRawTableBytes v1 = {{"COLR", ColrV1("00000002 0004 0000001C 0005 00000033", "0002", "0003", "0004",
                                             "01 00000001 0004 0005 00000C" + kBox)}};  // g4: g2+g3, g5: g4
  struct TCase {
    const char* Name;
    const TRawTableBytes& Tables;
    std::vector<int32_t> Deleted;
    std::vector<uint32_t> Losing;
  };
  const TCase cases[] = {
      {"v0 layer of two", v0, {4}, {1, 2}},
      {"v0 layer of one", v0, {3}, {1}},
      {"v0 colour glyph itself", v0, {1}, {}},
      {"v0 unrelated", v0, {0}, {}},
      {"v1 painted glyph, and the glyph painting its colour glyph", v1, {3}, {4, 5}},
      {"v1 colour glyph drawn by another", v1, {4}, {5}},
      {"v1 colour glyph itself", v1, {5}, {}},
      {"v1 unrelated", v1, {1}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GlyphsLosingColour(c.Tables, TGlyphMap::Deletion(6, c.Deleted)), c.Losing);
  }
  // Without a deletion nobody loses colour; an unreadable table adds nobody
  // (its renumbering fails and is reported on its own).
  EXPECT_TRUE(GlyphsLosingColour(v1, TGlyphMap::Exchange(6, 3, 4)).empty());
  const TRawTableBytes cut = {{"COLR", std::vector<uint8_t>(v1.at("COLR").begin(), v1.at("COLR").begin() + 40)}};
  EXPECT_TRUE(GlyphsLosingColour(cut, TGlyphMap::Deletion(6, {3})).empty());
}

TEST(RawColr, Version1CyclesDeepNestingAndUnknownPaintsAreRefused) {
  const std::string head = R"(
    0001 0000 00000000 00000000 0000
    00000022 0000002C 00000000 00000000 00000000   # base glyph list at 34, layer list at 44
    00000001 0004 00000012                         # 34: g4 paints at 52
    00000001 00000008                              # 44: layer 0 is the paint at 52
  )";
  std::string deep;  // PaintTranslate after PaintTranslate, each 8 bytes on
  for (int i = 0; i < 300; ++i) deep += "0E 000008 0000 0000 ";
  const std::string paints[] = {
      "01 01 00000000",  // 52: PaintColrLayers drawing layer 0, which is itself
      "21 000000",       // format 33 does not exist
      deep + "02 0000 4000",
  };
  for (const std::string& paint : paints) {
    TRawTableBytes tables = {{"COLR", Hex(head + paint)}};
    const std::vector<TRenumberFailure> failures = RenumberRawTables(tables, TGlyphMap::Deletion(6, {1}));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Tag, "COLR");
    EXPECT_TRUE(tables.empty());
  }
}

}  // namespace
}  // namespace tsy
