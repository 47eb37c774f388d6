// What RenumberRawTables takes on and how it answers for the whole set.
#include <gtest/gtest.h>

#include "rawtables_support.h"

namespace tsy {
namespace {

TEST(RawTableRenumbering, KnowsTheGlyphIndexedTablesKeptAsBytes) {
  for (const char* tag :
       {"vhea", "vmtx", "hdmx", "LTSH", "VORG", "COLR", "SVG ", "EBLC", "EBDT", "CBLC", "CBDT", "sbix", "kern"})
    EXPECT_TRUE(CanRenumberRawTable(tag)) << tag;
  // EBSC names strikes, not glyphs; the layout tables and the rest are not
  // this file's.
  for (const char* tag : {"EBSC", "GSUB", "GPOS", "GDEF", "cmap", "glyf", "gvar", "morx", "SVG", ""})
    EXPECT_FALSE(CanRenumberRawTable(tag)) << tag;
}

TEST(RawTableRenumbering, AnUnreadableTableGoesAloneAndOthersAreLeftAsTheyAre) {
  TRawTableBytes tables = {
      {"LTSH", test::Hex("0000 0003 01 02 03")},
      {"VORG", test::Hex("0001 0000 0370 0005 0001")},  // five records promised, none there
      {"EBSC", test::Hex("00020000 00000000")},
      {"GSUB", test::Hex("00010000 000A 000A 000A")},
  };
  const std::vector<TRenumberFailure> failures = RenumberRawTables(tables, TGlyphMap::Exchange(3, 0, 2));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].Tag, "VORG");
  EXPECT_NE(failures[0].Reason.find("VORG"), std::string::npos) << failures[0].Reason;
  EXPECT_EQ(tables.count("VORG"), 0u);
  EXPECT_EQ(tables["LTSH"], test::Hex("0000 0003 03 02 01"));
  EXPECT_EQ(tables["EBSC"], test::Hex("00020000 00000000"));  // not ours: untouched
  EXPECT_EQ(tables["GSUB"], test::Hex("00010000 000A 000A 000A"));
}

TEST(RawTableRenumbering, AppendingLeavesEvenUnreadableBytesAlone) {
  const TRawTableBytes tables = {{"VORG", test::Hex("0001 0000 0370 0005 0001")}, {"EBLC", test::Hex("00")}};
  TRawTableBytes appended = tables;
  EXPECT_TRUE(RenumberRawTables(appended, TGlyphMap::Insertion(3, {3}, 10)).empty());
  EXPECT_EQ(appended, tables);
}

}  // namespace
}  // namespace tsy
