// tsytool autoname: the naming wizard's result for a family and a style,
// recorded as the editor records it, then the editor's save.
#include <ctime>

#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"
#include "document/tableeditor.h"
#include "fontfile/primitives.h"
#include "naming/autonaming.h"
#include "naming/nametext.h"
#include "settings/registrysettings.h"

namespace tsytool {

namespace {

class TAutoNameEditor : public tsy::TFontTableEditor {
 public:
  TAutoNameEditor(std::u16string Family, std::string Style, bool UseFontRevision)
      : FFamily(std::move(Family)), FStyle(std::move(Style)), FUseFontRevision(UseFontRevision) {}
  bool AutomaticNaming(const tsy::TTrueTypeFontManager& Manager, tsy::TTableName& Working) override {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const int64_t now = tsy::DateTimeToLongDateTime(tsy::EncodeDateTime(
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec));
    tsy::AutoNameTable(Manager.Font(), Working, FFamily, FStyle, FUseFontRevision, now);
    return true;
  }

 private:
  std::u16string FFamily;
  std::string FStyle;
  bool FUseFontRevision;
};

}  // namespace

int RunAutoname(const std::vector<std::string>& Args) {
  std::vector<std::string> files;
  std::string family, style;
  bool haveFamily = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    if (a == "--family" || a == "--style") {
      if (i + 1 >= Args.size()) throw UsageError("autoname: " + a + " needs a value");
      (a == "--family" ? family : style) = Args[++i];
      haveFamily |= a == "--family";
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("autoname: unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2 || !haveFamily) throw UsageError("autoname needs IN, OUT and --family");
  if (!style.empty() && style != "Regular" && tsy::StyleCodeOfSubfamily(style) == 0)
    throw UsageError("autoname: --style takes Regular, Italic, Bold or Bold Italic");
  const std::u16string familyText = tsy::Utf8ToUtf16(family);
  if (familyText.find_first_not_of(u' ') == std::u16string::npos)
    throw UsageError("autoname: --family must not be empty");

  return LoadEditSave(files[0], files[1], [&](tsy::TTrueTypeFontManager& Document, tsy::TRegistrySettings& Settings) {
    TAutoNameEditor editor(familyText, style, Settings.AutoNamingUseFontRevision());
    Document.AutomaticNaming(editor);
  });
}

}  // namespace tsytool
