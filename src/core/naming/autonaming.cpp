/*
 * Derives a font's core names from a family and a style and writes them into its name table.
 * Prepare reads Version, Date and the starting family and style from the font, creating a
 * Microsoft group and its English language when missing. DeriveNames builds the full name, unique
 * identifier, version string and PostScript name from FamilyName, SubfamilyName, Version and Date.
 * ApplyNames writes them into the core groups and every other Microsoft and Macintosh Roman
 * language. AutoNameTable runs these steps in that order, and ApplyDefaultTexts fills the optional
 * texts with their placeholders replaced.
 */
#include "naming/autonaming.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <tuple>

#include "fontfile/tables/head.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "naming/nametext.h"
#include "naming/subfamily.h"
#include "naming/versiontext.h"
#include "settings/registrysettings.h"

#ifndef TSY_PRODUCT_VERSION
// Used in the created-with description whenever the build does not define the product version.
#define TSY_PRODUCT_VERSION "5.0"
#endif

namespace tsy {

namespace {

// Where the core names go, in this order.
constexpr std::tuple<uint16_t, uint16_t, uint16_t> kCoreGroups[] = {{3, 1, 1033}, {3, 0, 1033}, {1, 0, 0}};

// Null when either the platform group or its language is absent; callers skip such groups rather
// than create them.
TNameLanguageList* Group(TTableName& Table, uint16_t Platform, uint16_t Encoding, uint16_t Language) {
  TNamePlatformList* p = Table.FindPlatform(Platform, Encoding);
  return p ? p->FindLanguage(Language) : nullptr;
}

// Every occurrence of Key, in any letter case, replaced by Value.
std::u16string ReplaceNoCase(const std::u16string& Text, const std::u16string& Key, const std::u16string& Value) {
  // Only ASCII letters are folded, so "<YEAR>" matches "<year>" but an accented letter must match
  // exactly.
  auto lower = [](char16_t c) { return c < 0x80 ? char16_t(std::tolower(int(c))) : c; };
  std::u16string out;
  size_t i = 0;
  while (i < Text.size()) {
    // A key that would run past the end of Text cannot match there.
    bool match = i + Key.size() <= Text.size();
    for (size_t k = 0; match && k < Key.size(); ++k) match = lower(Text[i + k]) == lower(Key[k]);
    // An empty Key would match at every position without advancing i, so it is treated as never
    // matching and the text is copied unchanged.
    if (match && !Key.empty()) {
      out += Value;
      i += Key.size();
    } else {
      out.push_back(Text[i++]);
    }
  }
  return out;
}

}  // namespace

// Case and spacing matter: "bold" gives 0, which AutoNameTable rejects as a style.
int StyleCodeOfSubfamily(const std::string& SubfamilyName) {
  if (SubfamilyName == "Bold Italic") return 3;
  if (SubfamilyName == "Bold") return 2;
  if (SubfamilyName == "Italic") return 1;
  return 0;
}

// Each text is kept even when its flag says it is not included; only ApplyDefaultTexts decides on
// the flag.
TDefaultNamingTexts TDefaultNamingTexts::FromSettings(TRegistrySettings& S) {
  TDefaultNamingTexts t;
  t.Copyright = {S.DefaultNamingCopyrightIncluded(), S.DefaultNamingCopyrightText()};
  t.Trademark = {S.DefaultNamingTrademarkIncluded(), S.DefaultNamingTrademarkText()};
  t.FontDesigner = {S.DefaultNamingFontDesignerIncluded(), S.DefaultNamingFontDesignerText()};
  t.FontDesignerLink = {S.DefaultNamingFontDesignerLinkIncluded(), S.DefaultNamingFontDesignerLinkText()};
  t.LicenseAgreement = {S.DefaultNamingLicenseAgreementIncluded(), S.DefaultNamingLicenseAgreementText()};
  t.LicenseAgreementLink = {S.DefaultNamingLicenseAgreementLinkIncluded(),
                            S.DefaultNamingLicenseAgreementLinkText()};
  return t;
}

std::string CreatedWithDescription() {
  return std::string("This font was created using the Tessary ") + TSY_PRODUCT_VERSION + " from tessary.org";
}

// Example: family "Acme", subfamily "Bold" and version "1.00" give the full name "Acme Bold", the
// identifier "Acme Bold:Version 1.00", a version string ending in ", initial release" and a
// PostScript name filtered from "Acme-Bold". With "Regular" or an empty subfamily, the family
// alone is used.
void TAutoNaming::DeriveNames() {
  const bool styled = !SubfamilyName.empty() && SubfamilyName != "Regular";
  FullName = styled ? FamilyName + " " + SubfamilyName : FamilyName;
  UniqueIdentifier = FullName + ":Version " + Version;
  VersionString = "Version " + Version + " " + EnglishDateText(Date);
  if (Version == "1.00") VersionString += ", initial release";
  // Filtered after decoding: escapes would otherwise leave their syntax in
  // the name. The result is ASCII, but a backslash must stay a backslash.
  const std::string ps = styled ? FamilyName + "-" + SubfamilyName : FamilyName;
  // The escaped text is decoded and filtered, and its UTF-8 result is escaped again for platform
  // 3.
  PostScriptName = UnicodeToEscaped(Utf8ToUtf16(PostScriptNameOf(EscapedToUnicode(ps, 3))), 3);
}

// Uses the shared style words instance.
void TAutoNaming::ApplyNames() { ApplyNames(TFontSubfamilyNames::Instance()); }

void TAutoNaming::ApplyNames(const TFontSubfamilyNames& Subfamilies) {
  for (size_t i = 0; i < NameTable.PlatformCount(); ++i) {
    TNamePlatformList& p = NameTable.Platform(i);
    // The Unicode, ISO and custom platforms lose all their languages, so only Microsoft and
    // Macintosh records carry names afterwards.
    if (p.PlatformID == 0 || p.PlatformID == 2 || p.PlatformID == 4) p.Languages.clear();
  }
  // Decoded once as Unicode; the Macintosh group stores Mac Roman codes of it.
  const std::u16string values[6] = {EscapedToUnicode(FamilyName, 3),       EscapedToUnicode(SubfamilyName, 3),
                                    EscapedToUnicode(UniqueIdentifier, 3), EscapedToUnicode(FullName, 3),
                                    EscapedToUnicode(VersionString, 3),    EscapedToUnicode(PostScriptName, 3)};
  // The typographic (16, 17) and WWS (21, 22) names carry the family and the
  // style as well; fontconfig and FreeType prefer them, so a record left
  // behind would keep the font findable by its old name only.
  const std::u16string english = values[1].empty() ? std::u16string(u"Regular") : values[1];
  // Core groups get every name, adding any that are missing; other languages only have records
  // they already hold overwritten. Text is stored in the group's platform encoding.
  auto writeGroup = [&](TNameLanguageList& g, uint16_t Platform, const std::u16string& Word, bool Core) {
    auto set = [&](uint16_t Id, const std::u16string& Text) {
      if (Core || g.FindName(Id)) g.SetName(Id, UnicodeToStored(Text, Platform));
    };
    // Other languages build the full name from the family and their own style word, and only when
    // the style is one of the three non-Regular ones. Core groups use the derived FullName.
    const std::u16string full = StyleCode() == 0 ? values[0] : values[0] + u" " + Word;
    set(1, values[0]);
    set(2, Word);
    set(3, values[2]);
    set(4, Core ? values[3] : full);
    set(5, values[4]);
    set(6, values[5]);
    // These checks keep core groups from gaining typographic or WWS records they lack, since set
    // alone would add them there.
    for (uint16_t id : {16, 21})
      if (g.FindName(id)) set(id, values[0]);
    for (uint16_t id : {17, 22})
      if (g.FindName(id)) set(id, Word);
  };
  // The core groups get the subfamily as given, not a localized word.
  for (auto [platform, encoding, language] : kCoreGroups)
    if (TNameLanguageList* g = Group(NameTable, platform, encoding, language))
      writeGroup(*g, platform, values[1], true);

  // Every other language of the Microsoft and Macintosh groups: its style
  // word from the style words file where that has one, the English style
  // otherwise, so that no language keeps the old family. Records the
  // language lacks are not added.
  const int style = StyleCode();
  for (size_t i = 0; i < NameTable.PlatformCount(); ++i) {
    TNamePlatformList& p = NameTable.Platform(i);
    if (p.PlatformID != 3 && p.PlatformID != 1) continue;
    for (auto& g : p.Languages) {
      // Core groups were written above and must not be overwritten with a localized style.
      bool core = false;
      for (auto [platform, encoding, language] : kCoreGroups)
        core |= p.PlatformID == platform && p.EncodingID == encoding && g->LanguageID == language;
      if (core) continue;
      // Version (ID 5) is not in this list, so it stays in these scripts.
      if (p.PlatformID == 1 && p.EncodingID != 0) {
        // Other Macintosh scripts: their records cannot be rewritten from
        // Unicode here, so the naming records go rather than keep the old name.
        for (uint16_t id : {1, 2, 3, 4, 6, 16, 17, 21, 22})
          if (g->FindName(id)) g->DeleteName(id);
        continue;
      }
      // The English word is the decoded subfamily, or "Regular" when that is empty. Macintosh
      // Roman languages always get it; Microsoft languages take the style words entry for their
      // language ID when its word for this style is not empty.
      std::u16string word = english;
      if (p.PlatformID == 3)
        if (const TFontSubfamily* entry = Subfamilies.Find(g->LanguageID))
          if (!entry->Words[size_t(style)].empty()) word = entry->Words[size_t(style)];
      writeGroup(*g, p.PlatformID, word, false);
    }
  }
}

void TAutoNaming::ApplyDefaultTexts(const TDefaultNamingTexts& Texts) {
  const std::u16string family = EscapedToUnicode(FamilyName, 3);
  // The year comes from Date, so it follows the font's modified date that Prepare set.
  const std::u16string year = Utf8ToUtf16(std::to_string(YearOf(Date)));
  // Name IDs 0, 7, 9, 12, 13 and 14 paired with the setting that fills each.
  const std::pair<uint16_t, const TDefaultNamingTexts::TText*> rows[] = {
      {0, &Texts.Copyright},     {7, &Texts.Trademark},         {9, &Texts.FontDesigner},
      {12, &Texts.FontDesignerLink}, {13, &Texts.LicenseAgreement}, {14, &Texts.LicenseAgreementLink}};
  const std::u16string description = Utf8ToUtf16(CreatedWithDescription());
  for (auto [platform, encoding, language] : kCoreGroups) {
    TNameLanguageList* g = Group(NameTable, platform, encoding, language);
    if (!g) continue;
    // An included text is written, creating the record; an excluded one deletes any existing
    // record.
    for (auto [id, text] : rows) {
      if (text->Included) {
        // The settings hold UTF-8: decoded here, so that "©" stays one character.
        std::u16string t = Utf8ToUtf16(text->Text);
        // IDs 12 and 14 are the two link rows; they skip the family replacement, but "<year>" is
        // replaced in every row.
        if (id != 12 && id != 14) t = ReplaceNoCase(t, u"<font family>", family);
        t = ReplaceNoCase(t, u"<year>", year);
        g->SetName(id, UnicodeToStored(t, platform));
      } else if (g->FindName(id)) {
        g->DeleteName(id);
      }
    }
    // ID 10 is written in each core group whatever the settings say.
    g->SetName(10, UnicodeToStored(description, platform));
  }
}

bool TAutoNaming::GetName(uint16_t PlatformID, uint16_t EncodingID, uint16_t NameID, uint16_t LanguageID,
                          std::u16string& Text) const {
  // False when the platform group is missing or has no such record for that language.
  const TNamePlatformList* p = NameTable.FindPlatform(PlatformID, EncodingID);
  return p && p->GetName(LanguageID, NameID, Text);
}

TAutoNaming::TStart TAutoNaming::Prepare(const TTrueTypeFont& Font, bool UseFontRevision, uint16_t SystemLanguage,
                                         int64_t Now) {
  const TTableHead* head = Font.Head();
  // Without a head table the revision falls back to "1.00".
  const std::string revision = head ? FontRevisionText(head->fontRevision) : std::string("1.00");
  Version = revision;
  if (!UseFontRevision) {
    std::u16string text;
    // The English version string of (3, 1) is tried before (3, 0). An unparsable string yields
    // empty, and the head revision is used instead.
    if (GetName(3, 1, 5, 1033, text) || GetName(3, 0, 5, 1033, text)) Version = ParseVersionString(Utf16ToUtf8(text));
    if (Version.empty()) Version = revision;
  }
  Date = head ? head->modified : Now;

  // Prefers the (3, 0) group, then (3, 1). When neither exists, one is added: encoding 0 when the
  // OS/2 family class's high byte is 12 (e.g. 0x0C05 / 256 = 12), otherwise 1.
  TNamePlatformList* group = NameTable.FindPlatform(3, 0);
  if (!group) group = NameTable.FindPlatform(3, 1);
  if (!group) {
    const TTableOS_2* os2 = Font.OS2();
    const bool symbolic = os2 && os2->sFamilyClass / 256 == 12;
    group = NameTable.AddPlatform(3, symbolic ? 0 : 1);
  }
  TStart start{"MyFont", "Regular"};
  // The family is taken from the user's language first, then English. If the English language
  // exists but neither has ID 1, "MyFont" remains; a missing English language is added and the
  // family stays "MyFont".
  if (group->FindLanguage(1033)) {
    std::u16string family;
    if (group->GetName(SystemLanguage, 1, family) || group->GetName(1033, 1, family))
      start.FamilyName = NameTextToEscaped(family, 3);
  } else {
    group->AddLanguage(1033);
  }
  if (const TTableOS_2* os2 = Font.OS2()) {
    // Bit 0 of fsSelection is italic and bit 5 (32) is bold. Without an OS/2 table the style stays
    // "Regular".
    const bool italic = os2->fsSelection & 1, bold = os2->fsSelection & 32;
    start.SubfamilyName = italic && bold ? "Bold Italic" : italic ? "Italic" : bold ? "Bold" : "Regular";
  }
  return start;
}

void AutoNameTable(const TTrueTypeFont& Font, TTableName& Working, const std::u16string& Family,
                   const std::string& Style, bool UseFontRevision, int64_t Now) {
  // An empty Style or "Regular" passes; anything else must be one of the three named styles.
  if (!Style.empty() && Style != "Regular" && StyleCodeOfSubfamily(Style) == 0)
    throw std::invalid_argument("the style must be Regular, Italic, Bold or Bold Italic");
  // Only U+0020 is trimmed. An empty family or one of spaces only gives npos and is rejected.
  const size_t b = Family.find_first_not_of(u' '), e = Family.find_last_not_of(u' ');
  if (b == std::u16string::npos) throw std::invalid_argument("the family name is empty");
  TAutoNaming naming(Working);
  const TAutoNaming::TStart start = naming.Prepare(Font, UseFontRevision, 1033, Now);
  // Example: u"  Acme  " gives b = 2 and e = 5, so "Acme" is cut to 31 code units and then
  // escaped.
  naming.FamilyName = UnicodeToEscaped(CutUtf16(Family.substr(b, e - b + 1), 31), 3);
  // An empty Style takes the font's own style from fsSelection.
  naming.SubfamilyName = Style.empty() ? start.SubfamilyName : Style;
  naming.DeriveNames();
  // The wizard stops here too: a font without a PostScript name is one that
  // FreeType and PostScript drivers cannot name at all.
  if (naming.PostScriptName.find_first_not_of(' ') == std::string::npos)
    throw std::invalid_argument(kEmptyPostScriptNameMessage);
  // Names are applied only after the PostScript check passes. A throw before this point can still
  // leave the group or language that Prepare added in Working.
  naming.ApplyNames();
}

}  // namespace tsy
