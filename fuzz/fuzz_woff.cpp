// Unpacks arbitrary bytes as WOFF 1.0 and as WOFF2 (the signature is set by
// the first byte, so both decoders see every input) and loads what unpacked.
// A FontException is the accepted answer to damage; a crash, leak, hang or
// an allocation beyond the header's promise is not.
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "fontfile/truetypefont.h"
#include "fontfile/woff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  std::vector<uint8_t> file(Data + 1, Data + Size);
  if (file.size() >= 4) std::memcpy(file.data(), (Data[0] & 1) ? "wOF2" : "wOFF", 4);
  tsy::TWebFontExtras extras;
  std::vector<uint8_t> sfnt;
  try {
    sfnt = (Data[0] & 1) ? tsy::DecodeWoff2(file.data(), file.size(), extras)
                         : tsy::DecodeWoff(file.data(), file.size(), extras);
  } catch (const std::exception&) {
    return 0;
  }
  try {
    tsy::TReadOnlyStream s(sfnt.data(), sfnt.size());
    tsy::TTrueTypeFont font;
    font.LoadFromStream(s);
    if (!(Data[0] & 1)) (void)font.SaveToBytes(tsy::TFontFileFormat::WOFF);
  } catch (const std::exception&) {
  }
  return 0;
}
