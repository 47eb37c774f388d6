// Reads arbitrary bytes as a PNG picture to trace, scaled down as it is
// decoded. EPngError is the accepted answer to bytes that do not read; a
// crash, leak, hang or an allocation beyond the scaled size is not.
#include <cstdint>

#include "tracing/pngstrips.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    const tsy::TTracePixels p = tsy::ReadPngScaled(Data, Size, 1 << 16);
    if (p.Rgb.size() != size_t(p.Width) * size_t(p.Height) * 3) __builtin_trap();
  } catch (const tsy::EPngError&) {
  }
  return 0;
}
