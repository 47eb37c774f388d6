// kern tables and subtables kept as bytes: format 0 under both headers,
// format 2 and Apple's format 3, on a font of four glyphs.
#include <gtest/gtest.h>

#include "fontfile/renumber/rawtables.h"
#include "rawtables_support.h"

namespace tsy {
namespace {

using test::Hex;
using test::HexOf;

// The two header layouts differ in the width of the version, count and length fields, but they
// wrap the same format 0 pairs. Deleting g1 drops the pair g1 g2 and turns g2 g3 into g1 g2. That
// leaves one pair, so searchRange becomes 6 and entrySelector 0, and the subtable loses six bytes
// (26 to 20, or 28 to 22). Exchanging 0 and 2 gives the pairs g1 g0 and g0 g3, which must be
// sorted again.
TEST(RawKern, Format0PairsFollowDropAndSortUnderBothHeaders) {
  const std::string pairs = R"(
    0002 000C 0001 0000   # two pairs; searchRange 12, entrySelector 1, rangeShift 0
    0001 0002 FFF6        # g1 g2: -10
    0002 0003 0014        # g2 g3: 20
  )";
  const std::string microsoft = "0000 0001  0000 001A 0001";          // version 0, one subtable; length 26, horizontal
  const std::string apple = "00010000 00000001  0000001C 0000 0000";  // version 1.0, one; length 28, format 0
  for (const std::string& head : {microsoft, apple}) {
    const bool isApple = head == apple;
    SCOPED_TRACE(isApple ? "Apple" : "Microsoft");
    const std::string shorter = isApple ? "00010000 00000001  00000016 0000 0000" : "0000 0001  0000 0014 0001";
    test::CheckStandardMaps(
        {{"kern", Hex(head + pairs)}}, 4,
        {
            {{"kern", Hex(head + "0002 000C 0001 0000  0002 0003 FFF6  0003 0004 0014")}},
            {{"kern", Hex(shorter + "0001 0006 0000 0000  0001 0002 0014")}},               // the pair with g1 goes
            {{"kern", Hex(head + "0002 000C 0001 0000  0000 0003 0014  0001 0000 FFF6")}},  // sorted again
        });
    // Every prefix of the table, renumbered with an exchange, must be either read or reported and
    // removed.
    test::CheckTruncations({{"kern", Hex(head + pairs)}}, TGlyphMap::Exchange(4, 1, 3));
  }
}

TEST(RawKern, TableWithSeveralSubtablesRenumbersEach) {
  const std::vector<uint8_t> old = Hex(R"(
    0000 0002                                  # version 0, two subtables
    0000 0014 0001  0001 0006 0000 0000  0000 0003 FFF6   # g0 g3: -10
    0000 0014 0001  0001 0006 0000 0000  0003 0000 0005   # g3 g0: 5
  )");
  // Both pairs touch g0, so both go: each subtable keeps only its 14-byte header with zero pair
  // count and zero search fields.
  EXPECT_EQ(HexOf(RenumberKernTable(old, TGlyphMap::Deletion(4, {0}))), HexOf(Hex(R"(
    0000 0002
    0000 000E 0001  0000 0000 0000 0000
    0000 000E 0001  0000 0000 0000 0000
  )")));
  // Insertion at 2 moves g3 to 4 and leaves g0 alone, so only those numbers change.
  EXPECT_EQ(HexOf(RenumberKernTable(old, TGlyphMap::Insertion(4, {2}))), HexOf(Hex(R"(
    0000 0002
    0000 0014 0001  0001 0006 0000 0000  0000 0004 FFF6
    0000 0014 0001  0001 0006 0000 0000  0004 0000 0005
  )")));
}

struct TSubtableCase {
  const char* Name;
  TGlyphMap Map;
  std::string Expected;
};

// Runs each case on a lone subtable, then checks that every prefix lacking at least two bytes
// throws ERenumberError. A prefix missing only the last byte is not checked.
void CheckSubtable(const std::string& Old, const std::vector<TSubtableCase>& Cases) {
  for (const TSubtableCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> renumbered = RenumberKernSubtable(Hex(Old), c.Map);
    EXPECT_EQ(HexOf(renumbered), HexOf(Hex(c.Expected)));
    // Only the case named "insert" is run back through its inverse and must give the original
    // bytes.
    if (std::string(c.Name) == "insert") {
      EXPECT_EQ(HexOf(RenumberKernSubtable(renumbered, c.Map.Inverse())), HexOf(Hex(Old)));
    }
  }
  for (size_t length = 0; length + 1 < Hex(Old).size(); ++length) {
    std::vector<uint8_t> cut = Hex(Old);
    cut.resize(length);
    EXPECT_THROW(RenumberKernSubtable(cut, TGlyphMap::Deletion(4, {1})), ERenumberError) << length;
  }
}

// Under the exchange, left glyphs g1 and g2 become g1 and g0, so the left table starts at 0. Each
// row offset grows by 4 because the right table gains two entries: g0 gets old g2's row (34 + 4 =
// 38) and g1 keeps old g1's row (30 + 4 = 34). The subtable grows from 38 to 42 bytes.
TEST(RawKern, Format2ClassTablesSpanTheRenumberedRange) {
  CheckSubtable(
      R"(
    0000 0026 0201                 # Microsoft header: length 38, format 2, horizontal
    0004 000E 0016 001E            # rowWidth 4; left classes at 14, right at 22, array at 30
    0001 0002 001E 0022            # left: g1 -> row at 30, g2 -> row at 34
    0002 0002 0000 0002            # right: g2 -> column 0, g3 -> column 2
    0000 FFF6 0014 FFEC            # the kerning array, two rows of two
  )",
      {
          {"insert", TGlyphMap::Insertion(4, {1}),
           "0000 0026 0201  0004 000E 0016 001E  0002 0002 001E 0022  0003 0002 0000 0002  0000 FFF6 0014 FFEC"},
          // The left table loses g1, so the array moves up two bytes and the
          // row offsets with it.
          {"delete", TGlyphMap::Deletion(4, {1}),
           "0000 0024 0201  0004 000E 0014 001C  0001 0001 0020  0001 0002 0000 0002  0000 FFF6 0014 FFEC"},
          // g2 becomes 0, so the right table spans 0..3; the glyphs it did not
          // cover get column 0.
          {"exchange", TGlyphMap::Exchange(4, 0, 2),
           "0000 002A 0201  0004 000E 0016 0022  0000 0002 0026 0022  0000 0004 0000 0000 0000 0002  0000 FFF6 0014 "
           "FFEC"},
      });
}

// Each class array has one byte per glyph. An insertion adds a class-0 byte at position 1 to both
// arrays and grows the length by 2, while a deletion removes position 1. The exchange leaves the
// left classes 0 1 0 1 unchanged but turns the right classes 0 0 1 1 into 1 0 0 1. The value and
// index arrays never change.
TEST(RawKern, AppleFormat3ClassArraysFollowTheGlyphs) {
  CheckSubtable(R"(
    0000001E 0003 0000             # Apple header: length 30, format 3, tuple 0
    0004 02 02 02 00               # 4 glyphs, 2 values, 2 left classes, 2 right classes
    0000 FFF6                      # kern values
    00 01 00 01                    # left class of g0..g3
    00 00 01 01                    # right class
    00 00 00 01                    # kern index, left x right
  )",
                {
                    {"insert", TGlyphMap::Insertion(4, {1}),
                     "00000020 0003 0000  0005 02 02 02 00  0000 FFF6  00 00 01 00 01  00 00 00 01 01  00 00 00 01"},
                    {"delete", TGlyphMap::Deletion(4, {1}),
                     "0000001C 0003 0000  0003 02 02 02 00  0000 FFF6  00 00 01  00 01 01  00 00 00 01"},
                    {"exchange", TGlyphMap::Exchange(4, 0, 2),
                     "0000001E 0003 0000  0004 02 02 02 00  0000 FFF6  00 01 00 01  01 00 00 01  00 00 00 01"},
                });
}

// Refused cases: a table version of 2, a subtable under the version 0 header whose coverage word
// gives format 1, and a version 1.0 table whose subtable has format 1.
TEST(RawKern, UnknownFormatsAndVersionsAreRefused) {
  const TGlyphMap map = TGlyphMap::Deletion(4, {1});
  EXPECT_THROW(RenumberKernTable(Hex("0002 0000"), map), ERenumberError);
  EXPECT_THROW(RenumberKernTable(Hex("0000 0001  0000 000E 0101  0000 0000 0000 0000"), map), ERenumberError);
  EXPECT_THROW(RenumberKernTable(Hex("00010000 00000001  0000000C 0001 0000  0000 0000"), map),
               ERenumberError);  // state table
}

}  // namespace
}  // namespace tsy
