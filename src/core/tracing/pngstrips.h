#pragma once
// PNG pictures for tracing, read row by row through libpng: a picture larger
// than the tracer needs is scaled down while it is decoded, so memory follows
// the scaled size, never the stored one (a 30000 x 30000 scan compresses to a
// few hundred kilobytes but would need gigabytes decoded whole).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tracing/bitmaptracer.h"

namespace tsy {

// A PNG that cannot be read; the message says why.
class EPngError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// True when Data starts with the PNG signature (at least 8 bytes).
bool IsPngSignature(const uint8_t* Data, size_t Size);

struct TPngSize {
  uint32_t Width = 0, Height = 0;
};

// The stored size, read from the header alone.
TPngSize ReadPngSize(const std::string& FileName);

// The picture scaled down to at most MaxPixels pixels (0: its stored size)
// by averaging, with transparency composited onto white. An interlaced PNG
// is stored in passes that only a whole decoded picture joins: above
// MaxPixels (or without a limit, above kPngWholeLimit) it is refused.
// Throws EPngError.
TTracePixels ReadPngScaled(const std::string& FileName, int64_t MaxPixels);
TTracePixels ReadPngScaled(const uint8_t* Data, size_t Size, int64_t MaxPixels);

// The most pixels an unscaled or interlaced picture may have: beyond it the
// decoded picture alone needs more than half a gigabyte, and tracing several times that.
constexpr int64_t kPngWholeLimit = 200'000'000;

}  // namespace tsy
