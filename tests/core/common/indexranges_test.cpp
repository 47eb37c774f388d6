#include "common/indexranges.h"

#include <gtest/gtest.h>

namespace tsy {
namespace {

TEST(IndexRanges, ReadsNumbersRangesBlanksAndHexadecimal) {
  const std::vector<TIndexRange> r = ParseIndexRanges(" 5, 9-12 ,1000 - 48000,$10-$1f, 0x20", 48001);
  const std::vector<TIndexRange> want = {{5, 5}, {9, 12}, {1000, 48000}, {16, 31}, {32, 32}};
  EXPECT_EQ(r, want);
}

TEST(IndexRanges, RefusesBadPartsNamingThem) {
  struct TCase {
    const char* Text;
    const char* Named;  // the part the message must quote
  } cases[] = {
      {"5, x, 7", "\"x\""},
      {"5, 9-", "\"9-\""},
      {"12-9", "\"12-9\" runs backwards"},
      {"5,,7", "empty entry"},
      {"", "no glyph"},
      {"-3", "\"-3\""},
      {"1-2-3", "\"1-2-3\""},
      {"10, 100", "\"100\": glyph 100 is beyond the last glyph, 99"},
      {"90-100", "\"90-100\""},
      {"99999999999", "\"99999999999\""},
  };
  for (const TCase& c : cases) {
    try {
      ParseIndexRanges(c.Text, 100);
      ADD_FAILURE() << c.Text << " was accepted";
    } catch (const TIndexRangeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << c.Text << ": " << e.what();
    }
  }
  // The last glyph itself is fine; with no count nothing is out of range.
  EXPECT_NO_THROW(ParseIndexRanges("99", 100));
  EXPECT_NO_THROW(ParseIndexRanges("70000"));
  EXPECT_THROW(ParseIndexRanges("0", 0), TIndexRangeError);  // an empty font has no glyph 0
  // Messages show indexes as the program does.
  try {
    ParseIndexRanges("$100", 100, "glyph", true);
    ADD_FAILURE();
  } catch (const TIndexRangeError& e) {
    EXPECT_STREQ(e.what(), "\"$100\": glyph $0100 is beyond the last glyph, $0063");
  }
}

TEST(IndexRanges, ExpandsOverlapsOnceAndFormatsBackAsRuns) {
  const std::vector<int32_t> g = ExpandIndexRanges(ParseIndexRanges("9-12, 5, 10-14, 3"));
  EXPECT_EQ(g, (std::vector<int32_t>{3, 5, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(FormatIndexRanges(g, false), "3, 5, 9-14");
  EXPECT_EQ(FormatIndexRanges(g, true), "$0003, $0005, $0009-$000E");
  // What is written reads back to the same glyphs, in either notation.
  EXPECT_EQ(ExpandIndexRanges(ParseIndexRanges(FormatIndexRanges(g, true))), g);
  EXPECT_EQ(FormatIndexRanges({}, false), "");
}

TEST(IndexRanges, WholeFontRangeExpandsInOrder) {
  const std::vector<int32_t> g = ExpandIndexRanges(ParseIndexRanges("0-65534", 65535));
  ASSERT_EQ(g.size(), 65535u);
  EXPECT_EQ(g.front(), 0);
  EXPECT_EQ(g.back(), 65534);
}

}  // namespace
}  // namespace tsy
