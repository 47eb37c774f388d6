#include "fontsettings/codepages.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/resources.h"
#include "fontfile/tables/cmap.h"

namespace tsy {

const std::vector<TCodePageList>& CodePageLists() {
  static const std::vector<TCodePageList> lists = {
      {"MCROMAN.dat", "MACINTOSH", "Macintosh Roman", false, 1, 29},
      {"MSWC437.dat", "CP437", "MS-DOS United States (437)", false, 2, 31},
      // The converters have no Windows 708 of their own; ASMO 708 is the
      // standard it was made from.
      {"MSWC708.dat", "ASMO-708", "Arabic ASMO 708 (708)", false, 2, 29},
      {"MSWC737.dat", "CP737", "Greek (737)", false, 2, 28},
      {"MSWC775.dat", "CP775", "MS-DOS Baltic (775)", false, 2, 27},
      {"MSWC850.dat", "CP850", "MS-DOS Latin 1 (850)", false, 2, 30},
      {"MSWC852.dat", "CP852", "MS-DOS Latin 2 (852)", false, 2, 26},
      {"MSWC855.dat", "CP855", "IBM Cyrillic (855)", false, 2, 25},
      {"MSWC857.dat", "CP857", "IBM Turkish (857)", false, 2, 24},
      {"MSWC860.dat", "CP860", "MS-DOS Portuguese (860)", false, 2, 23},
      {"MSWC861.dat", "CP861", "MS-DOS Icelandic (861)", false, 2, 22},
      {"MSWC862.dat", "CP862", "Hebrew (862)", false, 2, 21},
      {"MSWC863.dat", "CP863", "MS-DOS Canadian French (863)", false, 2, 20},
      {"MSWC864.dat", "CP864", "Arabic (864)", false, 2, 19},
      {"MSWC865.dat", "CP865", "MS-DOS Nordic (865)", false, 2, 18},
      {"MSWC866.dat", "CP866", "MS-DOS Russian (866)", false, 2, 17},
      {"MSWC869.dat", "CP869", "IBM Greek (869)", false, 2, 16},
      {"MSWC874.dat", "WINDOWS-874", "Thai (874)", false, 1, 16},
      {"MSWC932.dat", "CP932", "Japanese Shift-JIS (932)", true, 1, 17},
      {"MSWC936.dat", "CP936", "Simplified Chinese GBK (936)", true, 1, 18},
      {"MSWC949.dat", "CP949", "Korean Wansung (949)", true, 1, 19},
      {"MSWC950.dat", "CP950", "Traditional Chinese Big5 (950)", true, 1, 20},
      {"MSWC1250.dat", "CP1250", "Windows Central Europe (1250)", false, 1, 1},
      {"MSWC1251.dat", "CP1251", "Windows Cyrillic (1251)", false, 1, 2},
      {"MSWC1252.dat", "CP1252", "Windows Latin 1 (1252)", false, 1, 0},
      {"MSWC1253.dat", "CP1253", "Windows Greek (1253)", false, 1, 3},
      {"MSWC1254.dat", "CP1254", "Windows Turkish (1254)", false, 1, 4},
      {"MSWC1255.dat", "CP1255", "Windows Hebrew (1255)", false, 1, 5},
      {"MSWC1256.dat", "CP1256", "Windows Arabic (1256)", false, 1, 6},
      {"MSWC1257.dat", "CP1257", "Windows Baltic (1257)", false, 1, 7},
      {"MSWC1258.dat", "CP1258", "Windows Vietnamese (1258)", false, 1, 8},
      // Judged by size alone (see CalcCodePageRanges); the list is carried
      // for the dialog's users who look at it.
      {"MSWC1361.dat", "CP1361", "Korean Johab (1361)", true, 0, 0},
      // The OEM character set of the United States.
      {"OEM.dat", "CP437", "OEM character set", false, 1, 30},
  };
  return lists;
}

namespace {

bool Counted(uint32_t C) { return (C >= 0x20 && C <= 0x7E) || (C >= 0xA0 && C <= 0xD7FF) || (C >= 0xF900 && C <= 0x10FFFF); }

std::optional<uint32_t> Hex(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r')) S.remove_suffix(1);
  if (S.empty() || S.size() > 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : S) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v << 4 | uint32_t(d);
  }
  return v;
}

}  // namespace

std::optional<std::vector<uint32_t>> ParseCodePageList(std::string_view Text) {
  std::vector<uint32_t> chars;
  while (!Text.empty()) {
    const size_t end = Text.find('\n');
    std::string_view line = Text.substr(0, end);
    Text = end == std::string_view::npos ? std::string_view() : Text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const size_t semi = line.find(';');
    const std::string_view first = line.substr(0, semi);
    if (first.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (semi == std::string_view::npos) return std::nullopt;
    const std::optional<uint32_t> code = Hex(line.substr(semi + 1));
    if (!code) return std::nullopt;
    if (Counted(*code)) chars.push_back(*code);
  }
  if (chars.empty()) return std::nullopt;
  std::sort(chars.begin(), chars.end());
  chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
  return chars;
}

std::optional<std::string> ReadCodePageResource(const std::string& FileName) {
  std::ifstream in(ResourceFile("codepages/" + FileName), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TCodePageRanges CalcCodePageRanges(const TCmapMappingTable& Cmap, uint32_t PreviousRange1,
                                   const TCodePageLoader& Loader) {
  TCodePageRanges r;
  const TCmapEncodingTableEntry* unicode = Cmap.Find(3, 1);
  if (!unicode) {
    if (const TCmapEncodingTableEntry* symbol = Cmap.Find(3, 0))
      for (const auto& m : symbol->SubTable->Mappings.All())
        if (m.CharCode >= 0xF000 && m.CharCode <= 0xF0FF && m.GlyphIndex != 0) {
          r.Range1 = 1u << 31;
          break;
        }
    return r;
  }
  std::vector<uint32_t> mapped;
  mapped.reserve(unicode->SubTable->Mappings.Count());
  for (const auto& m : unicode->SubTable->Mappings.All()) mapped.push_back(m.CharCode);
  std::sort(mapped.begin(), mapped.end());
  for (const TCodePageList& list : CodePageLists()) {
    if (list.Word == 0) continue;
    const std::optional<std::string> text = Loader(list.FileName);
    if (!text) continue;
    const std::optional<std::vector<uint32_t>> chars = ParseCodePageList(*text);
    if (!chars || !std::includes(mapped.begin(), mapped.end(), chars->begin(), chars->end())) continue;
    (list.Word == 1 ? r.Range1 : r.Range2) |= 1u << list.Bit;
  }
  if (unicode->SubTable->Mappings.Count() > 17000) r.Range1 |= PreviousRange1 & (1u << 21);
  return r;
}

}  // namespace tsy
