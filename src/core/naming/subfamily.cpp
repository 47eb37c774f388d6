#include "naming/subfamily.h"

#include <fstream>
#include <sstream>

#include "common/resources.h"
#include "fontfile/tables/name.h"

namespace tsy {

namespace {

std::string Trim(const std::string& S) {
  const size_t b = S.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return S.substr(b, S.find_last_not_of(" \t\r\n") - b + 1);
}

// The language ID before the first ';': nothing for a line to skip, -1 for
// one that is not a number of at most 16 bits.
long LanguageOf(const std::string& Line, bool& Skip) {
  const std::string head = Trim(Line.substr(0, Line.find(';')));
  Skip = head.empty();
  if (Skip || head.size() > 8) return -1;
  long v = 0;
  for (char c : head) {
    const int d = std::isdigit(uint8_t(c)) ? c - '0' : std::isxdigit(uint8_t(c)) ? std::tolower(c) - 'a' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v > 0xFFFF ? -1 : v;
}

}  // namespace

void TFontSubfamilyNames::LoadFromText(const std::string& Text) {
  FItems.clear();
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (size_t i = 0; i < lines.size();) {
    bool skip = false;
    const long id = LanguageOf(lines[i], skip);
    ++i;
    if (skip) continue;
    TFontSubfamily entry;
    for (size_t k = 0; k < 4; ++k, ++i)
      if (i < lines.size()) entry.Words[k] = EscapedToNameText(Trim(lines[i]), 3);
    if (id < 0 || Find(uint16_t(id))) continue;  // unreadable, or the first block wins
    entry.LanguageID = uint16_t(id);
    FItems.push_back(std::move(entry));
  }
}

void TFontSubfamilyNames::LoadFromFile(const std::string& FileName) {
  std::ifstream f(FileName, std::ios::binary);
  if (!f) {
    FItems.clear();
    return;
  }
  std::ostringstream s;
  s << f.rdbuf();
  LoadFromText(s.str());
}

const TFontSubfamily* TFontSubfamilyNames::Find(uint16_t LanguageID) const {
  for (const TFontSubfamily& s : FItems)
    if (s.LanguageID == LanguageID) return &s;
  return nullptr;
}

const TFontSubfamilyNames& TFontSubfamilyNames::Instance() {
  static const TFontSubfamilyNames names = [] {
    TFontSubfamilyNames n;
    n.LoadFromFile(ResourceFile("subfamily.dat"));
    return n;
  }();
  return names;
}

}  // namespace tsy
