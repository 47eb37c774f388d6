#pragma once
// The version number of the naming entries, as text that never depends on the
// user's locale: it is written into font data.
#include <cstdint>
#include <string>

namespace tsy {

// A 16.16 font revision as "1.005" (three decimals when the thousandths are
// not a multiple of ten) or "1.50" (two decimals otherwise).
std::string FontRevisionText(int32_t FontRevision);

// The number after the first "VERSION" (any case) of a version string:
// "Version 2.1b" gives "2.1", "version 3" gives "3"; empty when there is no
// such word or no digit follows it.
std::string ParseVersionString(const std::string& VersionString);

// "March 5, 2004": the English month name, the day and the year of a time
// in seconds since 1904.
std::string EnglishDateText(int64_t LongDateTime);
int YearOf(int64_t LongDateTime);

}  // namespace tsy
