#include "fontsettings/settingslists.h"

#include <array>

namespace tsy {

const std::vector<std::string>& WeightItems() {
  static const std::vector<std::string> items = {
      "Thin", "Extra-light (Ultra-light)", "Light", "Normal (Regular)", "Medium", "Semi-bold (Demi-bold)", "Bold",
      "Extra-Bold (Ultra-bold)", "Black (Heavy)"};
  return items;
}

int WeightItemOf(int usWeightClass) {
  return usWeightClass % 100 == 0 && usWeightClass >= 100 && usWeightClass <= 900 ? usWeightClass / 100 - 1 : -1;
}
int WeightOfItem(int Item) { return (Item + 1) * 100; }

const std::vector<std::string>& WidthItems() {
  static const std::vector<std::string> items = {
      "Ultra-condensed", "Extra-condensed", "Condensed", "Semi-condensed", "Medium (normal)", "Semi-expanded",
      "Expanded", "Extra-expanded", "Ultra-expanded"};
  return items;
}

int WidthItemOf(int usWidthClass) { return usWidthClass >= 1 && usWidthClass <= 9 ? usWidthClass - 1 : -1; }
int WidthOfItem(int Item) { return Item + 1; }

const std::vector<std::string>& FamilyClassItems() {
  static const std::vector<std::string> items = {
      "No Classification", "OldStyle Serifs", "Transitional Serifs", "Modern Serifs", "Clarendon Serifs",
      "Slab Serifs", "(reserved for future use)", "Freedom Serifs", "Sans Serif", "Ornamentals", "Scripts",
      "(reserved for future use)", "Symbolic", "Reserved", "Reserved"};
  return items;
}

const std::vector<std::string>& FamilySubclassItems(int Class) {
  static const std::vector<std::string> none;
  static const std::array<std::vector<std::string>, 15> lists = {{
      {},
      {"No Classification", "IBM Rounded Legibility", "Garalde", "Venetian", "Modified Venetian", "Dutch Modern",
       "Dutch Traditional", "Contemporary", "Calligraphic", "Miscellaneous"},
      {"No Classification", "Direct Line", "Script", "Miscellaneous"},
      {"No Classification", "Italian", "Script", "Miscellaneous"},
      {"No Classification", "Clarendon", "Modern", "Traditional", "Newspaper", "Stub Serif", "Monotone",
       "Typewriter", "Miscellaneous"},
      {"No Classification", "Monotone", "Humanist", "Geometric", "Swiss", "Typewriter", "Miscellaneous"},
      {},
      {"No Classification", "Modern", "Miscellaneous"},
      {"No Classification", "IBM Neo-grotesque Gothic", "Humanist", "Low-x Round Geometric",
       "High-x Round Geometric", "Neo-grotesque Gothic", "Modified Neo-grotesque Gothic",
       "(reserved for future use)", "(reserved for future use)", "Typwriter Gothic", "Matrix", "Miscellaneous"},
      {"No Classification", "Engraver", "Black Letter", "Decorative", "Three Dimensional", "Miscellaneous"},
      {"No Classification", "Unical", "Brush Joined", "Formal Joined", "Monotone Joined", "Calligraphic",
       "Brush Unjoined", "Formal Unjoined", "Monotone Unjoined", "Miscellaneous"},
      {},
      {"No Classification", "(reserved for future use)", "(reserved for future use)", "Mixed Serif",
       "(reserved for future use)", "(reserved for future use)", "Oldstyle Serif", "Neo-grotesque Sans Serif",
       "Miscellaneous"},
      {},
      {},
  }};
  return Class >= 0 && Class < int(lists.size()) ? lists[size_t(Class)] : none;
}

TFamilyClassItems FamilyClassItemsOf(int16_t sFamilyClass) {
  const int cls = uint16_t(sFamilyClass) >> 8, sub = uint16_t(sFamilyClass) & 0xFF;
  TFamilyClassItems r;
  if (cls >= int(FamilyClassItems().size())) return r;
  r.Class = cls;
  const std::vector<std::string>& subs = FamilySubclassItems(cls);
  if (subs.empty()) {
    if (sub == 0) r.Subclass = -1;
    else r.Class = -1;  // a subclass the class does not have: the byte pair is not named
    return r;
  }
  // The last item is "Miscellaneous", subclass 15; the items before it are
  // the subclasses 0 upwards.
  if (sub == 15)
    r.Subclass = int(subs.size()) - 1;
  else if (sub < int(subs.size()) - 1)
    r.Subclass = sub;
  else
    r.Class = -1;
  return r;
}

int16_t FamilyClassOfItems(int ClassItem, int SubclassItem) {
  if (ClassItem < 0) return 0;
  const std::vector<std::string>& subs = FamilySubclassItems(ClassItem);
  int sub = 0;
  if (!subs.empty() && SubclassItem >= 0)
    sub = subs.size() > 1 && SubclassItem == int(subs.size()) - 1 ? 15 : SubclassItem;
  return int16_t(ClassItem * 256 + sub);
}

const std::vector<TDirectionHint>& DirectionHints() {
  static const std::vector<TDirectionHint> hints = {
      {0, "Fully mixed directional glyphs"},
      {1, "Only strong left to right"},
      {2, "Strong left to right, contains neutrals"},
      {-1, "Only strong right to left"},
      {-2, "Strong right to left, contains neutrals"}};
  return hints;
}

int DirectionItemOf(int16_t fontDirectionHint) {
  for (size_t i = 0; i < DirectionHints().size(); ++i)
    if (DirectionHints()[i].Value == fontDirectionHint) return int(i);
  return -1;
}

const std::vector<std::string>& PanoseDigitCaptions() {
  static const std::vector<std::string> captions = {"&Family kind", "&Serif Style", "&Weight", "&Proportion",
                                                    "C&ontrast",    "S&troke Variation", "&Arm Style",
                                                    "&Letterform",  "&Midline",     "&X-height"};
  return captions;
}

// PANOSE 1.0, Latin Text: the values of each digit after "Any" and "No Fit".
const std::vector<std::string>& PanoseDigitNames(int Digit) {
  static const std::array<std::vector<std::string>, 10> names = {{
      {"Any", "No Fit", "Latin Text", "Latin Hand Written", "Latin Decorative", "Latin Symbol"},
      {"Any", "No Fit", "Cove", "Obtuse Cove", "Square Cove", "Obtuse Square Cove", "Square", "Thin", "Oval",
       "Exaggerated", "Triangle", "Normal Sans", "Obtuse Sans", "Perpendicular Sans", "Flared", "Rounded"},
      {"Any", "No Fit", "Very Light", "Light", "Thin", "Book", "Medium", "Demi", "Bold", "Heavy", "Black",
       "Extra Black"},
      {"Any", "No Fit", "Old Style", "Modern", "Even Width", "Extended", "Condensed", "Very Extended",
       "Very Condensed", "Monospaced"},
      {"Any", "No Fit", "None", "Very Low", "Low", "Medium Low", "Medium", "Medium High", "High", "Very High"},
      {"Any", "No Fit", "No Variation", "Gradual/Diagonal", "Gradual/Transitional", "Gradual/Vertical",
       "Gradual/Horizontal", "Rapid/Vertical", "Rapid/Horizontal", "Instant/Vertical", "Instant/Horizontal"},
      {"Any", "No Fit", "Straight Arms/Horizontal", "Straight Arms/Wedge", "Straight Arms/Vertical",
       "Straight Arms/Single Serif", "Straight Arms/Double Serif", "Non-Straight/Horizontal",
       "Non-Straight/Wedge", "Non-Straight/Vertical", "Non-Straight/Single Serif", "Non-Straight/Double Serif"},
      {"Any", "No Fit", "Normal/Contact", "Normal/Weighted", "Normal/Boxed", "Normal/Flattened", "Normal/Rounded",
       "Normal/Off Center", "Normal/Square", "Oblique/Contact", "Oblique/Weighted", "Oblique/Boxed",
       "Oblique/Flattened", "Oblique/Rounded", "Oblique/Off Center", "Oblique/Square"},
      {"Any", "No Fit", "Standard/Trimmed", "Standard/Pointed", "Standard/Serifed", "High/Trimmed", "High/Pointed",
       "High/Serifed", "Constant/Trimmed", "Constant/Pointed", "Constant/Serifed", "Low/Trimmed", "Low/Pointed",
       "Low/Serifed"},
      {"Any", "No Fit", "Constant/Small", "Constant/Standard", "Constant/Large", "Ducking/Small",
       "Ducking/Standard", "Ducking/Large"},
  }};
  static const std::vector<std::string> none;
  return Digit >= 0 && Digit < 10 ? names[size_t(Digit)] : none;
}

const std::vector<std::string>& FontHeaderFlagCaptions() {
  static const std::vector<std::string> lines = {
      "Baseline for font at y=0", "Left side bearing at x=0", "Instructions may depend on point size",
      "Force ppem to integer values for all internal scaler math", "Instructions may alter advance width",
      "Apple specific field 5", "Reserved", "Apple specific field 7", "Apple specific field 8",
      "Apple specific field 9", "Apple specific field 10", "Font data is 'lossless'", "Font converted",
      "Font optimised for ClearType", "Reserved", "Reserved"};
  return lines;
}

const std::vector<std::string>& EmbeddingRightCaptions() {
  static const std::vector<std::string> lines = {
      "Reserved", "Restricted License embedding", "Preview & Print embedding", "Editable embedding",
      "Reserved", "Reserved", "Reserved", "Reserved", "No subsetting", "Bitmap embedding only",
      "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved"};
  return lines;
}

const std::vector<std::string>& CodePageRangeCaptions() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> l = {"Latin 1 (1252)", "Latin 2: Eastern Europe (1250)", "Cyrillic (1251)",
                                  "Greek (1253)", "Turkish (1254)", "Hebrew (1255)", "Arabic (1256)",
                                  "Windows Baltic (1257)", "Vietnamese (1258)"};
    l.insert(l.end(), 7, "Reserved for Alternate ANSI");
    for (const char* s : {"Thai (874)", "JIS/Japan (932)", "Chinese: Simplified chars--PRC and Singapore (936)",
                          "Korean Wansung (949)", "Chinese: Traditional chars--Taiwan and Hong Kong (950)",
                          "Korean Johab (1361)"})
      l.push_back(s);
    l.insert(l.end(), 7, "Reserved for Alternate ANSI & OEM");
    for (const char* s : {"Macintosh Character Set (US Roman)", "OEM Character Set", "Symbol Character Set"})
      l.push_back(s);
    l.insert(l.end(), 16, "Reserved for OEM");
    for (const char* s :
         {"IBM Greek (869)", "MS-DOS Russian (866)", "MS-DOS Nordic (865)", "Arabic (864)",
          "MS-DOS Canadian French (863)", "Hebrew (862)", "MS-DOS Icelandic (861)", "MS-DOS Portuguese (860)",
          "IBM Turkish (857)", "IBM Cyrillic; primarily Russian (855)", "Latin 2 (852)", "MS-DOS Baltic (775)",
          "Greek; former 437 G (737)", "Arabic; ASMO 708 (708)", "WE/Latin 1 (850)", "US (437)"})
      l.push_back(s);
    return l;
  }();
  return lines;
}

}  // namespace tsy
