// The Unicode names and blocks: small texts for the line rules, and the
// system's UnicodeData against Python's own copy of the names.
#include "unicode/unicodedata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace tsy {
namespace {

const char* const kData =
    "0000;<control>;Cc;0;BN;;;;;N;NULL;;;;\n"
    "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
    "0085;<control>;Cc;0;B;;;;;N;;;;;\n"            // no old name: stays "<control>"
    "4E00;<CJK Ideograph, First>;Lo;0;L;;;;;N;;;;;\n"
    "9FFF;<CJK Ideograph, Last>;Lo;0;L;;;;;N;;;;;\n"
    "AC00;<Hangul Syllable, First>;Lo;0;L;;;;;N;;;;;\n"
    "D7A3;<Hangul Syllable, Last>;Lo;0;L;;;;;N;;;;;\n"
    "D800;<Non Private Use High Surrogate, First>;Cs;0;L;;;;;N;;;;;\n"
    "DB7F;<Non Private Use High Surrogate, Last>;Cs;0;L;;;;;N;;;;;\n"
    "E000;<Private Use, First>;Co;0;L;;;;;N;;;;;\n"
    "F8FF;<Private Use, Last>;Co;0;L;;;;;N;;;;;\n"
    "17000;<Tangut Ideograph, First>;Lo;0;L;;;;;N;;;;;\n"
    "17005;<Tangut Ideograph, Last>;Lo;0;L;;;;;N;;;;;\n"
    "20000;<CJK Ideograph Extension B, First>;Lo;0;L;;;;;N;;;;;\n"  // First without its Last
    "XYZ;NOT A CODE;Lu\n"
    "110000;BEYOND UNICODE;Lu\n"
    ";NO CODE\n"
    "0042\n"
    "0041;LATIN CAPITAL LETTER A AGAIN;Lu\r\n";  // the last line of a code wins

TEST(UnicodeNames, LinesRangesAndGeneratedNames) {
  TUnicodeNames n;
  n.LoadFromText(kData);
  struct {
    uint32_t Code;
    const char* Name;
  } const cases[] = {
      {0x0000, "<control> [NULL]"},
      {0x0085, "<control>"},
      {0x0041, "LATIN CAPITAL LETTER A AGAIN"},
      {0x0042, ""},
      {0x4E00, "CJK UNIFIED IDEOGRAPH-4E00"},
      {0x4E01, "CJK UNIFIED IDEOGRAPH-4E01"},
      {0x9FFF, "CJK UNIFIED IDEOGRAPH-9FFF"},
      {0xA000, ""},
      {0xAC00, "HANGUL SYLLABLE GA"},
      {0xAC01, "HANGUL SYLLABLE GAG"},
      {0xB098, "HANGUL SYLLABLE NA"},
      {0xC544, "HANGUL SYLLABLE A"},  // the silent leading consonant has no letters
      {0xD7A3, "HANGUL SYLLABLE HIH"},
      {0xD800, ""},
      {0xE000, ""},
      {0x17003, "TANGUT IDEOGRAPH-17003"},
      {0x17006, ""},
      {0x20000, ""},
      {0x110000, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(n.NameOf(c.Code), c.Name) << std::hex << c.Code;
  EXPECT_EQ(n.Count(), 4u);  // the range lines are not names of their own
  EXPECT_EQ(n.RangeLabelOf(0xE123), "Private Use");
  ASSERT_EQ(n.Ranges().size(), 5u);
}

TEST(UnicodeNames, BlockListsOfferEveryRangeMemberButSurrogates) {
  TUnicodeNames n;
  n.LoadFromText(kData);
  EXPECT_EQ(n.CodesIn(0x4E00, 0x9FFF).size(), 20992u);
  EXPECT_EQ(n.CodesIn(0xAC00, 0xD7AF).size(), 11172u);
  EXPECT_TRUE(n.CodesIn(0xD800, 0xDBFF).empty());
  EXPECT_EQ(n.CodesIn(0xE000, 0xF8FF).size(), 6400u);
  const std::vector<uint32_t> latin = n.CodesIn(0, 0x7F);
  EXPECT_EQ(latin, (std::vector<uint32_t>{0x00, 0x41}));
  EXPECT_EQ(n.CodesIn(0x4E10, 0x4E12), (std::vector<uint32_t>{0x4E10, 0x4E11, 0x4E12}));
  EXPECT_TRUE(n.CodesIn(5, 4).empty());
}

TEST(UnicodeBlocks, LinesAndTheirFaults) {
  TUnicodeBlocks b;
  b.LoadFromText(
      "# Blocks-15.0.0.txt\n"
      "\n"
      "0000..007F; Basic Latin\n"
      "  0080..00FF ;  Latin-1 Supplement  \r\n"
      "10FF00..110000; Too Far\n"            // beyond U+10FFFF
      "0200..0100; Backwards\n"
      "0300..036F Combining Without Semicolon\n"
      "# 0400..04FF; Commented\n"
      "F0000..FFFFF; Supplementary Private Use Area-A\n");
  ASSERT_EQ(b.Count(), 3u);
  EXPECT_EQ(b.Items(0).Start, 0u);
  EXPECT_EQ(b.Items(0).Stop, 0x7Fu);
  EXPECT_EQ(b.Items(0).Name, "Basic Latin");
  EXPECT_EQ(b.Items(1).Start, 0x80u);
  EXPECT_EQ(b.Items(1).Name, "Latin-1 Supplement");
  EXPECT_EQ(b.Items(2).Stop, 0xFFFFFu);
}

TEST(UnicodeNames, MissingFilesLeaveEmptyLists) {
  TUnicodeNames n;
  EXPECT_FALSE(n.LoadFromFile("/nonexistent/UnicodeData.txt"));
  EXPECT_EQ(n.NameOf(0x41), "");
  TUnicodeBlocks b;
  EXPECT_FALSE(b.LoadFromFile("/nonexistent/Blocks.txt"));
  EXPECT_EQ(b.Count(), 0u);
}

// Python's unicodedata is its own copy of the database (it may be a version
// older than the system's files; names never change once given, so every
// name it knows must be ours too).
TEST(UnicodeNames, SystemDataEqualsPythonForEveryNamedCodePoint) {
  const std::string script =
      "/usr/bin/python3 -c 'import unicodedata,sys\n"
      "for c in range(0x110000):\n"
      "  n=unicodedata.name(chr(c),None)\n"
      "  if n: sys.stdout.write(\"%X;%s\\n\"%(c,n))\n' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(script.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  const TUnicodeNames& names = UnicodeNames();
  ASSERT_GT(names.Count(), 30000u) << "UnicodeData.txt of the unicode-data package is missing";
  char line[256];
  size_t compared = 0, mismatches = 0;
  while (fgets(line, sizeof line, pipe.get())) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    const size_t semi = s.find(';');
    const uint32_t code = uint32_t(std::stoul(s.substr(0, semi), nullptr, 16));
    const std::string expected = s.substr(semi + 1);
    ++compared;
    if (UnicodeNameOf(code) != expected && ++mismatches <= 10)
      ADD_FAILURE() << std::hex << code << ": " << UnicodeNameOf(code) << " instead of " << expected;
  }
  EXPECT_GT(compared, 130000u) << "python3 gave no names";
  EXPECT_EQ(mismatches, 0u);
}

TEST(UnicodeBlocks, SystemFileHasEveryBlock) {
  const TUnicodeBlocks& blocks = UnicodeBlocks();
  ASSERT_EQ(blocks.Count(), 327u);
  EXPECT_EQ(blocks.Items(0).Name, "Basic Latin");
  const TUnicodeBlock& last = blocks.Items(blocks.Count() - 1);
  EXPECT_EQ(last.Stop, 0x10FFFFu);
  size_t cjk = 0;
  for (size_t i = 0; i < blocks.Count(); ++i)
    if (blocks.Items(i).Name == "CJK Unified Ideographs")
      cjk = UnicodeNames().CodesIn(blocks.Items(i).Start, blocks.Items(i).Stop).size();
  EXPECT_EQ(cjk, 20992u);
}

}  // namespace
}  // namespace tsy
