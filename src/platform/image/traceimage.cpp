#include "image/traceimage.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "tracing/pngstrips.h"

namespace tsy {

TImageProbe ProbeImageFile(const QString& FileName) {
  TImageProbe probe;
  QImageReader reader(FileName);
  if (!reader.canRead()) {
    probe.Error = reader.errorString().toStdString();
    return probe;
  }
  probe.Size = reader.size();
  probe.Readable = true;
  return probe;
}

namespace {

bool IsPngFile(const QString& FileName) {
  QFile f(FileName);
  uint8_t head[8];
  return f.open(QIODevice::ReadOnly) && f.read(reinterpret_cast<char*>(head), 8) == 8 && IsPngSignature(head, 8);
}

// PNGs are scaled down in strips as they are decoded: Qt's reader decodes
// the whole picture first, gigabytes for a large scan.
QImage ReadPngFile(const QString& FileName, int64_t MaxPixels, std::string& Error) {
  TTracePixels pixels;
  try {
    pixels = ReadPngScaled(QFile::encodeName(FileName).toStdString(), MaxPixels);
  } catch (const std::exception& e) {
    Error = e.what();
    return {};
  }
  QImage image(pixels.Width, pixels.Height, QImage::Format_RGB888);
  if (image.isNull()) {
    Error = "Not enough memory for the picture";
    return {};
  }
  const size_t row = size_t(pixels.Width) * 3;
  for (int y = 0; y < pixels.Height; ++y) std::copy_n(pixels.Rgb.data() + row * size_t(y), row, image.scanLine(y));
  return image;
}

}  // namespace

QImage ReadImageFile(const QString& FileName, int64_t MaxPixels, std::string& Error) {
  if (IsPngFile(FileName)) return ReadPngFile(FileName, MaxPixels, Error);
  QImageReader reader(FileName);
  reader.setAutoTransform(true);
  // Keep Qt's own allocation limit out of the way: the caller has checked the
  // size and asked about scaling already.
  reader.setAllocationLimit(0);
  const QSize size = reader.size();
  if (MaxPixels > 0 && size.isValid() && int64_t(size.width()) * size.height() > MaxPixels) {
    const double f = std::sqrt(double(MaxPixels) / (double(size.width()) * size.height()));
    reader.setScaledSize(QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f))));
  }
  QImage image = reader.read();
  if (image.isNull()) Error = reader.errorString().toStdString();
  return image;
}

TTracePixels ReadTracePixels(const QString& FileName, int64_t MaxPixels, std::string& Error) {
  if (IsPngFile(FileName)) {
    try {
      return ReadPngScaled(QFile::encodeName(FileName).toStdString(), MaxPixels);
    } catch (const std::exception& e) {
      Error = e.what();
      return {};
    }
  }
  const QImage image = ReadImageFile(FileName, MaxPixels, Error);
  return TracePixelsFromImage(image);
}

TTracePixels TracePixelsFromImage(const QImage& Image) {
  TTracePixels pixels;
  if (Image.isNull()) return pixels;
  if (Image.format() == QImage::Format_RGB888) {
    // Already opaque RGB rows (a PNG read in strips): copied as they are,
    // without the two full-size copies of compositing.
    pixels.Width = Image.width();
    pixels.Height = Image.height();
    pixels.Rgb.resize(size_t(pixels.Width) * size_t(pixels.Height) * 3);
    for (int y = 0; y < pixels.Height; ++y)
      std::copy_n(Image.constScanLine(y), size_t(pixels.Width) * 3,
                  pixels.Rgb.data() + size_t(y) * size_t(pixels.Width) * 3);
    return pixels;
  }
  QImage canvas(Image.size(), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.drawImage(0, 0, Image);
  }
  const QImage rgb = canvas.convertToFormat(QImage::Format_RGB888);
  pixels.Width = rgb.width();
  pixels.Height = rgb.height();
  pixels.Rgb.resize(size_t(pixels.Width) * size_t(pixels.Height) * 3);
  for (int y = 0; y < pixels.Height; ++y)
    std::copy_n(rgb.constScanLine(y), size_t(pixels.Width) * 3, pixels.Rgb.data() + size_t(y) * size_t(pixels.Width) * 3);
  return pixels;
}

QImage ImageFromBlackGrid(const TPixelGrid& Black) {
  QImage image(Black.Width(), Black.Height(), QImage::Format_Mono);
  image.setColor(0, qRgb(255, 255, 255));
  image.setColor(1, qRgb(0, 0, 0));
  for (int y = 0; y < Black.Height(); ++y)
    for (int x = 0; x < Black.Width(); ++x) image.setPixel(x, y, Black.Get(x, y) ? 1 : 0);
  return image;
}

}  // namespace tsy
