// cmap subtables kept as bytes (formats 8, 10, 13, 14) on a font of six
// glyphs, through an insertion at 1, the deletion of glyph 1 and the
// exchange of glyphs 2 and 4 (glyph 0 stays out of it: a cmap entry of
// glyph 0 means "not mapped").
#include <gtest/gtest.h>

#include "fontfile/renumber/rawtables.h"
#include "rawtables_support.h"

namespace tsy {
namespace {

using test::Hex;
using test::HexOf;

// One renumbering of a subtable and the bytes it must give; RoundTrips is false for deletions,
// because a dropped mapping cannot come back under the inverse map.
struct TCmapCase {
  const char* Name;
  TGlyphMap Map;
  std::vector<uint8_t> Expected;
  bool RoundTrips;
};

// Each case is renumbered, compared byte for byte and, where it round-trips, undone with the
// inverse map. Then two checks run once per subtable: an append must change nothing, and every
// proper prefix must be refused.
void CheckCmapCases(const std::vector<uint8_t>& Old, const std::vector<TCmapCase>& Cases) {
  for (const TCmapCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> renumbered = RenumberCmapSubtable(Old, c.Map);
    EXPECT_EQ(HexOf(renumbered), HexOf(c.Expected));
    // fontTools reads formats 13 and 14 only.
    if (test::HaveFontTools() && Old[1] >= 13) {
      // Old[1] is the low byte of the big-endian format field, which is enough because every
      // format here is below 256.
      EXPECT_EQ(test::CompareWithFontTools({{"cmapsub", Old}}, {{"cmapsub", renumbered}}, c.Map), "");
    }
    if (c.RoundTrips) {
      EXPECT_EQ(HexOf(RenumberCmapSubtable(renumbered, c.Map.Inverse())), HexOf(Old));
    }
  }
  // In a six-glyph font, inserting at 6 only appends a glyph, so no existing glyph number changes.
  EXPECT_EQ(RenumberCmapSubtable(Old, TGlyphMap::Insertion(6, {6})), Old);  // append: same bytes
  // The loop starts at the empty prefix and stops one byte short, so each cut leaves the length
  // field claiming more bytes than are there.
  for (size_t length = 0; length < Old.size(); ++length) {
    const std::vector<uint8_t> cut(Old.begin(), Old.begin() + std::ptrdiff_t(length));
    try {
      RenumberCmapSubtable(cut, TGlyphMap::Deletion(6, {1}));
      ADD_FAILURE() << "a subtable cut to " << length << " bytes was read";  // its length field says more
    } catch (const ERenumberError&) {
    }
  }
}

TEST(RawCmapSubtable, Format14NonDefaultMappingsFollowTheirGlyphs) {
  const std::vector<uint8_t> old = Hex(R"(
    000E 0000003F 00000002        # format 14, length 63, two selectors
    00FE00 00000000 00000020      # U+FE00: no default table, non-default at 32
    0E0100 0000002E 00000036      # U+E0100: default at 46, non-default at 54
    00000002 000030 0001 000031 0003   # 32: U+0030 -> g1, U+0031 -> g3
    00000001 004E00 00                 # 46: default range U+4E00
    00000001 004E01 0002               # 54: U+4E01 -> g2
  )");
  // For "delete", dropping U+0030 removes one 5-byte mapping (3-byte character plus 2-byte glyph).
  // The length goes from 63 to 58, and the later offsets go from 46 to 41 and from 54 to 49. For
  // "delete two", U+FE00's list empties, so its 11-byte selector record and its table both vanish.
  CheckCmapCases(
      old,
      {
          {"insert", TGlyphMap::Insertion(6, {1}),
           Hex("000E 0000003F 00000002  00FE00 00000000 00000020  0E0100 0000002E 00000036"
               "00000002 000030 0002 000031 0004  00000001 004E00 00  00000001 004E01 0003"),
           true},
          // U+0030 loses its glyph; the tables after it move up by five bytes.
          {"delete", TGlyphMap::Deletion(6, {1}),
           Hex("000E 0000003A 00000002  00FE00 00000000 00000020  0E0100 00000029 00000031"
               "00000001 000031 0002  00000001 004E00 00  00000001 004E01 0001"),
           false},
          {"exchange", TGlyphMap::Exchange(6, 2, 4),
           Hex("000E 0000003F 00000002  00FE00 00000000 00000020  0E0100 0000002E 00000036"
               "00000002 000030 0001 000031 0003  00000001 004E00 00  00000001 004E01 0004"),
           true},
          // U+FE00 is left with no sequence at all: its record goes.
          {"delete two", TGlyphMap::Deletion(6, {1, 3}),
           Hex("000E 00000026 00000001  0E0100 00000015 0000001D  00000001 004E00 00  00000001 004E01 0001"), false},
      });
}

TEST(RawCmapSubtable, Format13GroupsFollowTheirGlyph) {
  const std::vector<uint8_t> old = Hex(R"(
    000D 0000 00000028 00000000 00000002   # format 13, length 40, two groups
    00000020 0000002F 00000002             # U+0020..U+002F -> g2
    00000040 00000041 00000003             # U+0040..U+0041 -> g3
  )");
  const std::string head = "000D 0000 00000028 00000000 00000002";
  // Deleting g2 removes its whole 12-byte group, taking the length from 40 to 28 and the count
  // from 2 to 1; g3 becomes g2.
  CheckCmapCases(old, {
                          {"insert", TGlyphMap::Insertion(6, {1}),
                           Hex(head + "00000020 0000002F 00000003  00000040 00000041 00000004"), true},
                          {"delete", TGlyphMap::Deletion(6, {1}),
                           Hex(head + "00000020 0000002F 00000001  00000040 00000041 00000002"), false},
                          {"exchange", TGlyphMap::Exchange(6, 2, 4),
                           Hex(head + "00000020 0000002F 00000004  00000040 00000041 00000003"), true},
                          {"delete g2", TGlyphMap::Deletion(6, {2}),
                           Hex("000D 0000 0000001C 00000000 00000001  00000040 00000041 00000002"), false},
                      });
}

TEST(RawCmapSubtable, Format10ArrayFollowsAndDeletedGlyphsBecomeMissing) {
  const std::string head = "000A 0000 0000001C 00000000 00010000 00000004";  // 4 characters from U+10000
  // Format 10 keeps one slot per character, so a deleted glyph becomes 0 and the array keeps its
  // size. After deleting g1, g2 becomes 1 and g3 becomes 2.
  CheckCmapCases(Hex(head + "0001 0002 0000 0003"),
                 {
                     {"insert", TGlyphMap::Insertion(6, {1}), Hex(head + "0002 0003 0000 0004"), true},
                     {"delete", TGlyphMap::Deletion(6, {1}), Hex(head + "0000 0001 0000 0002"), false},
                     {"exchange", TGlyphMap::Exchange(6, 2, 4), Hex(head + "0001 0004 0000 0003"), true},
                 });
}

// Builds a format 8 subtable. The group count is passed in rather than derived from Groups.
std::vector<uint8_t> Format8(const std::string& Groups, uint32_t Count) {
  std::vector<uint8_t> out = Hex("0008 0000");
  const std::vector<uint8_t> groups = Hex(Groups);
  // 16 bytes cover format, reserved, length, language and group count, plus the 8192-byte is32
  // array. One 12-byte group gives 8220.
  const uint32_t length = uint32_t(16 + 8192 + groups.size());
  // Writes the value big-endian, high byte first, shifting by 24, 16, 8 and 0.
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(length >> s));
  out.insert(out.end(), 4 + 8192, 0);  // language, is32: no 16-bit halves of surrogates
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(Count >> s));
  out.insert(out.end(), groups.begin(), groups.end());
  return out;
}

TEST(RawCmapSubtable, Format8GroupsBreakWhereTheGlyphRunBreaksAndJoinAgain) {
  // Exchanging 2 and 4 maps the run g1..g4 to 1, 4, 3, 2, which is no longer consecutive, so it
  // needs four one-character groups; the inverse merges them back into one. Deleting g1 drops
  // U+10000 and starts the group at U+10001 with the shifted glyph 1.
  CheckCmapCases(Format8("00010000 00010003 00000001", 1),  // U+10000..U+10003 -> g1..g4
                 {
                     {"insert", TGlyphMap::Insertion(6, {1}), Format8("00010000 00010003 00000002", 1), true},
                     {"delete", TGlyphMap::Deletion(6, {1}), Format8("00010001 00010003 00000001", 1), false},
                     {"exchange", TGlyphMap::Exchange(6, 2, 4),
                      Format8("00010000 00010000 00000001  00010001 00010001 00000004"
                              "00010002 00010002 00000003  00010003 00010003 00000002",
                              4),
                      true},
                 });
}

TEST(RawCmapSubtable, OtherFormatsAndHostileGroupsAreRefused) {
  const TGlyphMap map = TGlyphMap::Deletion(6, {1});
  // Format 4 is not one of the formats kept as bytes.
  EXPECT_THROW(RenumberCmapSubtable(Hex("0004 0010 0000"), map), ERenumberError);
  // Each group may walk every glyph of the font; forty of them go past the
  // budget and are refused rather than walked for ever.
  std::string groups;
  for (int i = 0; i < 40; ++i) groups += "00000000 0000FFFF 00000000 ";
  // Each group spans 65536 characters over a 65536-glyph font.
  EXPECT_THROW(RenumberCmapSubtable(Format8(groups, 40), TGlyphMap::Deletion(65536, {65535})), ERenumberError);
  // This group's end character comes before its start.
  EXPECT_THROW(RenumberCmapSubtable(Format8("00000010 00000001 00000000", 1), map), ERenumberError);  // backwards
}

}  // namespace
}  // namespace tsy
