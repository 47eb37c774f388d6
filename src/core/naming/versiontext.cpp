#include "naming/versiontext.h"

#include <cctype>

#include "common/numeric.h"
#include "fontfile/primitives.h"

namespace tsy {

std::string FontRevisionText(int32_t FontRevision) {
  const int64_t thousandths = RoundHalfUp(double(FontRevision) / 65536.0 * 1000.0);
  const bool three = thousandths % 10 != 0;
  const int64_t scaled = three ? thousandths : thousandths / 10;
  const int64_t mag = scaled < 0 ? -scaled : scaled;
  const int64_t unit = three ? 1000 : 100;
  std::string frac = std::to_string(mag % unit);
  frac.insert(0, (three ? 3 : 2) - frac.size(), '0');
  return (scaled < 0 ? "-" : "") + std::to_string(mag / unit) + "." + frac;
}

std::string ParseVersionString(const std::string& VersionString) {
  std::string upper = VersionString;
  for (char& c : upper) c = char(std::toupper(uint8_t(c)));
  const size_t at = upper.find("VERSION");
  if (at == std::string::npos) return {};
  std::string major, minor;
  int dots = 0;
  for (size_t i = at + 7; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c == '.') {
      ++dots;
    } else if (std::isdigit(uint8_t(c))) {
      if (dots == 0) major += c;
      else if (dots == 1) minor += c;
    } else if (!major.empty()) {
      break;
    }
  }
  if (major.empty()) return {};
  return minor.empty() ? major : major + "." + minor;
}

namespace {

void DateParts(int64_t LongDateTime, int& Year, int& Month, int& Day) {
  int h = 0, m = 0, s = 0;
  DecodeDateTime(LongDateTimeToDateTime(LongDateTime), Year, Month, Day, h, m, s);
}

}  // namespace

std::string EnglishDateText(int64_t LongDateTime) {
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  int year = 0, month = 1, day = 1;
  DateParts(LongDateTime, year, month, day);
  return std::string(months[(month + 11) % 12]) + " " + std::to_string(day) + ", " + std::to_string(year);
}

int YearOf(int64_t LongDateTime) {
  int year = 0, month = 1, day = 1;
  DateParts(LongDateTime, year, month, day);
  return year;
}

}  // namespace tsy
