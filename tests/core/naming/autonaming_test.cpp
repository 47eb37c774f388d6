// Automatic naming: derived names, where they are written, localized styles,
// the default texts, the wizard's start and the style words file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "fontfile/primitives.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "naming/autonaming.h"
#include "naming/nametext.h"
#include "naming/subfamily.h"
#include "naming/versiontext.h"

using namespace tsy;

namespace {

// Converts a calendar day at 12:00 into the LongDateTime count that TAutoNaming::Date holds and
// that EnglishDateText reads back.
int64_t Date(int Y, int M, int D) { return DateTimeToLongDateTime(EncodeDateTime(Y, M, D, 12, 0, 0)); }

// Returns the stored record text, or the marker "<absent>" when either the platform list or the
// record is missing, so tests can check a missing record with the same EXPECT_EQ they use for a
// present one.
std::u16string Get(const TTableName& T, uint16_t P, uint16_t E, uint16_t L, uint16_t Id) {
  std::u16string s;
  const TNamePlatformList* p = T.FindPlatform(P, E);
  if (!p || !p->GetName(L, Id, s)) return u"<absent>";
  return s;
}

// The header gives the language ID in hex ("0407" is 0x0407, the 1031 used below), then four words
// in the order regular, italic, bold, bold italic; passing an empty line for a word leaves that
// slot empty.
TFontSubfamilyNames German(const char* Words = "Standard\nKursiv\nFett\nFett Kursiv\n") {
  TFontSubfamilyNames n;
  n.LoadFromText(std::string("0407; German\n") + Words);
  return n;
}

}  // namespace

// Each case traces family, style and version into the four derived names: a style of "Regular" or
// "" drops out of the full name, and only the 1.00 cases get ", initial release" after the date.
TEST(AutoNaming, DerivesTheCoreNames) {
  struct TCase {
    const char *Family, *Style, *Version;
    const char *Full, *Unique, *VersionString, *PostScript;
  } cases[] = {
      {"My Sans", "Bold Italic", "1.00", "My Sans Bold Italic", "My Sans Bold Italic:Version 1.00",
       "Version 1.00 March 5, 2004, initial release", "MySans-BoldItalic"},
      {"My Sans", "Regular", "1.50", "My Sans", "My Sans:Version 1.50", "Version 1.50 March 5, 2004", "MySans"},
      {"My Sans", "", "1.005", "My Sans", "My Sans:Version 1.005", "Version 1.005 March 5, 2004", "MySans"},
      // Escapes are decoded before the filter: no escape syntax in the name.
      {"\\0141\xF3" "d\\017A Sans", "Bold", "1.00", "\\0141\xF3" "d\\017A Sans Bold",
       "\\0141\xF3" "d\\017A Sans Bold:Version 1.00", "Version 1.00 March 5, 2004, initial release", "dSans-Bold"},
      // A backslash is a PostScript character; it stays one in the escaped form.
      {"A\\\\B", "Regular", "2.0", "A\\\\B", "A\\\\B:Version 2.0", "Version 2.0 March 5, 2004", "A\\\\B"},
  };
  TTableName table;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Family);
    TAutoNaming n(table);
    n.FamilyName = c.Family;
    n.SubfamilyName = c.Style;
    n.Version = c.Version;
    n.Date = Date(2004, 3, 5);
    // PostScript names lose blanks and every character the filter rejects, and the style is joined
    // with a hyphen: "My Sans" plus "Bold Italic" gives "MySans-BoldItalic".
    n.DeriveNames();
    EXPECT_EQ(n.FullName, c.Full);
    EXPECT_EQ(n.UniqueIdentifier, c.Unique);
    EXPECT_EQ(n.VersionString, c.VersionString);
    EXPECT_EQ(n.PostScriptName, c.PostScript);
  }
}

TEST(AutoNaming, VersionHelpersIgnoreTheLocale) {
  // fontRevision 16.16: 1.005 and 1.5 and 2.
  EXPECT_EQ(FontRevisionText(65864), "1.005");
  // 0x8000/65536 is 0.5, shown with two decimals; 65864 is 1 + 328/65536, about 1.005, so a third
  // decimal is kept only when it is not zero.
  EXPECT_EQ(FontRevisionText(0x00018000), "1.50");
  EXPECT_EQ(FontRevisionText(0x00020000), "2.00");
  // 6554/65536 is 0.100006, which rounds to "10.10".
  EXPECT_EQ(FontRevisionText(0x000A0000 + 6554), "10.10");
  struct {
    const char *Text, *Version;
  } parses[] = {{"Version 2.1b", "2.1"}, {"version 3", "3"}, {"Release 4.0", ""},
                {"Version 1.2.3", "1.2"}, {"VERSION: 007.50;hotconv", "007.50"}, {"Version ", ""}};
  // The word "version" matches in any case and may be followed by a colon; the number stops at a
  // letter or a second dot, keeps leading zeros, and is empty when the word or the digits are
  // missing.
  for (auto p : parses) EXPECT_EQ(ParseVersionString(p.Text), p.Version) << p.Text;
  EXPECT_EQ(EnglishDateText(Date(2026, 12, 1)), "December 1, 2026");
}

TEST(AutoNaming, WritesTheCoreGroupsOnlyAndClearsUnicodePlatforms) {
  TTableName t;
  t.Names.SetName(3, 1, u"Old", 1, 1033);
  t.Names.SetName(1, 0, u"Old", 1, 0);
  t.Names.SetName(0, 3, u"Old", 1, 0);
  t.Names.SetName(3, 1, u"Alt", 1, 1031);
  t.Names.SetName(3, 1, u"Keep", 7, 1033);
  TAutoNaming n(t);
  // Decoded once as Unicode: ‚Œuvre €™‘ maps to Mac codes, Ł has none.
  n.FamilyName = "\\0152uvre \\20AC\\2122\\0141";
  n.SubfamilyName = "Regular";
  n.Date = Date(2004, 3, 5);
  n.DeriveNames();
  // An empty style-word table means no localized style words, so only the English core names are
  // derived.
  n.ApplyNames(TFontSubfamilyNames());
  EXPECT_EQ(Get(t, 3, 1, 1033, 1), u"\u0152uvre \u20AC\u2122\u0141");
  // Record 6 is the PostScript name: Œ, €, ™, Ł and the blank are all filtered out, leaving
  // "uvre".
  EXPECT_EQ(Get(t, 3, 1, 1033, 6), u"uvre");
  // Record 7 is not a core group and keeps its text.
  EXPECT_EQ(Get(t, 3, 1, 1033, 7), u"Keep");
  // The Macintosh record holds Mac Roman codes widened to char16_t; Ł has no code and becomes '?'.
  EXPECT_EQ(Get(t, 1, 0, 0, 1), u"\u00CEuvre \u00DB\u00AA?");
  EXPECT_EQ(StoredToUnicode(Get(t, 1, 0, 0, 1), 1), u"\u0152uvre \u20AC\u2122?");
  // No style words for German: the family still changes in every language.
  EXPECT_EQ(Get(t, 3, 1, 1031, 1), u"\u0152uvre \u20AC\u2122\u0141");
  // The Unicode platform list stays but is emptied of records.
  EXPECT_EQ(t.FindPlatform(0, 3)->Count(), 0u);
  // ApplyNames does not create a Symbol encoding list.
  EXPECT_EQ(t.FindPlatform(3, 0), nullptr);
}

TEST(AutoNaming, LocalizesExistingStyleRecordsOnly) {
  struct TCase {
    const char* Style;
    const char16_t *Sub, *Full;
  } cases[] = {{"Bold", u"Fett", u"My Sans Fett"}, {"Regular", u"Standard", u"My Sans"},
               {"Bold Italic", u"Fett Kursiv", u"My Sans Fett Kursiv"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style);
    TTableName t;
    t.Names.SetName(3, 1, u"x", 1, 1033);
    t.Names.SetName(3, 1, u"Meine", 2, 1031);
    t.Names.SetName(3, 1, u"Meine Normal", 4, 1031);
    t.Names.SetName(3, 1, u"Lizenz", 13, 1031);
    t.Names.SetName(3, 0, u"Nur", 2, 1031);  // encoding 0 is localized too
    t.Names.SetName(3, 1, u"Gras?", 1, 1036);  // French: no record 2 or 4
    TAutoNaming n(t);
    n.FamilyName = "My Sans";
    n.SubfamilyName = c.Style;
    n.DeriveNames();
    // Only German has words here, so only the 1031 records receive translated styles.
    n.ApplyNames(German());
    EXPECT_EQ(Get(t, 3, 1, 1031, 2), c.Sub);
    // Regular drops out of the localized full name just as it does from the English one.
    EXPECT_EQ(Get(t, 3, 1, 1031, 4), c.Full);
    EXPECT_EQ(Get(t, 3, 1, 1031, 13), u"Lizenz");
    // Encoding 0 records of the same language receive the word as well.
    EXPECT_EQ(Get(t, 3, 0, 1031, 2), c.Sub);
    // Records missing in a localized language are not created.
    EXPECT_EQ(Get(t, 3, 0, 1031, 4), u"<absent>");
    EXPECT_EQ(Get(t, 3, 1, 1036, 2), u"<absent>");
  }
  // An empty word gives the English style rather than keep the old one.
  TTableName t;
  t.Names.SetName(3, 1, u"Meine", 2, 1031);
  TAutoNaming n(t);
  n.FamilyName = "My Sans";
  n.SubfamilyName = "Bold";
  n.DeriveNames();
  // The third word, bold, is empty.
  n.ApplyNames(German("Standard\nKursiv\n\nFett Kursiv\n"));
  EXPECT_EQ(Get(t, 3, 1, 1031, 2), u"Bold");
}

// fontconfig and FreeType read the typographic names first and list every
// language's family: none of them may keep the old family or style.
TEST(AutoNaming, RewritesTypographicNamesAndEveryLanguage) {
  TTableName t;
  for (auto [p, e, l] : {std::tuple<uint16_t, uint16_t, uint16_t>{3, 1, 1033}, {1, 0, 0}}) {
    t.Names.SetName(p, e, u"DejaVu Sans", 1, l);
    t.Names.SetName(p, e, u"Book", 2, l);
    t.Names.SetName(p, e, u"DejaVu Sans", 16, l);
    t.Names.SetName(p, e, u"Book", 17, l);
  }
  t.Names.SetName(3, 1, u"DejaVu Sans", 21, 1033);
  t.Names.SetName(3, 1, u"Book", 22, 1033);
  t.Names.SetName(3, 1, u"Tu\u010Dn\u00E1 kurz\u00EDva", 2, 1051);  // Slovak: no style words
  t.Names.SetName(3, 1, u"FreeSerif Tu\u010Dn\u00E1 kurz\u00EDva", 4, 1051);
  t.Names.SetName(3, 1, u"FreeSerif", 16, 1051);
  t.Names.SetName(3, 1, u"FreeSerif", 1, 1031);
  t.Names.SetName(3, 1, u"Fett-Kursiv", 2, 1031);
  t.Names.SetName(3, 1, u"Fett-Kursiv", 17, 1031);
  t.Names.SetName(1, 0, u"FreeSerif", 1, 2);           // Macintosh German, Roman script
  t.Names.SetName(1, 1, u"FreeSerif", 1, 11);          // Macintosh Japanese script
  t.Names.SetName(1, 1, u"Copyright", 0, 11);
  TAutoNaming n(t);
  n.FamilyName = "My Sans";
  n.SubfamilyName = "Bold Italic";
  n.DeriveNames();
  n.ApplyNames(German());
  for (auto [p, e, l] : {std::tuple<uint16_t, uint16_t, uint16_t>{3, 1, 1033}, {1, 0, 0}}) {
    SCOPED_TRACE(p);
    // Typographic family and style, records 16 and 17, are rewritten on both the Windows English
    // and the Mac Roman lists.
    EXPECT_EQ(Get(t, p, e, l, 16), u"My Sans");
    EXPECT_EQ(Get(t, p, e, l, 17), u"Bold Italic");
  }
  EXPECT_EQ(Get(t, 3, 1, 1033, 21), u"My Sans");
  EXPECT_EQ(Get(t, 3, 1, 1033, 22), u"Bold Italic");
  // Slovak has no style words, so its style and full name take the English text.
  EXPECT_EQ(Get(t, 3, 1, 1051, 2), u"Bold Italic");
  EXPECT_EQ(Get(t, 3, 1, 1051, 4), u"My Sans Bold Italic");
  EXPECT_EQ(Get(t, 3, 1, 1051, 16), u"My Sans");
  EXPECT_EQ(Get(t, 3, 1, 1051, 1), u"<absent>");  // not added where missing
  EXPECT_EQ(Get(t, 3, 1, 1031, 1), u"My Sans");
  // Both record 2 and record 17 in German take the word from the table, with a blank in place of
  // the old hyphen.
  EXPECT_EQ(Get(t, 3, 1, 1031, 2), u"Fett Kursiv");
  EXPECT_EQ(Get(t, 3, 1, 1031, 17), u"Fett Kursiv");
  EXPECT_EQ(Get(t, 1, 0, 2, 1), u"My Sans");
  EXPECT_EQ(Get(t, 1, 1, 11, 1), u"<absent>");
  EXPECT_EQ(Get(t, 1, 1, 11, 0), u"Copyright");
}

TEST(AutoNaming, RefusesAFamilyThatLeavesNoPostScriptName) {
  TTrueTypeFont font;
  TTableName t;
  t.Names.SetName(3, 1, u"Old", 1, 1033);
  try {
    // Every U+0166 is filtered out of the PostScript name and Regular adds no style, so that name
    // would be empty and the call throws.
    AutoNameTable(font, t, u"\u0166\u0166\u0166", "Regular", true, 0);
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The postscript field has to be filled.");
  }
  // The refused call leaves the table as it was.
  EXPECT_EQ(Get(t, 3, 1, 1033, 1), u"Old");
  // With a style the name still has one: accepted.
  AutoNameTable(font, t, u"\u0166\u0166\u0166", "Bold", true, 0);
  // The hyphen stays even though the family part is empty.
  EXPECT_EQ(Get(t, 3, 1, 1033, 6), u"-Bold");
}

TEST(AutoNaming, DefaultTextsAreDecodedFromUtf8AndFilled) {
  TTableName t;
  t.Names.SetName(3, 1, u"x", 9, 1033);
  t.Names.SetName(1, 0, u"x", 9, 0);
  TAutoNaming n(t);
  n.FamilyName = "My \\0141";
  n.Date = Date(2026, 6, 1);
  TDefaultNamingTexts texts;
  // The text arrives as UTF-8 (the © bytes); <YEAR> and <FONT family> are placeholders, <Your
  // Company> is left as written.
  texts.Copyright = {true, "Typeface \xC2\xA9 <Your Company>. <YEAR>. <FONT family>"};
  texts.FontDesignerLink = {true, "http://x/<year>/<font family>"};
  n.ApplyDefaultTexts(texts);
  EXPECT_EQ(Get(t, 3, 1, 1033, 0), u"Typeface \u00A9 <Your Company>. 2026. My \u0141");
  // Mac Roman: © is 0xA9, Ł has no code.
  EXPECT_EQ(Get(t, 1, 0, 0, 0), u"Typeface \u00A9 <Your Company>. 2026. My ?");
  // <year> in lowercase is still replaced, but <font family> in lowercase is not.
  EXPECT_EQ(Get(t, 3, 1, 1033, 12), u"http://x/2026/<font family>");
  // Texts not marked as included delete their record on every platform.
  EXPECT_EQ(Get(t, 3, 1, 1033, 9), u"<absent>");  // not included: deleted
  EXPECT_EQ(Get(t, 1, 0, 0, 9), u"<absent>");
  EXPECT_EQ(Get(t, 3, 1, 1033, 7), u"<absent>");
  // Record 10 is filled with a built-in description even though the texts leave it unset.
  EXPECT_EQ(Get(t, 3, 1, 1033, 10).rfind(u"This font was created using the Tessary ", 0), 0u);
}

TEST(AutoNaming, PreparesTheWizardFromTheFont) {
  TTrueTypeFont font;
  font.EnsureOS2Table();
  // No head table: version 1.00 and the date given as now.
  {
    TTableName t;
    TAutoNaming n(t);
    // Family class 12 in the high byte marks the font symbolic; fsSelection 33 sets the italic bit
    // (1) and the bold bit (32).
    font.OS2()->sFamilyClass = 12 * 256;
    font.OS2()->fsSelection = 33;
    // Without a head table the last argument becomes the date and the version falls back to 1.00,
    // while an empty name table yields the family "MyFont".
    const TAutoNaming::TStart s = n.Prepare(font, true, 1033, 12345);
    EXPECT_EQ(n.Version, "1.00");
    EXPECT_EQ(n.Date, 12345);
    EXPECT_EQ(s.FamilyName, "MyFont");
    EXPECT_EQ(s.SubfamilyName, "Bold Italic");
    // A symbolic font gets a Symbol encoding list with a record for the requested language.
    ASSERT_NE(t.FindPlatform(3, 0), nullptr);  // symbolic: the Symbol encoding
    EXPECT_NE(t.FindPlatform(3, 0)->FindLanguage(1033), nullptr);
  }
  font.AddTable(std::make_unique<TTableHead>());
  font.Head()->fontRevision = 65864;
  font.Head()->modified = 777;
  font.OS2()->fsSelection = 1;
  TTableName t;
  t.Names.SetName(3, 1, u"Version 2.1b", 5, 1033);
  t.Names.SetName(3, 1, u"\u0141 Sans", 1, 1033);
  t.Names.SetName(3, 1, u"Deutsch", 1, 1031);
  TAutoNaming n(t);
  // The family comes from the record in the requested language, 1031.
  TAutoNaming::TStart s = n.Prepare(font, true, 1031, 0);
  EXPECT_EQ(n.Version, "1.005");
  EXPECT_EQ(n.Date, 777);
  EXPECT_EQ(s.FamilyName, "Deutsch");
  EXPECT_EQ(s.SubfamilyName, "Italic");
  // With the flag false the version is parsed from name record 5 instead of head; 1049 has no
  // records, so the English family is used, with Ł written back as an escape.
  s = n.Prepare(font, false, 1049, 0);
  EXPECT_EQ(n.Version, "2.1");
  EXPECT_EQ(s.FamilyName, "\\0141 Sans");
}

// Comment lines and blank lines are skipped; a repeated language, an ID above 0xFFFF or a non-hex
// ID discards its whole block; a block cut short is kept with its missing words left empty, and
// escapes in the words are decoded.
TEST(FontSubfamilyNames, ReadsBlocksAndSkipsDamagedOnes) {
  TFontSubfamilyNames n;
  n.LoadFromText(
      "; comment\r\n"
      "\r\n"
      "0407; German\r\nStandard\r\nKursiv\r\nFett\r\nFett Kursiv\r\n"
      "0407; a second German block is ignored\nA\nB\nC\nD\n"
      "12345; too large\nA\nB\nC\nD\n"
      "zz; not a number\nA\nB\nC\nD\n"
      "0419\n\\041E\\0431\\044B\\0447\\043D\\044B\\0439\nK\n");  // cut short
  ASSERT_EQ(n.Items().size(), 2u);
  EXPECT_EQ(n.Items()[0].Words[2], u"Fett");
  EXPECT_EQ(n.Items()[1].LanguageID, 0x0419);
  EXPECT_EQ(n.Items()[1].Words[0], u"\u041E\u0431\u044B\u0447\u043D\u044B\u0439");
  EXPECT_EQ(n.Items()[1].Words[3], u"");
  // Loading a file that does not exist leaves the table empty, dropping the blocks read before.
  n.LoadFromFile("/nonexistent/subfamily.dat");
  EXPECT_TRUE(n.Items().empty());
}

// The shipped table must give every language four non-empty words with no escape left undecoded.
TEST(FontSubfamilyNames, TheProgramsFileHasFourWordsForEveryLanguage) {
  const TFontSubfamilyNames& n = TFontSubfamilyNames::Instance();
  ASSERT_FALSE(n.Items().empty());
  for (const TFontSubfamily& s : n.Items())
    for (const std::u16string& w : s.Words) {
      EXPECT_FALSE(w.empty()) << s.LanguageID;
      EXPECT_EQ(w.find(u'\\'), std::u16string::npos) << s.LanguageID;
    }
  ASSERT_NE(n.Find(0x0407), nullptr);
  EXPECT_EQ(n.Find(0x0407)->Words[2], u"Fett");
}
