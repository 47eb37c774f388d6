#include "fontsettings/vendors.h"

#include <algorithm>
#include <cctype>

namespace tsy {

const std::vector<TFontVendor>& FontVendors() {
  static const std::vector<TFontVendor> vendors = [] {
    std::vector<TFontVendor> v = {
        {"1ASC", "Ascender Corporation"},
        {"ABAT", "Arabeyes.org (KACST fonts)"},
        {"ADBE", "Adobe"},
        {"AGFA", "Agfa Monotype Corporation"},
        {"ALTS", "Altsys / Macromedia"},
        {"APPL", "Apple"},
        {"ARPH", "Arphic Technology Co."},
        {"B&H ", "Bigelow & Holmes"},
        {"BERT", "Berthold"},
        {"BITS", "Bitstream"},
        {"C&C ", "Carter & Cone"},
        {"CANO", "Canon"},
        {"CASL", "H.W. Caslon & Company"},
        {"COOL", "Cool Fonts"},
        {"CTDL", "China Type Design Ltd."},
        {"DAMA", "Dalton Maag Limited"},
        {"Deja", "DejaVu fonts"},
        {"DS  ", "Dainippon Screen Mfg. Co., Inc."},
        {"DSCI", "Design Science Inc."},
        {"DTC ", "Digital Typeface Corp."},
        {"DYNA", "DynaLab"},
        {"EFF ", "Electronic Font Foundry"},
        {"ELSE", "Elseware"},
        {"EPSN", "Epson"},
        {"FBI ", "The Font Bureau, Inc."},
        {"FJ  ", "Fujitsu"},
        {"FSI ", "FSI Fonts und Software GmbH"},
        {"FTFT", "FontFont"},
        {"FWRE", "Fontware Limited"},
        {"GALA", "Galapagos Design Group, Inc."},
        {"GNU ", "GNU FreeFont"},
        {"GOOG", "Google"},
        {"GPI ", "Gamma Productions, Inc."},
        {"HOUS", "House Industries"},
        {"HP  ", "Hewlett-Packard"},
        {"HY  ", "HanYang System"},
        {"IBM ", "IBM"},
        {"IDF ", "International Digital Fonts"},
        {"IMPR", "Impress"},
        {"ITC ", "International Typeface Corporation"},
        {"JPTT", "Jeremy Tankard Typography Ltd"},
        {"KATF", "Kingsley/ATF"},
        {"LANS", "Lanston Type Co., Ltd."},
        {"LARA", "Larabiefonts"},
        {"LETR", "Letraset"},
        {"LING", "Linguist's Software"},
        {"LINO", "Linotype GmbH"},
        {"LP  ", "LetterPerfect Fonts"},
        {"MACR", "Macromedia"},
        {"MONO", "Monotype Typography"},
        {"MS  ", "Microsoft Corporation"},
        {"MT  ", "Monotype Typography"},
        {"NB  ", "No Bodoni Typography"},
        {"NDTC", "Neufville Digital"},
        {"NEC ", "NEC Corporation"},
        {"P22 ", "P22 Inc."},
        {"PARA", "ParaType Inc."},
        {"PF  ", "Phil's Fonts, Inc."},
        {"PfEd", "FontForge (PfaEdit)"},
        {"PRFS", "Production First Software"},
        {"PYRS", "PYRS Fontlab Ltd."},
        {"QMSI", "QMS/Imagen"},
        {"RICO", "Ricoh"},
        {"robo", "Buro Petr van Blokland"},
        {"SAND", "Sandoll Communication"},
        {"SFI ", "Software Friends"},
        {"SIL ", "SIL International"},
        {"SOHO", "Soft Horizons"},
        {"STON", "Sumner Stone"},
        {"SUNW", "Sun Microsystems"},
        {"SWFT", "Swfte International"},
        {"TF  ", "Treacyfaces / Headliners"},
        {"TILD", "Tilde, SIA"},
        {"TPTC", "Test Pilot Collective"},
        {"TR  ", "Type Revivals"},
        {"TTG ", "Twardoch Typography"},
        {"URW ", "URW++"},
        {"UT  ", "Unitype Inc."},
        {"Y&Y ", "Y&Y, Inc."},
        {"ZSFT", "ZSoft"},
    };
    std::sort(v.begin(), v.end(), [](const TFontVendor& A, const TFontVendor& B) {
      return std::string_view(A.ID) < std::string_view(B.ID);
    });
    return v;
  }();
  return vendors;
}

std::string VendorIDOf(std::string_view Text) {
  std::string id(Text.substr(0, 4));
  id.resize(4, ' ');
  return id;
}

const TFontVendor* FindFontVendor(std::string_view Text) {
  const std::string id = VendorIDOf(Text);
  for (const TFontVendor& v : FontVendors()) {
    bool same = true;
    for (size_t i = 0; i < 4 && same; ++i)
      same = std::toupper(static_cast<unsigned char>(v.ID[i])) == std::toupper(static_cast<unsigned char>(id[i]));
    if (same) return &v;
  }
  return nullptr;
}

bool IsValidVendorText(std::string_view Text) {
  if (Text.size() > 4) return false;
  return std::all_of(Text.begin(), Text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace tsy
