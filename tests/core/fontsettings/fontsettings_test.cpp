// The font settings without widgets: code page lists and the code page
// calculation (against the words stored in real fonts), the Unicode ranges
// and the average width against fontTools, and the named values.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "fontsettings/bitstring.h"
#include "fontsettings/codepages.h"
#include "fontsettings/settingslists.h"
#include "fontsettings/unicoderangenames.h"
#include "fontsettings/vendors.h"

namespace tsy {
namespace {

const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const kFreeSerif = "/usr/share/fonts/truetype/freefont/FreeSerif.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char* const kLohit = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
const char* const kScheherazade = "/usr/share/fonts/truetype/scheherazade/Scheherazade-Regular.ttf";

// ---------------------------------------------------------------------------
// Code page lists

TEST(CodePageList, ParsesCountedCharactersAndRefusesBrokenLists) {
  struct TCase {
    const char* Name;
    const char* Text;
    std::optional<std::vector<uint32_t>> Chars;
  };
  const TCase cases[] = {
      {"comments and controls are not counted",
       "# Test page\n# Index;Unicode\n0000;0000\n001F;001F\n0041;0041\n0042;0042\n", std::vector<uint32_t>{0x41, 0x42}},
      {"the counted spans end at 7E, start at A0, skip surrogates and private use",
       "007E;007E\n007F;007F\n009F;009F\n00A0;00A0\nD7FF;D7FF\nD800;D800\nF8FF;F8FF\nF900;F900\n0001;10FFFF\n"
       "0002;110000\n",
       std::vector<uint32_t>{0x7E, 0xA0, 0xD7FF, 0xF900, 0x10FFFF}},
      {"lines without a first field are skipped; CR LF and lower case are read",
       ";0041\n  ;0042\n\r\n0080;20ac\r\n", std::vector<uint32_t>{0x20AC}},
      {"duplicates count once", "0041;0041\n0061;0041\n", std::vector<uint32_t>{0x41}},
      {"a line without a second field breaks the list", "0041;0041\n0042\n", std::nullopt},
      {"a second field that is not hexadecimal breaks the list", "0041;0041\n0042;00G2\n", std::nullopt},
      {"a list with nothing counted supports nothing", "# only\n0000;0000\n0001;E000\n", std::nullopt},
      {"an empty list supports nothing", "", std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(ParseCodePageList(c.Text), c.Chars) << c.Name;
}

// Two small lists stand for the real ones: what decides is the rule, not the
// contents of the files.
TEST(CodePageRanges, EveryCountedCharacterMappedAndTheSymbolAndJohabRules) {
  const std::map<std::string, std::string> files = {
      {"MSWC1252.dat", "0041;0041\n0080;20AC\n"},  // word 1 bit 0
      {"MSWC437.dat", "0041;0041\n00B0;2591\n"},   // word 2 bit 31
      {"MSWC1250.dat", "0041;0041\n00A5;0104\n"},  // word 1 bit 1, never covered below
      {"MSWC1251.dat", "0041;zz\n"},               // unreadable: unsupported
  };
  auto loader = [&](const std::string& Name) -> std::optional<std::string> {
    auto it = files.find(Name);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  TCmapMappingTable cmap;
  cmap.AddMapping(3, 1, 0x41, 1);
  cmap.AddMapping(3, 1, 0x20AC, 0);  // mapped to glyph 0 still counts as mapped
  cmap.AddMapping(3, 1, 0x2591, 3);
  EXPECT_EQ(CalcCodePageRanges(cmap, 0xFFFFFFFFu, loader), (TCodePageRanges{1u << 0, 1u << 31}));

  // A missing mapping loses the code page.
  TCmapMappingTable partial;
  partial.AddMapping(3, 1, 0x41, 1);
  partial.AddMapping(3, 1, 0x2591, 3);
  EXPECT_EQ(CalcCodePageRanges(partial, 0, loader), (TCodePageRanges{0, 1u << 31}));

  // Symbol fonts: bit 31 alone, and only for a symbol code on a real glyph.
  TCmapMappingTable symbol;
  symbol.AddMapping(3, 0, 0xF041, 5);
  EXPECT_EQ(CalcCodePageRanges(symbol, 0xFFFFFFFFu, loader), (TCodePageRanges{1u << 31, 0}));
  TCmapMappingTable notdefSymbol;
  notdefSymbol.AddMapping(3, 0, 0xF041, 0);
  notdefSymbol.AddMapping(3, 0, 0x0041, 3);
  EXPECT_EQ(CalcCodePageRanges(notdefSymbol, 0, loader), (TCodePageRanges{}));

  // Johab keeps what it had only in a font of more than 17000 mappings.
  TCmapMappingTable large;
  for (uint32_t c = 0x4E00; c < 0x4E00 + 17001; ++c) large.AddMapping(3, 1, c, 1);
  EXPECT_EQ(CalcCodePageRanges(large, 1u << 21 | 1u << 5, loader).Range1, 1u << 21);
  EXPECT_EQ(CalcCodePageRanges(large, 0, loader).Range1, 0u);
  EXPECT_EQ(CalcCodePageRanges(cmap, 1u << 21, loader).Range1 & 1u << 21, 0u);
}

TEST(CodePageLists, GeneratedFilesHoldTheCodePages) {
  ASSERT_EQ(CodePageLists().size(), 33u);
  // One well-known character per page, single-byte and lead/trail byte.
  struct TCase {
    const char* File;
    const char* Line;
  } cases[] = {
      {"MSWC1252.dat", "0080;20AC"}, {"MSWC1250.dat", "00A5;0104"}, {"MSWC1251.dat", "00C0;0410"},
      {"MSWC874.dat", "00A1;0E01"},  {"MSWC437.dat", "00B0;2591"},  {"MSWC866.dat", "0080;0410"},
      {"MSWC708.dat", "00C7;0627"},  {"MCROMAN.dat", "0080;00C4"},  {"OEM.dat", "0080;00C7"},
      {"MSWC932.dat", "82A0;3042"},  {"MSWC932.dat", "00B1;FF71"},  {"MSWC936.dat", "B0A1;554A"},
      {"MSWC949.dat", "B0A1;AC00"},  {"MSWC950.dat", "A440;4E00"},  {"MSWC1361.dat", "8861;AC00"},
  };
  for (const TCase& c : cases) {
    const std::optional<std::string> text = ReadCodePageResource(c.File);
    ASSERT_TRUE(text) << c.File << " is missing from " << "the resources";
    EXPECT_EQ(text->rfind("# ", 0), 0u) << c.File;
    EXPECT_NE(text->find("\n# Index;Unicode\n"), std::string::npos) << c.File;
    EXPECT_NE(text->find(std::string("\n") + c.Line + "\n"), std::string::npos) << c.File << " lacks " << c.Line;
    EXPECT_TRUE(ParseCodePageList(*text)) << c.File;
  }
  for (const TCodePageList& list : CodePageLists()) EXPECT_TRUE(ReadCodePageResource(list.FileName)) << list.FileName;
  // The East Asian pages are the large ones.
  EXPECT_GT(ParseCodePageList(*ReadCodePageResource("MSWC936.dat"))->size(), 20000u);
  EXPECT_GT(ParseCodePageList(*ReadCodePageResource("MSWC949.dat"))->size(), 17000u);
}

uint32_t StoredCodePage(const TTableOS_2& OS2, int Word) {
  return Word == 1 ? OS2.ulCodePageRange1() : OS2.ulCodePageRange2();
}

// The words these fonts carry were made by their makers' own tools; the
// lists reproduce them exactly.
TEST(CodePageRanges, ReproduceTheWordsStoredInRealFonts) {
  struct TCase {
    const char* File;
    uint32_t Range1, Range2;
  } cases[] = {
      {kLiberationSans, 0x600001BF, 0xDFF70000},
      {kFreeSerif, 0x600101FF, 0xFFFF0000},
  };
  for (const TCase& c : cases) {
    TTrueTypeFont font;
    font.LoadFromFile(c.File);
    const auto* os2 = dynamic_cast<const TTableOS_2*>(font.FindTable("OS/2"));
    ASSERT_TRUE(os2);
    ASSERT_EQ(StoredCodePage(*os2, 1), c.Range1) << c.File << ": the stored words changed";
    ASSERT_EQ(StoredCodePage(*os2, 2), c.Range2) << c.File;
    const TCodePageRanges r = CalcCodePageRanges(font.Cmap()->SubTables, os2->ulCodePageRange1());
    EXPECT_EQ(r.Range1, c.Range1) << c.File << std::hex << " got " << r.Range1;
    EXPECT_EQ(r.Range2, c.Range2) << c.File << std::hex << " got " << r.Range2;
  }
}

// ---------------------------------------------------------------------------
// Unicode ranges and the average width against fontTools

struct TFontToolsValues {
  uint32_t Range[3] = {};
  int Average = 0, Version = 0;
  long long WidthSum = 0, WidthCount = 0;  // of the non-zero advance widths
};

// fontTools' own recalculation, on a copy it reads itself.
std::map<std::string, TFontToolsValues> FontToolsValues(const std::vector<std::string>& Files) {
  std::string script =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "for f in sys.argv[1:]:\n"
      "    t = TTFont(f)\n"
      "    o = t['OS/2']\n"
      "    o.recalcUnicodeRanges(t)\n"
      "    o.recalcAvgCharWidth(t)\n"
      "    w = [a for a, _ in t['hmtx'].metrics.values() if a > 0]\n"
      "    print(f, o.ulUnicodeRange1, o.ulUnicodeRange2, o.ulUnicodeRange3, o.xAvgCharWidth, o.version,"
      " sum(w), len(w))\n";
  std::string cmd = "/usr/bin/python3 -c \"" + script + "\"";
  for (const std::string& f : Files) cmd += " '" + f + "'";
  std::map<std::string, TFontToolsValues> values;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return values;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream in(line);
    std::string file;
    TFontToolsValues v;
    in >> file >> v.Range[0] >> v.Range[1] >> v.Range[2] >> v.Average >> v.Version >> v.WidthSum >> v.WidthCount;
    if (in) values[file] = v;
  }
  pclose(p);
  return values;
}

TEST(UnicodeRanges, AgreeWithFontToolsWhereTheDefinitionsAgree) {
  const std::vector<std::string> files = {kLiberationSans, kFreeSerif, kDejaVu, kDroid, kLohit, kScheherazade};
  const std::map<std::string, TFontToolsValues> reference = FontToolsValues(files);
  ASSERT_EQ(reference.size(), files.size()) << "fontTools did not read every font";
  // Bits (0..95) whose blocks are the same in both definitions; the others
  // differ by design (added blocks, controls, glyph 0).
  const int agreeing[] = {2,  3,  7,  10, 11, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 28, 30, 32, 33, 34,
                          35, 36, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 54, 55, 56, 60, 62, 63, 64,
                          66, 67, 68, 69, 70, 71, 72, 73, 74, 76, 77, 78, 79, 81, 82, 84};
  int setSomewhere = 0;
  for (const std::string& f : files) {
    TTrueTypeFont font;
    font.LoadFromFile(f);
    const TCmapMappingTable& cmap = font.Cmap()->SubTables;
    const uint32_t ours[3] = {TTableOS_2::UnicodeRange1(cmap, 3), TTableOS_2::UnicodeRange2(cmap, 3),
                              TTableOS_2::UnicodeRange3(cmap, 3)};
    const TFontToolsValues& theirs = reference.at(f);
    for (int bit : agreeing) {
      const bool a = ours[bit / 32] >> (bit % 32) & 1u, b = theirs.Range[bit / 32] >> (bit % 32) & 1u;
      EXPECT_EQ(a, b) << f << " bit " << bit;
      setSomewhere += a;
    }
  }
  EXPECT_GT(setSomewhere, 40) << "the fonts exercise the bits";
}

TEST(AverageCharWidth, AgreesWithFontToolsForVersionThreeAndLater) {
  // fontTools recalculates the width the way OS/2 version 3 defines it, the
  // mean of the non-zero widths, but rounds where the editor truncates: the
  // two agree on the widths and differ only in that last step.
  const std::vector<std::string> files = {kLiberationSans, kFreeSerif, kDejaVu, kDroid, kLohit, kScheherazade};
  const std::map<std::string, TFontToolsValues> reference = FontToolsValues(files);
  ASSERT_EQ(reference.size(), files.size());
  for (const std::string& f : files) {
    TTrueTypeFont font;
    font.LoadFromFile(f);
    const TFontToolsValues& theirs = reference.at(f);
    ASSERT_GT(theirs.WidthCount, 0) << f;
    EXPECT_EQ(theirs.Average, (2 * theirs.WidthSum + theirs.WidthCount) / (2 * theirs.WidthCount)) << f;
    for (int version : {3, 4, 5}) EXPECT_EQ(font.CalcAverageCharWidth(version), theirs.WidthSum / theirs.WidthCount) << f;
  }
}

// ---------------------------------------------------------------------------
// Named values

TEST(BitString, OneCharacterPerBitBitZeroFirst) {
  EXPECT_EQ(BitString(0x8001u, 16), "X--------------X");
  EXPECT_EQ(BitString(0x0000000Bu), "XX-X----------------------------");
  EXPECT_EQ(BitString(0xFFFFFFFFu), std::string(32, 'X'));
  for (uint32_t w : {0u, 1u, 0x80000000u, 0x600001BFu}) EXPECT_EQ(ParseBitString(BitString(w)), w);
  EXPECT_EQ(ParseBitString("X-x"), std::nullopt);
  EXPECT_EQ(ParseBitString(""), std::nullopt);
  EXPECT_EQ(ParseBitString(std::string(33, '-')), std::nullopt);
}

TEST(SettingsLists, WeightWidthAndDirectionNameOnlyTheirOwnValues) {
  ASSERT_EQ(WeightItems().size(), 9u);
  ASSERT_EQ(WidthItems().size(), 9u);
  struct TCase {
    int Value, Weight, Width;
  } cases[] = {{0, -1, -1}, {1, -1, 0}, {5, -1, 4}, {9, -1, 8}, {10, -1, -1}, {100, 0, -1},
               {400, 3, -1}, {450, -1, -1}, {900, 8, -1}, {1000, -1, -1}};
  for (const TCase& c : cases) {
    EXPECT_EQ(WeightItemOf(c.Value), c.Weight) << c.Value;
    EXPECT_EQ(WidthItemOf(c.Value), c.Width) << c.Value;
  }
  for (int item = 0; item < 9; ++item) {
    EXPECT_EQ(WeightItemOf(WeightOfItem(item)), item);
    EXPECT_EQ(WidthItemOf(WidthOfItem(item)), item);
  }
  EXPECT_EQ(WeightItems()[size_t(WeightItemOf(700))], "Bold");
  EXPECT_EQ(DirectionItemOf(2), 2);
  EXPECT_EQ(DirectionItemOf(-2), 4);
  EXPECT_EQ(DirectionItemOf(3), -1);
}

TEST(SettingsLists, FamilyClassItemsRoundTripAndUnnamedPairsAreSaidSo) {
  struct TCase {
    int16_t Value;
    int Class, Subclass;
  } cases[] = {
      {0x0000, 0, -1},   // no classification, no subclass list
      {0x080F, 8, 11},   // sans serif, miscellaneous: the last item
      {0x0805, 8, 5},    {0x0102, 1, 2},   {0x0A0F, 10, 9},
      {0x000F, -1, -1},  // a subclass for a class that has none
      {0x080B, -1, -1},  // a subclass beyond the list
      {0x0F00, -1, -1},  // a class beyond the list
      {int16_t(0xFF00), -1, -1},
  };
  for (const TCase& c : cases) {
    const TFamilyClassItems items = FamilyClassItemsOf(c.Value);
    EXPECT_EQ(items.Class, c.Class) << std::hex << c.Value;
    if (c.Class >= 0) {
      EXPECT_EQ(items.Subclass, c.Subclass) << std::hex << c.Value;
      EXPECT_EQ(FamilyClassOfItems(items.Class, items.Subclass), c.Value) << std::hex << c.Value;
    }
  }
  // A class chosen anew starts at its first subclass.
  EXPECT_EQ(FamilyClassOfItems(5, 0), 0x0500);
  EXPECT_EQ(FamilyClassOfItems(12, -1), 0x0C00);
  EXPECT_EQ(FamilySubclassItems(8)[11], "Miscellaneous");
  EXPECT_TRUE(FamilySubclassItems(6).empty());
}

TEST(SettingsLists, BitDialogLinesAndRangeNamesByVersion) {
  EXPECT_EQ(FontHeaderFlagCaptions().size(), 16u);
  EXPECT_EQ(EmbeddingRightCaptions().size(), 16u);
  ASSERT_EQ(CodePageRangeCaptions().size(), 64u);
  EXPECT_EQ(CodePageRangeCaptions()[17], "JIS/Japan (932)");
  EXPECT_EQ(CodePageRangeCaptions()[31], "Symbol Character Set");
  EXPECT_EQ(CodePageRangeCaptions()[32], "Reserved for OEM");
  EXPECT_EQ(CodePageRangeCaptions()[29], "Macintosh Character Set (US Roman)");
  EXPECT_EQ(CodePageRangeCaptions()[63], "US (437)");
  // The lists of each code page file stand where the dialog names them.
  for (const TCodePageList& list : CodePageLists()) {
    if (list.Word == 0) continue;
    const std::string& caption = CodePageRangeCaptions()[size_t((list.Word - 1) * 32 + list.Bit)];
    const std::string number = std::string(list.FileName).substr(4, std::string(list.FileName).find('.') - 4);
    if (list.FileName[0] == 'M' && list.FileName[1] == 'S')
      EXPECT_NE(caption.find("(" + number + ")"), std::string::npos) << list.FileName << " -> " << caption;
  }
  struct TCase {
    int Version;
    size_t Named;
    size_t Bit;
    const char* Name;
  } cases[] = {{0, 0, 0, "Reserved for Unicode SubRanges"},
               {1, 68, 12, "Hebrew Extended (A and B blocks combined)"},
               {2, 79, 57, "Surrogates - implies that there is at least one codepoint beyond the Basic Multilingual "
                           "Plane that is supported by this font."},
               {3, 87, 53, "Reserved for Unicode SubRanges"},
               {4, 123, 53, "Phags-pa"},
               {5, 123, 122, "Domino Tiles and Mahjong Tiles"}};
  for (const TCase& c : cases) {
    EXPECT_EQ(UnicodeRangeNames(c.Version).size(), c.Named) << c.Version;
    const std::vector<std::string> lines = UnicodeRangeCaptions(c.Version);
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[c.Bit], c.Name) << c.Version;
  }
  for (int digit = 0; digit < 10; ++digit) {
    EXPECT_EQ(PanoseDigitNames(digit)[0], "Any");
    EXPECT_EQ(PanoseDigitNames(digit)[1], "No Fit");
  }
  EXPECT_EQ(PanoseDigitNames(2)[8], "Bold");
  EXPECT_EQ(PanoseDigitNames(3)[9], "Monospaced");
}

TEST(Vendors, LookupIgnoresCaseAndFillsWithBlanks) {
  const std::vector<TFontVendor>& all = FontVendors();
  ASSERT_FALSE(all.empty());
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(std::string(all[i - 1].ID), std::string(all[i].ID));
  for (const TFontVendor& v : all) EXPECT_EQ(std::string(v.ID).size(), 4u) << v.ID;
  ASSERT_TRUE(FindFontVendor("adbe"));
  EXPECT_STREQ(FindFontVendor("adbe")->Name, "Adobe");
  ASSERT_TRUE(FindFontVendor("ms"));
  EXPECT_STREQ(FindFontVendor("ms")->ID, "MS  ");
  EXPECT_STREQ(FindFontVendor("pfedit")->ID, "PfEd") << "the first four characters decide";
  EXPECT_EQ(FindFontVendor("ZZZZ"), nullptr);
  EXPECT_EQ(FindFontVendor(""), nullptr);
  EXPECT_EQ(VendorIDOf("ab"), "ab  ");
  EXPECT_EQ(VendorIDOf("abcdef"), "abcd");
  EXPECT_TRUE(IsValidVendorText("B&H "));
  EXPECT_TRUE(IsValidVendorText(""));
  EXPECT_FALSE(IsValidVendorText("abcde"));
  EXPECT_FALSE(IsValidVendorText("ab\x01"));
  EXPECT_FALSE(IsValidVendorText("\xc3\xa9"));
}

}  // namespace
}  // namespace tsy
