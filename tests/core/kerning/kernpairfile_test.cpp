// The kerning-pair text file: the lines the kerning dialog writes, the
// parser the automatic kerning wizard reads them with, and the round trip
// through tsytool on a real font.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/document/glyphcommands_support.h"
#include "document/openfont.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/post.h"
#include "kerning/gposkern.h"
#include "kerning/kernpairfile.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/fontbuilder.h"

namespace tsy {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> Text(const std::string& S) { return std::vector<uint8_t>(S.begin(), S.end()); }

std::unique_ptr<TTrueTypeFont> LoadFont(const std::string& File) {
  auto f = std::make_unique<TTrueTypeFont>();
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(*f, File, settings);
  return f;
}

TEST(KerningPairFile, LinesHaveTheFixedColumnsEscapesAndSkipUnmappedGlyphs) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  TTrueTypeFont& f = m.Font();
  // Glyph 9 is 'A', 1 is '1', 3 is U+00C4; add a backslash and a character
  // beyond Latin-1 so both escapes show.
  TCmapEncodingSubTable* unicode = f.Cmap()->FindSubTable(3, 1);
  unicode->AddMapping(7, '\\');
  unicode->AddMapping(6, 0x0416);
  TTableKern& kern = *f.Kern();
  kern.Clear();
  kern.AddPair({9, 1, -80});
  kern.AddPair({3, 7, 5});
  kern.AddPair({5, 6, -12345});  // glyph 5 has no character: left out
  kern.AddPair({7, 6, 0});
  const std::vector<std::string> withValues = KerningPairTextLines(f, kern, true);
  auto pad = [](std::string S) { return S + std::string(12 - S.size(), ' '); };
  // U+00C4 padded as one character, written as UTF-8.
  EXPECT_EQ(withValues, (std::vector<std::string>{
                            "\xC3\x84\\\\" + std::string(9, ' ') + "     5  g3 g7",
                            pad("\\\\\\0416") + "     0  g7 g6",
                            pad("A1") + "   -80  g9 g1",
                        }));
  const std::vector<std::string> plain = KerningPairTextLines(f, kern, false);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[2], "A1           g9 g1");
  EXPECT_EQ(plain[2].size(), 18u);

  // Read back: the same pairs in table order.
  const std::string dir = tsytest::MakeTempDir();
  const std::string file = dir + "/kern_pairs.txt";
  WriteKerningPairFile(file, withValues);
  const std::vector<uint8_t> bytes = tsytest::ReadFileBytes(file);
  const std::string whole(bytes.begin(), bytes.end());
  EXPECT_EQ(whole.substr(whole.size() - 2), "\r\n");
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 3);
  const std::vector<TImportedPair> back = ImportKerningPairs(f, bytes);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].Left, 3);
  EXPECT_EQ(back[0].Right, 7);
  EXPECT_EQ(back[1].Left, 7);
  EXPECT_EQ(back[1].Right, 6);
  EXPECT_EQ(back[2].Left, 9);
  EXPECT_EQ(back[2].Right, 1);
  std::filesystem::remove_all(dir);
}

// A character beyond U+FFFF (mapped in the UCS-4 subtable) is written as one
// escape and read back as that character, so its pairs survive the trip.
TEST(KerningPairFile, CharactersBeyondTheBmpRoundTrip) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  TTrueTypeFont& f = m.Font();
  TCmapEncodingSubTable* ucs4 = f.Cmap()->SubTables.Insert(3, 10);
  ucs4->Format = 12;
  ucs4->AddMapping(5, 0x1F600);
  ucs4->AddMapping(6, 0x1F601);
  TTableKern& kern = *f.Kern();
  kern.Clear();
  kern.AddPair({5, 9, -20});
  kern.AddPair({9, 6, 30});
  kern.AddPair({5, 6, 40});
  const std::vector<std::string> lines = KerningPairTextLines(f, kern, false);
  // In table order: (5, 6), (5, 9), (9, 6).
  EXPECT_EQ(lines, (std::vector<std::string>{"\\U01F600\\U01F601 g5 g6", "\\U01F600A    g5 g9",
                                             "A\\U01F601    g9 g6"}));
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  const std::vector<TImportedPair> back = ImportKerningPairs(f, Text(text));
  ASSERT_EQ(back.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].Left, kern.Pair(i).Left) << i;
    EXPECT_EQ(back[i].Right, kern.Pair(i).Right) << i;
  }
  // A file an older version wrote with surrogate halves still reads.
  const std::vector<TImportedPair> old = ImportKerningPairs(f, Text("\\D83D\\DE00A   g5 g9\r\n"));
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].Left, 5);
  EXPECT_EQ(old[0].Right, 9);
}

TEST(KerningPairFile, WithoutAUnicodeSubtableNothingIsWrittenOrImported) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  m.Font().Cmap()->SubTables.DeleteSubTable(3, 1);
  try {
    KerningPairTextLines(m.Font(), *m.Font().Kern(), true);
    FAIL() << "no exception";
  } catch (const FontException& e) {
    EXPECT_STREQ(e.what(), "Could not save the kerning pairs because no Microsoft Unicode mapping found.");
  }
  try {
    ImportKerningPairs(m.Font(), Text("AV\n"));
    FAIL() << "no exception";
  } catch (const FontException& e) {
    EXPECT_STREQ(e.what(), "Could not import kerning pairs. The Microsoft Unicode mapping platform is missing.");
  }
}

TEST(KerningPairFile, LineParser) {
  struct TCase {
    std::u32string Line;
    bool Valid;
    uint32_t Left, Right;
  };
  const TCase cases[] = {
      {U"AV", true, 'A', 'V'},
      {U"AV comment after a blank", true, 'A', 'V'},
      {U"\\0041\\0056 A V", true, 0x41, 0x56},
      {U"\\\\A", true, '\\', 'A'},
      {U"A\\416", true, 'A', 0x416},
      {U"\\zz V", false, 0, ' '},  // "zz" is no number (code 0), then a blank, then V in third place
      {U"\\zzzzV", true, 0, 'V'},
      {U"AVW", false, 0, 0},       // third character not a blank
      {U"A", false, 0, 0},
      {U"", false, 0, 0},
      {U"A\\", false, 0, 0},       // a backslash with nothing after it
      {U"\u00C4\u0416", true, 0xC4, 0x416},
      {U"\\U01F600A", true, 0x1F600, 'A'},          // one escape beyond U+FFFF
      {U"\\U10FFFF\\U01f601 x", true, 0x10FFFF, 0x1F601},
      {U"\\D83D\\DE00\\0041", true, 0x1F600, 'A'},   // halves from older files: one character
      {U"\\D83DA", true, 0xD83D, 'A'},                // a lone half stays what it was
      {U"\\U0041", true, 0, '1'},                     // not six digits: the old four-character rule
  };
  for (const TCase& c : cases) {
    const TPairCharacters p = ParseKerningPairLine(c.Line);
    EXPECT_EQ(p.Valid, c.Valid) << std::string(c.Line.begin(), c.Line.end());
    if (p.Valid && c.Valid) {
      EXPECT_EQ(p.Left, c.Left);
      EXPECT_EQ(p.Right, c.Right);
    }
  }
}

TEST(KerningPairFile, LinesLoseTheirCrAndDecodeAsUtf8OrLatin1) {
  // "ÄV" as UTF-8 with CR LF, as Latin-1 with LF, an overlong UTF-8 form
  // (Latin-1 then), and a last line without an end.
  const std::vector<uint8_t> bytes = {0xC3, 0x84, 'V', '\r', '\n', 0xC4, 'V', '\n', 0xC0, 0x81, '\r', '\n', 'x', 'y'};
  const std::vector<std::u32string> lines = KerningPairFileLines(bytes);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], U"\u00C4V");
  EXPECT_EQ(lines[1], U"\u00C4V");
  EXPECT_EQ(lines[2], U"\u00C0\u0081");
  EXPECT_EQ(lines[3], U"xy");
  // A pair twice (once escaped) is imported once; unmapped characters skip.
  auto map = [](uint32_t Code) -> int64_t { return Code == 'A' ? 4 : Code == 'V' ? 5 : -1; };
  const std::vector<TImportedPair> pairs = ImportKerningPairs(Text("AV\r\n\\0041\\0056 again\r\nAX\r\nVA\r\n"), map);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].Left, 4);
  EXPECT_EQ(pairs[1].Left, 5);
}

TEST(KerningPairFile, DejaVuExportByTsytoolHasALinePerMappedPairAndImportsBack) {
  std::unique_ptr<TTrueTypeFont> f = LoadFont(kDejaVu);
  const TTableKern& kern = *f->Kern();
  ASSERT_GT(kern.PairCount(), 1000u);
  const TCmapEncodingSubTable* unicode = f->Cmap()->FindSubTable(3, 1);
  size_t mapped = 0;
  for (size_t i = 0; i < kern.PairCount(); ++i)
    mapped += unicode->CharOf(kern.Pair(i).Left) >= 0 && unicode->CharOf(kern.Pair(i).Right) >= 0;
  const std::string dir = tsytest::MakeTempDir();
  const std::string out = dir + "/kern_DejaVuSans.txt";
  ASSERT_EQ(std::system((std::string(TSY_TOOL_PATH) + " kern " + kDejaVu + " --export " + out).c_str()), 0);
  const std::vector<uint8_t> bytes = tsytest::ReadFileBytes(out);
  EXPECT_EQ(size_t(std::count(bytes.begin(), bytes.end(), '\n')), mapped);
  const std::vector<TImportedPair> back = ImportKerningPairs(*f, bytes);
  ASSERT_EQ(back.size(), mapped);
  size_t at = 0;
  for (size_t i = 0; i < kern.PairCount(); ++i) {
    const TKerningPair& p = kern.Pair(i);
    if (unicode->CharOf(p.Left) < 0 || unicode->CharOf(p.Right) < 0) continue;
    ASSERT_EQ(back[at].Left, p.Left) << i;
    ASSERT_EQ(back[at].Right, p.Right) << i;
    ++at;
  }
  // Values: the A-V line carries the font's own value.
  const int av = kern.FindPair(uint16_t(unicode->GlyphOf('A')), uint16_t(unicode->GlyphOf('V')));
  ASSERT_GE(av, 0);
  const std::string withValues = dir + "/values.txt";
  ASSERT_EQ(std::system((std::string(TSY_TOOL_PATH) + " kern " + kDejaVu + " --export " + withValues + " --values")
                            .c_str()),
            0);
  const std::vector<uint8_t> v = tsytest::ReadFileBytes(withValues);
  char expected[64];
  std::snprintf(expected, sizeof expected, "AV           %5d  A V\r\n", int(kern.Pair(size_t(av)).Value));
  EXPECT_NE(std::string(v.begin(), v.end()).find(expected), std::string::npos) << expected;
  // Bad input: a missing font fails with status 1 and writes nothing.
  const std::string none = dir + "/none.txt";
  EXPECT_NE(std::system((std::string(TSY_TOOL_PATH) + " kern " + dir + "/missing.ttf --export " + none +
                         " 2>/dev/null").c_str()),
            0);
  EXPECT_FALSE(std::filesystem::exists(none));
  std::filesystem::remove_all(dir);
}

TEST(GposKernFeature, FoundOnlyInAFeatureListThatNamesIt) {
  std::unique_ptr<TTrueTypeFont> dejavu = LoadFont(kDejaVu);
  EXPECT_TRUE(HasGposKernFeature(*dejavu));
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  EXPECT_FALSE(HasGposKernFeature(m.Font()));
  auto gposWith = [](const char* Tag, uint16_t Count) {
    tsytest::Bytes b;
    tsytest::Put16(b, 1);       // 0: majorVersion
    tsytest::Put16(b, 0);       // 2: minorVersion
    tsytest::Put16(b, 0);       // 4: scriptListOffset
    tsytest::Put16(b, 10);      // 6: featureListOffset
    tsytest::Put16(b, 0);       // 8: lookupListOffset
    tsytest::Put16(b, Count);   // 10: featureCount
    tsytest::PutTag(b, "liga");  // 12: FeatureRecord[0]
    tsytest::Put16(b, 0);
    tsytest::PutTag(b, Tag);     // 18: FeatureRecord[1]
    tsytest::Put16(b, 0);
    return b;
  };
  struct TCase {
    const char* Tag;
    uint16_t Count;
    bool Found;
  };
  for (const TCase& c : {TCase{"kern", 2, true}, TCase{"mark", 2, false}, TCase{"kern", 1, false},
                         TCase{"kern", 900, true}, TCase{"mark", 900, false}}) {
    auto gpos = std::make_unique<TTableUnknown>("GPOS");
    const tsytest::Bytes b = gposWith(c.Tag, c.Count);
    gpos->Data.Write(b.data(), b.size());
    m.Font().RemoveTable("GPOS");
    m.Font().AddTable(std::move(gpos));
    EXPECT_EQ(HasGposKernFeature(m.Font()), c.Found) << c.Tag << " " << c.Count;
  }
}

}  // namespace
}  // namespace tsy
