#pragma once
// Pictures for tracing: read through QImageReader (every format Qt and its
// plugins know), turned upright as the photo's orientation says, and
// composited onto white, so that a transparent background does not trace
// as one black block.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>

#include "tracing/bitmaptracer.h"

namespace tsy {

// Above this many pixels the editor offers to scale a picture down: the
// tracer's grids need several bytes per pixel.
constexpr int64_t kLargeImagePixels = 50'000'000;

struct TImageProbe {
  bool Readable = false;
  QSize Size;          // as stored, before any orientation is applied
  std::string Error;   // why it is not readable
};

// Reads only the header: the size is known before anything is decoded.
TImageProbe ProbeImageFile(const QString& FileName);
// Decodes FileName, scaled down at decoding time to at most MaxPixels pixels
// (0: any size), with the orientation applied. A PNG is read in strips, so
// memory follows the scaled size; it comes back opaque (RGB888), already on
// white. A null image and Error set
// when it cannot be read.
QImage ReadImageFile(const QString& FileName, int64_t MaxPixels, std::string& Error);
// The same straight into the tracer's RGB buffer (empty, Error set, when it
// cannot be read): a PNG never exists as a picture beside it.
TTracePixels ReadTracePixels(const QString& FileName, int64_t MaxPixels, std::string& Error);
// Any image as the tracer's RGB buffer, transparency composited onto white.
TTracePixels TracePixelsFromImage(const QImage& Image);
// The tracer's black/white grid as a picture (black pixels black).
QImage ImageFromBlackGrid(const TPixelGrid& Black);

}  // namespace tsy
