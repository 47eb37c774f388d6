// Reads arbitrary bytes as a code page list and judges a small cmap by it.
// A list that cannot be read is an accepted answer; a crash, leak or hang is
// not.
#include <cstdint>
#include <string>

#include "fontfile/tables/cmap.h"
#include "fontsettings/codepages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  (void)tsy::ParseCodePageList(text);
  tsy::TCmapMappingTable cmap;
  for (uint32_t c = 0x20; c < 0x100; ++c) cmap.AddMapping(3, 1, c, uint16_t(c));
  (void)tsy::CalcCodePageRanges(cmap, 0, [&](const std::string&) { return std::optional<std::string>(text); });
  return 0;
}
