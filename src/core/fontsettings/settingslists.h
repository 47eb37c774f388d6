#pragma once
// The named values of the font settings: weight and width presets, the
// family classes with their subclasses, the direction hints, the PANOSE
// digits and the lines of the bit dialogs. Values the lists do not name are
// the font's own and stay as stored; the helpers say so with -1.
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

// Weight presets: item i stands for (i + 1) * 100.
const std::vector<std::string>& WeightItems();
int WeightItemOf(int usWeightClass);  // -1 when no item names the value
int WeightOfItem(int Item);
// Width presets: item i stands for i + 1.
const std::vector<std::string>& WidthItems();
int WidthItemOf(int usWidthClass);
int WidthOfItem(int Item);

// Family class items (item index = class) and the subclass items of a class
// (empty for a class without subclasses; the last item of a longer list
// stands for subclass 15).
const std::vector<std::string>& FamilyClassItems();
const std::vector<std::string>& FamilySubclassItems(int Class);
struct TFamilyClassItems {
  int Class = -1, Subclass = -1;  // -1: no item names the byte
};
TFamilyClassItems FamilyClassItemsOf(int16_t sFamilyClass);
int16_t FamilyClassOfItems(int ClassItem, int SubclassItem);

// The direction hints in the order they are offered.
struct TDirectionHint {
  int16_t Value;
  const char* Caption;
};
const std::vector<TDirectionHint>& DirectionHints();
int DirectionItemOf(int16_t fontDirectionHint);

// PANOSE digit names, 0 ("Any") upwards, for digit 0..9 of the ten bytes.
const std::vector<std::string>& PanoseDigitNames(int Digit);
const std::vector<std::string>& PanoseDigitCaptions();

// Lines of the bit dialogs, bit 0 first.
const std::vector<std::string>& FontHeaderFlagCaptions();
const std::vector<std::string>& EmbeddingRightCaptions();
const std::vector<std::string>& CodePageRangeCaptions();

}  // namespace tsy
