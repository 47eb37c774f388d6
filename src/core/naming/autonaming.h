#pragma once
// Automatic naming: the core naming entries (family, subfamily, unique
// identifier, full name, version string, PostScript name) derived from a
// family name and a style and written consistently into the Microsoft and
// Macintosh names of every language, with the style localized for the
// languages of "subfamily.dat". The inputs and derived fields are escaped text of the
// Microsoft platform (NameTextToEscaped, platform 3), as the wizard shows them.
#include <cstdint>
#include <string>

namespace tsy {

class TFontSubfamilyNames;
class TRegistrySettings;
class TTableName;
class TTrueTypeFont;

// 0 for any other text, 1 "Italic", 2 "Bold", 3 "Bold Italic" (exact).
int StyleCodeOfSubfamily(const std::string& SubfamilyName);

// The optional texts a new font gets (UTF-8, with the placeholders
// "<font family>" and "<year>"); an empty optional means "not included".
struct TDefaultNamingTexts {
  struct TText {
    bool Included = false;
    std::string Text;
  };
  TText Copyright, Trademark, FontDesigner, FontDesignerLink, LicenseAgreement, LicenseAgreementLink;
  static TDefaultNamingTexts FromSettings(TRegistrySettings& Settings);
};

// The text of name ID 10 of a new font.
std::string CreatedWithDescription();

class TAutoNaming {
public:
  explicit TAutoNaming(TTableName& NameTable) : NameTable(NameTable) {}

  TTableName& NameTable;
  std::string FamilyName, SubfamilyName;
  std::string UniqueIdentifier, FullName, VersionString, PostScriptName;
  std::string Version = "1.00";
  int64_t Date = 0;  // seconds since 1904-01-01

  void DeriveNames();
  // Removes the names of platforms 0, 2 and 4 and writes the six names into
  // (3,1,1033), (3,0,1033) and (1,0,0) where those groups exist, with the
  // typographic and WWS family and style (16, 17, 21, 22) where present.
  // Every other Microsoft and Macintosh Roman language that has naming
  // records gets the new family with its style word (the English style when
  // the style words have none for it); other Macintosh scripts lose them.
  void ApplyNames(const TFontSubfamilyNames& Subfamilies);
  void ApplyNames();
  void ApplyDefaultTexts(const TDefaultNamingTexts& Texts);
  int StyleCode() const { return StyleCodeOfSubfamily(SubfamilyName); }
  bool GetName(uint16_t PlatformID, uint16_t EncodingID, uint16_t NameID, uint16_t LanguageID,
               std::u16string& Text) const;

  // The wizard's start on the font whose name table is being edited (a
  // working copy): Version and Date from the font, the Microsoft group and
  // its English language created when missing, and the initial family name
  // (escaped) and style. SystemLanguage is the Windows language identifier of
  // the user's language; Now stands in for a missing head table's date.
  struct TStart {
    std::string FamilyName;
    std::string SubfamilyName;
  };
  TStart Prepare(const TTrueTypeFont& Font, bool UseFontRevision, uint16_t SystemLanguage, int64_t Now);
};

// The wizard's steps without its pages: prepare on Working, take Family
// (Unicode, trimmed and cut to 31 code units) and Style (the font's own when
// empty), derive and apply. Throws std::invalid_argument for an empty family,
// a style other than the four, or a family that leaves no PostScript name
// (with the wizard's message, kEmptyPostScriptNameMessage).
inline constexpr const char* kEmptyPostScriptNameMessage = "The postscript field has to be filled.";
void AutoNameTable(const TTrueTypeFont& Font, TTableName& Working, const std::u16string& Family,
                   const std::string& Style, bool UseFontRevision, int64_t Now);

}  // namespace tsy
