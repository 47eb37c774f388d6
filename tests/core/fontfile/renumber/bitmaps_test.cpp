// EBLC/EBDT (and CBLC/CBDT, the same layout): one strike of five glyphs, g1
// and g2 in an index subtable of format 1 (images of format 2, metrics with
// each image), g3 and g4 in one of format 2 (images of format 5, one size
// and metrics for all).
#include <gtest/gtest.h>

#include "rawtables_support.h"

namespace tsy {
namespace {

using test::Hex;

const std::string kImage1 = "01 01 00 01 01 80 ";  // small metrics 1x1, one set bit
const std::string kImage2 = "01 01 00 01 01 00 ";
const std::string kLine = "0A FE 01 01 00 00 00 00 00 00 00 00 ";  // sbit line metrics

// The location table: one strike of Count subtables spanning First..Last,
// with Size bytes of array and subtables, then Rest (array and subtables).
std::vector<uint8_t> Eblc(int Count, int Size, int First, int Last, const std::string& Rest) {
  char strike[80];
  std::snprintf(strike, sizeof strike, "00000038 %08X %08X 00000000", Size, Count);
  char range[32];
  std::snprintf(range, sizeof range, "%04X %04X 0C0C0101 ", First, Last);
  return Hex("00020000 00000001 " + std::string(strike) + kLine + kLine + range + Rest);
}

std::string Format1(int ImagesAt, const std::string& Offsets) {
  char head[40];
  std::snprintf(head, sizeof head, "0001 0002 %08X ", ImagesAt);
  return head + Offsets;
}

std::string Format2(int ImagesAt) {
  char head[40];
  std::snprintf(head, sizeof head, "0002 0005 %08X ", ImagesAt);
  return std::string(head) + "00000001  01 01 00 01 01 00 00 01 ";  // one byte each, big metrics
}

TEST(RawBitmaps, IndexSubtablesRebuiltAndImagesMovedWithTheirGlyphs) {
  const TRawTableBytes old = {{"EBLC", Eblc(2, 0x38, 1, 4,
                                            "0001 0002 00000010  0003 0004 00000024 " +  // array at 56
                                                Format1(4, "00000000 00000006 0000000C ") + Format2(0x10))},
                              {"EBDT", Hex("00020000 " + kImage1 + kImage2 + "80 40")}};
  test::CheckStandardMaps(
      old, 5,
      {
          {{"EBLC", Eblc(2, 0x38, 2, 5,
                         "0002 0003 00000010  0004 0005 00000024 " + Format1(4, "00000000 00000006 0000000C ") +
                             Format2(0x10))},
           {"EBDT", Hex("00020000 " + kImage1 + kImage2 + "80 40")}},
          {{"EBLC", Eblc(2, 0x34, 1, 3,
                         "0001 0001 00000010  0002 0003 00000020 " + Format1(4, "00000000 00000006 ") + Format2(0x0A))},
           {"EBDT", Hex("00020000 " + kImage2 + "80 40")}},
          {{"EBLC", Eblc(2, 0x38, 0, 4,
                         "0000 0001 00000010  0003 0004 00000024 " + Format1(4, "00000000 00000006 0000000C ") +
                             Format2(0x10))},
           {"EBDT", Hex("00020000 " + kImage2 + kImage1 + "80 40")}},
      });

  struct TCase {
    const char* Name;
    TGlyphMap Map;
    TRawTableBytes Expected;
  };
  const TCase cases[] = {
      // A glyph inserted inside the format 1 run joins it, empty.
      {"insert at 2",
       TGlyphMap::Insertion(5, {2}),
       {{"EBLC", Eblc(2, 0x3C, 1, 5,
                      "0001 0003 00000010  0004 0005 00000028 " + Format1(4, "00000000 00000006 00000006 0000000C ") +
                          Format2(0x10))},
        {"EBDT", Hex("00020000 " + kImage1 + kImage2 + "80 40")}}},
      // g3 <-> g1: the glyphs of the two subtables interleave, so three
      // subtables, none overlapping another; undone, the two pieces of
      // format 2 join again.
      {"exchange 1 3",
       TGlyphMap::Exchange(5, 1, 3),
       {{"EBLC", Eblc(3, 0x54, 1, 4,
                      "0001 0001 00000018  0002 0003 0000002C  0004 0004 00000040 " + Format2(4) +
                          Format1(5, "00000000 00000006 0000000C ") + Format2(0x11))},
        {"EBDT", Hex("00020000 80 " + kImage2 + kImage1 + "40")}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRawTableBytes tables = old;
    EXPECT_TRUE(RenumberRawTables(tables, c.Map).empty());
    for (const char* tag : {"EBLC", "EBDT"})
      EXPECT_EQ(test::HexOf(tables[tag]), test::HexOf(c.Expected.at(tag))) << tag;
    if (test::HaveFontTools()) {
      EXPECT_EQ(test::CompareWithFontTools(old, tables, c.Map), "");
    }
    EXPECT_TRUE(RenumberRawTables(tables, c.Map.Inverse()).empty());
    EXPECT_EQ(tables, old);
  }
  test::CheckTruncations(old, TGlyphMap::Exchange(5, 1, 3));
  // The colour tables share the layout.
  TRawTableBytes color = {{"CBLC", old.at("EBLC")}, {"CBDT", old.at("EBDT")}};
  EXPECT_TRUE(RenumberRawTables(color, TGlyphMap::Deletion(5, {1})).empty());
  EXPECT_EQ(color.at("CBDT"), Hex("00020000 " + kImage2 + "80 40"));
  // Each needs the other.
  TRawTableBytes alone = {{"EBLC", old.at("EBLC")}};
  EXPECT_EQ(RenumberRawTables(alone, TGlyphMap::Deletion(5, {1})).size(), 1u);
  EXPECT_TRUE(alone.empty());
}

// The same glyphs under index formats 3 (16-bit offsets) and 5 (a glyph
// list with one size and metrics).
std::string Format3(int ImagesAt, const std::string& Offsets) {
  char head[40];
  std::snprintf(head, sizeof head, "0003 0002 %08X ", ImagesAt);
  return head + Offsets;
}

std::string Format5(int ImagesAt, const std::string& Glyphs) {
  char head[40];
  std::snprintf(head, sizeof head, "0005 0005 %08X ", ImagesAt);
  return std::string(head) + "00000001  01 01 00 01 01 00 00 01  00000002 " + Glyphs;
}

TEST(RawBitmaps, ShortOffsetsAndGlyphListsFollowTheirGlyphs) {
  const std::string images = "00020000 " + kImage1 + kImage2 + "80 40";
  const TRawTableBytes old = {{"EBLC", Eblc(2, 0x3C, 1, 4,
                                            "0001 0002 00000010  0003 0004 00000020 " +
                                                Format3(4, "0000 0006 000C  0000 ") + Format5(0x10, "0003 0004"))},
                              {"EBDT", Hex(images)}};
  test::CheckStandardMaps(old, 5,
                          {
                              {{"EBLC", Eblc(2, 0x3C, 2, 5,
                                             "0002 0003 00000010  0004 0005 00000020 " +
                                                 Format3(4, "0000 0006 000C  0000 ") + Format5(0x10, "0004 0005"))},
                               {"EBDT", Hex(images)}},
                              // Two offsets fill four bytes: no padding.
                              {{"EBLC", Eblc(2, 0x38, 1, 3,
                                             "0001 0001 00000010  0002 0003 0000001C " + Format3(4, "0000 0006 ") +
                                                 Format5(0x0A, "0002 0003"))},
                               {"EBDT", Hex("00020000 " + kImage2 + "80 40")}},
                              {{"EBLC", Eblc(2, 0x3C, 0, 4,
                                             "0000 0001 00000010  0003 0004 00000020 " +
                                                 Format3(4, "0000 0006 000C  0000 ") + Format5(0x10, "0003 0004"))},
                               {"EBDT", Hex("00020000 " + kImage2 + kImage1 + "80 40")}},
                          });
  // g3 <-> g1 splits the glyph list around the run of g2 and g1.
  TRawTableBytes tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, TGlyphMap::Exchange(5, 1, 3)).empty());
  EXPECT_EQ(
      test::HexOf(tables["EBLC"]),
      test::HexOf(Eblc(3, 0x60, 1, 4,
                       "0001 0001 00000018  0002 0003 00000034  0004 0004 00000044 " +
                           std::string("0005 0005 00000004 00000001  01 01 00 01 01 00 00 01  00000001 0001 0000 ") +
                           Format3(5, "0000 0006 000C  0000 ") +
                           "0005 0005 00000011 00000001  01 01 00 01 01 00 00 01  00000001 0004 0000 ")));
  EXPECT_EQ(test::HexOf(tables["EBDT"]), test::HexOf(Hex("00020000 80 " + kImage2 + kImage1 + "40")));
  if (test::HaveFontTools()) {
    EXPECT_EQ(test::CompareWithFontTools(old, tables, TGlyphMap::Exchange(5, 1, 3)), "");
  }
  test::CheckTruncations(old, TGlyphMap::Deletion(5, {3}));
}

TEST(RawBitmaps, CompositeImagesNameTheirComponentsAndGoWithThem) {
  // g0 is a composite (image format 9 in an index subtable of format 4) of
  // g1 and g2; g1 and g2 as above.
  const std::string composite = "01 01 00 01 01 00 00 01  0002  0001 00 00  0002 01 00";  // big metrics, 2 components
  const std::string format4 = "0004 0009 00000004  00000001  0000 0000  0000 0012 ";      // g0 at +0, end +18
  const TRawTableBytes old = {{"EBLC", Eblc(2, 0x38, 0, 2,
                                            "0000 0000 00000010  0001 0002 00000024 " + format4 +
                                                Format1(0x16, "00000000 00000006 0000000C "))},
                              {"EBDT", Hex("00020000 " + composite + kImage1 + kImage2)}};
  const TGlyphMap exchange = TGlyphMap::Exchange(3, 0, 2);
  TRawTableBytes tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, exchange).empty());
  const std::string renumbered = "01 01 00 01 01 00 00 01  0002  0001 00 00  0000 01 00";
  EXPECT_EQ(test::HexOf(tables["EBLC"]),
            test::HexOf(Eblc(2, 0x38, 0, 2,
                             "0000 0001 00000010  0002 0002 00000024 " + Format1(4, "00000000 00000006 0000000C ") +
                                 "0004 0009 00000010  00000001  0002 0000  0000 0012 ")));
  EXPECT_EQ(test::HexOf(tables["EBDT"]), test::HexOf(Hex("00020000 " + kImage2 + kImage1 + renumbered)));
  if (test::HaveFontTools()) {
    EXPECT_EQ(test::CompareWithFontTools(old, tables, exchange), "");
  }
  // Without g2 the composite has nothing to draw it with.
  tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, TGlyphMap::Deletion(3, {2})).empty());
  EXPECT_EQ(test::HexOf(tables["EBDT"]), test::HexOf(Hex("00020000 " + kImage1)));
}

}  // namespace
}  // namespace tsy
