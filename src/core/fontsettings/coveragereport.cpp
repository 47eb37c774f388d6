#include "fontsettings/coveragereport.h"

#include <cstdio>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "fontsettings/codepages.h"

namespace tsy {

namespace {

std::string Hex(uint32_t V) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", V);
  return buf;
}

}  // namespace

std::vector<TCoverageLine> CoverageReport(const TTrueTypeFont& Font) {
  const auto* os2 = dynamic_cast<const TTableOS_2*>(Font.FindTable("OS/2"));
  if (!os2) return {};
  const int version = os2->Version();
  TCmapMappingTable none;
  const TCmapMappingTable& cmap = Font.Cmap() ? Font.Cmap()->SubTables : none;
  std::vector<TCoverageLine> lines = {
      {"ulUnicodeRange1", Hex(os2->ulUnicodeRange1), Hex(TTableOS_2::UnicodeRange1(cmap, version))},
      {"ulUnicodeRange2", Hex(os2->ulUnicodeRange2), Hex(TTableOS_2::UnicodeRange2(cmap, version))},
      {"ulUnicodeRange3", Hex(os2->ulUnicodeRange3), Hex(TTableOS_2::UnicodeRange3(cmap, version))},
      // Nothing defines a calculation of the fourth word.
      {"ulUnicodeRange4", Hex(os2->ulUnicodeRange4), Hex(0)},
  };
  const uint32_t previous = version >= 1 ? os2->ulCodePageRange1() : 0;
  const TCodePageRanges pages = CalcCodePageRanges(cmap, previous);
  lines.push_back({"ulCodePageRange1", version >= 1 ? Hex(os2->ulCodePageRange1()) : "-", Hex(pages.Range1)});
  lines.push_back({"ulCodePageRange2", version >= 1 ? Hex(os2->ulCodePageRange2()) : "-", Hex(pages.Range2)});
  lines.push_back({"xAvgCharWidth", std::to_string(os2->xAvgCharWidth),
                   std::to_string(Font.CalcAverageCharWidth(version))});
  return lines;
}

}  // namespace tsy
