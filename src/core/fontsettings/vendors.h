#pragma once
// Font vendor identifiers (OS/2 achVendID) with the names of the vendors,
// for the settings page's list and the name shown beside the identifier.
#include <string>
#include <string_view>
#include <vector>

namespace tsy {

struct TFontVendor {
  const char* ID;  // four characters, blank-padded
  const char* Name;
};

// Sorted by identifier.
const std::vector<TFontVendor>& FontVendors();
// The vendor whose identifier equals the first four characters of Text,
// filled up with blanks, ignoring case; nullptr when none does.
const TFontVendor* FindFontVendor(std::string_view Text);
// Text cut or filled with blanks to four characters.
std::string VendorIDOf(std::string_view Text);
// Whether Text can be stored as a vendor identifier: at most four
// characters, each printable ASCII.
bool IsValidVendorText(std::string_view Text);

}  // namespace tsy
